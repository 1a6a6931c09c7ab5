#include "framework/ui/core/rebuild_queue.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "platform/canvas/canvas_update.h"
#include "platform/core/scope_exit.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"

namespace keln {

/// The behaviours that wait in the queue, by instance id, which is never reused: an open-addressed table, so that a
/// mark costs the same however long the queue is. Each record remembers its slot, and the table is emptied through
/// the records, so that neither a mark nor a pass allocates once the table has grown to the queue.
class QueuedSet {
public:
    /// The slot that now holds `id`, or -1 when it was there already.
    int32_t Insert(int32_t id) {
        if ((count_ + 1) * 2 > static_cast<int32_t>(slots_.size())) return -2;
        for (size_t at = Home(id);; at = (at + 1) & mask()) {
            if (slots_[at] == id) return -1;
            if (slots_[at] == 0) {
                slots_[at] = id;
                ++count_;
                return static_cast<int32_t>(at);
            }
        }
    }
    /// Only while the whole table is being emptied: a cleared slot would break the probe chains of the others.
    void ClearSlot(int32_t slot) {
        slots_[static_cast<size_t>(slot)] = 0;
        --count_;
    }
    /// Makes room for twice as many; the caller puts the ids back.
    void Grow() {
        slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
        shift_ = static_cast<uint32_t>(32 - std::countr_zero(slots_.size()));
        count_ = 0;
    }

private:
    size_t mask() const { return slots_.size() - 1; }
    // The high bits of the product: ids come in steps (an object and its components), which the low bits would keep.
    size_t Home(int32_t id) const { return (static_cast<uint32_t>(id) * 2654435769u) >> shift_; }

    std::vector<int32_t> slots_;
    uint32_t shift_ = 32;
    int32_t count_ = 0;
};

/// The queue's state, made on first use and never destroyed: the engine's hook may outlive any other static.
class RebuildQueue {
public:
    static RebuildQueue& Get() {
        static RebuildQueue& queue = *new RebuildQueue();
        return queue;
    }

    void Mark(IUIRebuildElement* element, std::shared_ptr<IUIRebuildElement> owner) {
        if (!element) return;
        Behaviour* behaviour = element->rebuildBehaviour();
        Object* object = behaviour;
        if (!behaviour) {
            object = dynamic_cast<Object*>(element);
            behaviour = dynamic_cast<Behaviour*>(object);
        }
        // A behaviour handed in is alive or being destroyed, and then it is no longer enabled: its own state tells.
        const bool live = behaviour != nullptr;
        int32_t slot = -1;
        if (live) {
            if (!behaviour->isActiveAndEnabled()) return;
            slot = Remember(behaviour->instanceId());
            if (slot < 0) return;
        }
        std::shared_ptr<UIRebuilder> record = s_pool.Get();
        record->_iscomp = live;
        record->_element = element;
        record->behaviour_ = behaviour;
        record->object_ = live ? nullptr : object;
        record->owner_ = std::move(owner);
        record->slot_ = slot;
        record->id_ = live ? behaviour->instanceId() : 0;
        s_queue.push_back(std::move(record));
    }

    void Pass() {
        if (s_updating || s_queue.empty()) return;
        s_updating = true;
        const ScopeExit done([this] { s_updating = false; });
        if (buffer.size() < s_queue.size()) {
            size_t length = buffer.size();
            while (length < s_queue.size()) length *= 2;
            buffer = std::vector<std::shared_ptr<UIRebuilder>>(length);
        }
        const size_t count = s_queue.size();
        for (size_t index = 0; index < count; ++index) {
            if (s_queue[index]->slot_ >= 0) queued_.ClearSlot(s_queue[index]->slot_);
            s_queue[index]->slot_ = -1;
            buffer[index] = std::move(s_queue[index]);
        }
        s_queue.clear();
        for (size_t index = 0; index < count; ++index) Run(std::move(buffer[index]));
    }

    bool empty() const { return s_queue.empty(); }
    int32_t queueLength() const { return static_cast<int32_t>(s_queue.size()); }
    int32_t bufferLength() const { return static_cast<int32_t>(buffer.size()); }

private:
    RebuildQueue() : buffer(UIRebuilder::STEP) {
        Event<>& hook = Engine::Hook(Engine::FrameHook::BeforeCanvas);
        hook.RemoveListener(&perform_update);
        hook.AddListener(&perform_update);
    }

    static void perform_update() { Get().Pass(); }

    int32_t Remember(int32_t id) {
        int32_t slot = queued_.Insert(id);
        if (slot == -2) {
            queued_.Grow();
            for (const std::shared_ptr<UIRebuilder>& record : s_queue) {
                if (record->slot_ >= 0) record->slot_ = queued_.Insert(record->id_);
            }
            slot = queued_.Insert(id);
        }
        return slot;
    }

    void Run(std::shared_ptr<UIRebuilder> record) {
        // A record's element may be destroyed by an earlier one's redraw, so it is looked at only through its Ref.
        const bool skip = record->_iscomp ? !record->behaviour_ || !record->behaviour_->isActiveAndEnabled()
                                          : !record->object_.isNull() && !record->object_;
        if (!skip) {
            try {
                record->_element->OnRebuild();
            } catch (const std::exception& error) {
                GlobalLogger::Error(error);
            }
        }
        // A skipped record goes back to the pool too: dropping it would leave the pool's count of records that are out
        // growing for ever.
        record->_element = nullptr;
        record->behaviour_ = nullptr;
        record->object_ = nullptr;
        record->owner_ = nullptr;
        record->_fullName.clear();
        s_pool.Release(std::move(record));
    }

    ObjectPool<UIRebuilder> s_pool;
    std::vector<std::shared_ptr<UIRebuilder>> s_queue;
    std::vector<std::shared_ptr<UIRebuilder>> buffer;
    QueuedSet queued_;
    bool s_updating = false;
};

void UIRebuilder::MarkDirtyForRebuild(IUIRebuildElement* element) { RebuildQueue::Get().Mark(element, nullptr); }

void UIRebuilder::MarkDirtyForRebuild(std::shared_ptr<IUIRebuildElement> element) {
    IUIRebuildElement* raw = element.get();
    RebuildQueue::Get().Mark(raw, std::move(element));
}

void UIRebuilder::ForceRebuild() {
    RebuildQueue& queue = RebuildQueue::Get();
    int32_t updates = 0;
    do {
        CanvasUpdate::Force();
    } while (!queue.empty() && ++updates < 10);
}

int32_t UIRebuilder::queueLength() { return RebuildQueue::Get().queueLength(); }
int32_t UIRebuilder::bufferLength() { return RebuildQueue::Get().bufferLength(); }

std::string UIRebuilder::ToString() const {
    if (!_fullName.empty()) return _fullName;
    std::string path;
    std::string own;
    if (_iscomp) {
        if (behaviour_) {
            path = SceneObjectUtils::GetFullPath(behaviour_->transform());
            own = behaviour_->ToString();
        }
    } else if (!object_.isNull()) {
        if (object_) own = object_->ToString();
    } else if (_element) {
        own = detail::TypeName(typeid(*_element));
    }
    _fullName = "(UI Rebuilder for) " + path + ":" + own;
    return _fullName;
}

}  // namespace keln
