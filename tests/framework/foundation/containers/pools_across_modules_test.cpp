#include <gtest/gtest.h>

#include "framework/foundation/containers/hash_map.h"
#include "framework/foundation/containers/list_pool.h"
#include "platform/modules/code_modules.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/module.h"
#include "tests/support/driven_frames.h"
#include "tests/support/test_module.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

// A code module keeps its own copy of every template static; the pools must still be one per type in the process.
TEST(PoolsAcrossModules, ModuleSharesTheClientsPools) {
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        const Type& entry = *CodeModules::Load(support::TestModule("pooled")).FindType("pooled.Entry");

        const auto list = ListPool<int32_t>::Get();
        list->reserve(77);
        ListPool<int32_t>::Release(list);
        EXPECT_EQ(FromValue<int32_t>(entry.Call("WaitingLists", {})), 1);
        // The module takes the client's list, and the client recognises it when it comes back.
        EXPECT_EQ(FromValue<int64_t>(entry.Call("BorrowListCapacity", {})), 77);
        EXPECT_EQ(ListPool<int32_t>::countInactive(), 1);
        EXPECT_EQ(ListPool<int32_t>::countAll(), 1);

        const auto map = HashMap<int32_t, int32_t>::Get();
        for (int32_t key = 0; key < 6; ++key) map->Add(key, key);
        HashMap<int32_t, int32_t>::Back(map);
        EXPECT_EQ(FromValue<int32_t>(entry.Call("PooledMapCapacity", {})), 17);
    });
}

}  // namespace
}  // namespace keln
