/*
 * Lays out trees of rectangles in batches and answers what size a rectangle's components ask for.
 * A mark climbs to the root of its tree and waits in one shared queue; a run takes the queue over
 * and hands each root to the same rebuild that callers can ask for directly. A rebuild measures
 * and arranges the widths before it measures the heights, so that a height can depend on the width
 * just given.
 */
#include "platform/canvas/layout.h"

#include <algorithm>
#include <optional>

#include "platform/canvas/canvas_update.h"
#include "platform/canvas/component_walk.h"
#include "platform/core/log.h"
#include "platform/core/scope_exit.h"

namespace platform {

class LayoutQueue {
public:
    static LayoutQueue& Get() {
        static LayoutQueue queue;
        return queue;
    }

    // The flag on the rectangle keeps a root from being queued twice, however many marks reach it.
    void Add(RectTransform& root) {
        if (!std::exchange(root.queuedForLayout_, true)) waiting_.push_back({&root});
    }

    // Does nothing inside a rebuild: a nested run would swap `running_` away while the outer one
    // iterates over it.
    void Run() {
        if (depth > 0) return;
        std::swap(waiting_, running_);
        std::erase_if(running_, [](const Entry& entry) { return !entry.root; });
        for (Entry& entry : running_) {
            // Cleared for all roots before the first rebuild, so that a mark made by a rebuild
            // goes into `waiting_` for the next run.
            entry.root->queuedForLayout_ = false;
            for (Ref<Transform> above = entry.root->parent(); above; above = above->parent()) ++entry.ancestors;
        }
        // Outer trees first, since they decide how much room the inner ones have.
        std::ranges::sort(running_, {},
                          [](const Entry& entry) { return std::pair(entry.ancestors, entry.root->instanceId()); });
        // An earlier rebuild in this loop may have destroyed or deactivated a later root;
        // `RebuildNow` checks for both.
        for (const Entry& entry : running_) Layout::RebuildNow(entry.root);
        running_.clear();
    }

    /// How many rebuilds are under way.
    int depth = 0;

private:
    struct Entry {
        Ref<RectTransform> root;
        int ancestors = 0;
    };

    LayoutQueue() { CanvasUpdate::JoinFrame(); }

    std::vector<Entry> waiting_;
    std::vector<Entry> running_;
};

namespace Layout {
namespace {

bool HasController(const SceneObject& object) { return FindEnabled<ILayoutController>(object); }

/// Only a controller's children belong to its tree.
template <class Action>
void ForEachControlledChild(const SceneObject& object, Action action) {
    if (!HasController(object)) return;
    // By index, with the size read again each time, because the action may change the list of
    // children.
    for (size_t index = 0; index < object.children().size(); ++index) {
        if (object.children()[index]->activeInHierarchy()) action(*object.children()[index]);
    }
}

// Children go first, so that a parent can add up sizes that are already worked out.
void Measure(SceneObject& object, Axis axis) {
    ForEachControlledChild(object, [&](SceneObject& child) { Measure(child, axis); });
    ForEachEnabled<ILayoutElement>(object, [&](ILayoutElement& element) {
        Log::Guard(&object, [&] {
            axis == Axis::Horizontal ? element.CalculateLayoutInputHorizontal()
                                     : element.CalculateLayoutInputVertical();
        });
    });
}

// The reverse of `Measure`: a controller settles its children's room before they divide it among
// their own.
void Arrange(SceneObject& object, Axis axis) {
    ForEachEnabled<ILayoutController>(
        object, [&](ILayoutController& controller) { Log::Guard(&object, [&] { controller.ApplyLayout(axis); }); });
    ForEachControlledChild(object, [&](SceneObject& child) { Arrange(child, axis); });
}

using Question = float (ILayoutElement::*)() const;

float Poll(Ref<RectTransform> rect, Axis axis, Question width, Question height) {
    std::optional<std::pair<int32_t, float>> best;
    ForEachEnabled<ILayoutElement>(*rect->sceneObject(), [&](const ILayoutElement& element) {
        const std::pair opinion(element.layoutPriority(), (element.*(axis == Axis::Horizontal ? width : height))());
        // Pairs compare by priority and then by size. Of (0, 80), (1, 50) and (1, 60) the last
        // wins, and (2, -1) is passed over in spite of its priority.
        if (opinion.second >= 0 && (!best || opinion > *best)) best = opinion;
    });
    return best ? best->second : 0;
}

}  // namespace

// Climbs while the parent is a rectangle with an enabled controller. A label in a row in a column
// queues the column, if both have controllers; the label itself needs none.
void MarkForRebuild(Ref<RectTransform> rect) {
    if (!rect || !rect->sceneObject()->activeInHierarchy()) return;
    while (const Ref<RectTransform> above = rect->parent().As<RectTransform>()) {
        if (!HasController(*above->sceneObject())) break;
        rect = above;
    }
    LayoutQueue::Get().Add(*rect);
}

void RebuildNow(Ref<RectTransform> root) {
    if (!root || !root->sceneObject()->activeInHierarchy()) return;
    SceneObject& object = *root->sceneObject();
    // A count and not a flag, since a controller may call `RebuildNow` during a rebuild. The scope
    // exit takes it back even when an exception leaves the function.
    ++LayoutQueue::Get().depth;
    const ScopeExit done([] { --LayoutQueue::Get().depth; });
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        Measure(object, axis);
        Arrange(object, axis);
    }
}

void RebuildMarked() { LayoutQueue::Get().Run(); }

bool isRebuilding() { return LayoutQueue::Get().depth > 0; }

float MinSize(Ref<RectTransform> rect, Axis axis) {
    return Poll(rect, axis, &ILayoutElement::minWidth, &ILayoutElement::minHeight);
}

float PreferredSize(Ref<RectTransform> rect, Axis axis) {
    const float preferred = Poll(rect, axis, &ILayoutElement::preferredWidth, &ILayoutElement::preferredHeight);
    // A minimum of 50 with a preference of 30 gives 50.
    return std::max(MinSize(rect, axis), preferred);
}

float FlexibleSize(Ref<RectTransform> rect, Axis axis) {
    return Poll(rect, axis, &ILayoutElement::flexibleWidth, &ILayoutElement::flexibleHeight);
}

}  // namespace Layout
}  // namespace platform
