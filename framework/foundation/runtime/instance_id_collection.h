#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/foundation/runtime/scene_object_utils.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// A scene's table of objects by instance id, filled when the scene is authored. Concrete subclasses are the ones
/// that scenes place. It registers itself with `SceneObjectUtils` when enabled, and leaves when destroyed. Main thread
/// only.
class InstanceIdCollection_Dll : public Behaviour {
public:
    struct InstancePair {
        int32_t id = 0;
        Ref<Object> obj;
    };

    std::vector<InstancePair> _list;

    /// The object of the id as a `T`. True only for one that still exists. The first pair of an id wins; the table is
    /// built from `_list` on the first lookup and kept.
    template <class T>
    bool TryGet(int32_t id, Ref<T>& obj) {
        obj = Lookup(id).As<T>();
        return static_cast<bool>(obj);
    }

protected:
    InstanceIdCollection_Dll() = default;

    void OnEnable() override;
    void OnDestroy() override;

private:
    Ref<Object> Lookup(int32_t id);

    std::optional<std::unordered_map<int32_t, Ref<Object>>> _runtime;
};

namespace SceneObjectUtils {

/// Asks the registered collections in order; the first that has the id as a living `T` answers.
template <class T>
Ref<T> InstanceIdToObject(int32_t id) {
    Ref<T> found;
    for (const Ref<InstanceIdCollection_Dll>& collection : instanceCollections()) {
        if (collection && collection->TryGet(id, found)) return found;
    }
    return nullptr;
}

}  // namespace SceneObjectUtils
}  // namespace keln
