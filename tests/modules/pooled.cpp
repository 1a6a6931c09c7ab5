// Game code that takes pooled lists and maps, to show that it shares the client's pools.

#include "framework/foundation/containers/hash_map.h"
#include "framework/foundation/containers/list_pool.h"
#include "platform/modules/module_entry.h"

using namespace platform;

namespace game {

int32_t WaitingLists() { return keln::ListPool<int32_t>::countInactive(); }

/// Takes a list, tells its capacity and gives it back.
int64_t BorrowListCapacity() {
    const auto list = keln::ListPool<int32_t>::Get();
    const auto capacity = static_cast<int64_t>(list->capacity());
    keln::ListPool<int32_t>::Release(list);
    return capacity;
}

int32_t PooledMapCapacity() {
    const auto map = keln::HashMap<int32_t, int32_t>::Get();
    const int32_t capacity = map->Capacity();
    keln::HashMap<int32_t, int32_t>::Back(map);
    return capacity;
}

}  // namespace game

KELN_MODULE(module) {
    RegisterStatic(module, "pooled.Entry")
        .StaticMethod("WaitingLists", &game::WaitingLists)
        .StaticMethod("BorrowListCapacity", &game::BorrowListCapacity)
        .StaticMethod("PooledMapCapacity", &game::PooledMapCapacity);
}
