#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"

namespace platform {

/// Owns every engine object. For the platform's own use: others go through `Create`, `Destroy` and `Ref`.
/// Main thread only.
class ObjectTable {
public:
    static ObjectTable& Get();

    void Add(Object& object);
    /// For an object whose constructor threw, or whose memory is being reclaimed.
    void Remove(Object& object);

    void DestroyLater(Ref<Object> object) { doomed_.push_back(object); }
    /// The two halves of destruction. Each happens once; `Retire` turns references to the object false.
    /// `Dismantle` answers false when it has happened before, or is under way further up the stack.
    bool Dismantle(Object& object);
    void Retire(Object& object);
    /// From here on each object answers to the other's references and instance id.
    void SwapIdentities(Object& first, Object& second);

    /// Carries out the pending `Destroy` calls, and those that they cause.
    void DestroyDoomed();
    /// Frees the memory of destroyed objects. Only between frames, when no pointer to one is left on the stack.
    void Reclaim();

    /// Oldest first.
    std::vector<Object*> LiveObjects(bool (*wanted)(Object*)) const;

    /// The last look at an object, just before references to it turn false.
    Event<Object&> onRetire;

private:
    uint32_t TakeSlot();
    void ReleaseSlot(Object& object);

    uint32_t slotCount_ = 0;
    int32_t lastInstanceId_ = 0;
    std::vector<uint32_t> freeSlots_;
    std::vector<Ref<Object>> doomed_;
    std::vector<Object*> destroyed_;
};

}  // namespace platform
