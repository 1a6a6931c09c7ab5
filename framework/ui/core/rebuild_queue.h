#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/core/ref.h"

namespace platform {
class Behaviour;
}

namespace keln {

/// Something that the rebuild pass redraws.
class IUIRebuildElement {
public:
    virtual ~IUIRebuildElement() = default;
    virtual void OnRebuild() = 0;
    /// The element as an engine behaviour, for a class that knows it is one. The queue asks this before it looks for
    /// itself, which costs more than the rest of a mark.
    virtual Behaviour* rebuildBehaviour() { return nullptr; }
};

/// The queue of elements to redraw, and one record of it. Once per frame, on the engine's hook before the canvases
/// render (and in every forced canvas update), one pass runs each queued element's `OnRebuild` in the order of
/// marking. Main thread only.
///
/// A live engine behaviour is queued at most once, and only while it is active and enabled; it is skipped when the pass
/// finds it destroyed, disabled or inactive. Any other element is queued each time it is marked, and run each time.
/// Marks made during a pass wait for the next one.
class UIRebuilder {
public:
    /// The first length of the copy buffer, which then doubles as the queue needs.
    static constexpr int32_t STEP = 32;

    /// For widgets and other engine objects, which the queue follows by `Ref`, and for elements that the caller keeps
    /// alive until the pass. Null is ignored.
    static void MarkDirtyForRebuild(IUIRebuildElement* element);
    /// For elements that nothing else owns, such as those of script code: the queue holds them until they have run.
    static void MarkDirtyForRebuild(std::shared_ptr<IUIRebuildElement> element);
    /// Forces canvas updates, each of which runs a pass, while the queue is not empty: at most 10.
    static void ForceRebuild();

    /// Records waiting for the next pass, and the length of the copy buffer, for reports.
    static int32_t queueLength();
    static int32_t bufferLength();

    /// "(UI Rebuilder for) ", the element's scene path when it is a behaviour, ":" and the element's own text; kept
    /// until the record is released.
    std::string ToString() const;

    // A record, as the pool makes it.
    UIRebuilder() = default;

private:
    friend class RebuildQueue;

    IUIRebuildElement* _element = nullptr;
    /// Set when the element is a behaviour, or another engine object; followed instead of trusted.
    Ref<Behaviour> behaviour_;
    Ref<Object> object_;
    /// Set when the queue keeps the element alive.
    std::shared_ptr<IUIRebuildElement> owner_;
    mutable std::string _fullName;
    bool _iscomp = false;
    /// Where the behaviour sits in the queue's set of queued behaviours.
    int32_t slot_ = -1;
    int32_t id_ = 0;
};

}  // namespace keln
