/*
 * Answers id lookups from a hash table that the first lookup builds out of `_list`.
 */
#include "framework/foundation/runtime/instance_id_collection.h"

namespace keln {

void InstanceIdCollection_Dll::OnEnable() { SceneObjectUtils::Add(this); }

void InstanceIdCollection_Dll::OnDestroy() { SceneObjectUtils::Remove(this); }

Ref<Object> InstanceIdCollection_Dll::Lookup(int32_t id) {
    if (!_runtime) {
        _runtime.emplace(_list.size());
        for (const InstancePair& pair : _list) {
            // A pair without a living object is skipped, so a later pair may still claim its id.
            if (pair.obj) _runtime->emplace(pair.id, pair.obj);
        }
    }
    const auto found = _runtime->find(id);
    return found == _runtime->end() ? nullptr : found->second;
}

}  // namespace keln
