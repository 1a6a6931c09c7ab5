/*
 * Drops 200 filled providers on a second thread while the main thread makes and drops 200 of its
 * own, so both use the list pool at the same time.
 */
#include <gmock/gmock.h>

#include <thread>
#include <vector>

#include "framework/ui/data/data_provider.h"
#include "framework/ui/register_types.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

TEST(ProviderThreads, ProvidersDroppedOnOtherThreadsGiveTheirListsBackWhileTheOwnerFillsMore) {
    support::StartDrivenPlatform();
    RegisterUiTypes();
    constexpr int kRounds = 200;
    const int32_t out = ListPool<Value>::countActive();
    std::vector<std::unique_ptr<DataProvider>> made;
    for (int i = 0; i < kRounds; ++i) {
        made.push_back(std::make_unique<DataProvider>(std::vector<Value>{Value(i), Value("x"), Value()}));
    }
    std::thread dropper([&made] {
        // What a collector does with providers that were never disposed.
        for (std::unique_ptr<DataProvider>& provider : made) provider.reset();
    });
    // These providers are local to the loop; the vector belongs to the dropper until the join.
    for (int i = 0; i < kRounds; ++i) {
        DataProvider provider({Value(i), Value(i + 1)});
        EXPECT_EQ(provider.GetDataIndex(Value(i + 1)), 1);
    }
    // The count is steady only once the dropper has finished.
    dropper.join();
    EXPECT_EQ(ListPool<Value>::countActive(), out);
}

}  // namespace
}  // namespace keln
