/*
 * Runs HashMap from several threads at once and checks the result after they have joined. In the
 * first test four writers add and remove while one thread reads and copies and another calls
 * RemoveAll; in the second, four threads take maps from the shared pool and give them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/foundation/containers/hash_map.h"

namespace keln {
namespace {

// Each writer owns a band of keys, so that what must be in the map at the end is known; readers, RemoveAll, Copy
// and the unlocked counts run across all of them meanwhile.
TEST(HashMapThreads, ConcurrentUseKeepsEveryWritersEntries) {
    constexpr int32_t kWriters = 4;
    constexpr int32_t kKeys = 3000;
    HashMap<int32_t, std::shared_ptr<int32_t>> map;
    HashMap<int32_t, std::shared_ptr<int32_t>> copy;
    std::atomic<bool> done = false;
    std::vector<std::thread> threads;
    for (int32_t writer = 0; writer < kWriters; ++writer) {
        // The writer's number is captured by value, since the loop variable changes while the
        // thread runs.
        threads.emplace_back([&, writer] {
            for (int32_t i = 0; i < kKeys; ++i) {
                const int32_t key = writer * kKeys + i;
                map.Add(key, std::make_shared<int32_t>(key));
                if (i % 3 == 0) map.Remove(key);
            }
        });
    }
    std::thread reader([&] {
        while (!done) {
            for (int32_t idx = 0; idx < map.Count(); ++idx) {
                int32_t key = 0;
                std::shared_ptr<int32_t> value;
                // Count and Get are separate calls, so a removal in between can make idx too
                // large. That is expected here and only ends the pass.
                try {
                    map.Get(idx, key, value);
                } catch (const platform::OutOfRangeError&) {
                    break;  // Shrunk meanwhile.
                }
                // Key and value must come from the same entry even while removals move entries
                // about. A failure returns from this lambda only, not from the test.
                ASSERT_TRUE(value && *value == key);
            }
            copy.Copy(map);
            (void)map.Capacity();
        }
    });
    // Values are never negative, so nothing is removed; the walk merely competes with the writers.
    std::thread remover([&] {
        while (!done) map.RemoveAll([](const std::shared_ptr<int32_t>& value) { return *value < 0; });
    });
    // The writers are joined before done is set, so the reader and the remover stay busy until the
    // last write.
    for (auto& thread : threads) thread.join();
    done = true;
    reader.join();
    remover.join();

    int32_t expected = 0;
    for (int32_t key = 0; key < kWriters * kKeys; ++key) {
        // Each writer removes every third key of its band, starting with the first: 2000 of 3000
        // stay, 8000 in all.
        const bool kept = key % kKeys % 3 != 0;
        expected += kept;
        ASSERT_EQ(map.Contains(key), kept) << key;
    }
    EXPECT_EQ(map.Count(), expected);
    copy.Copy(map);
    EXPECT_EQ(copy.Count(), expected);
}

TEST(HashMapThreads, PoolHandsEachMapToOneCallerAtATime) {
    using Map = HashMap<int64_t, int32_t>;
    std::vector<std::thread> threads;
    std::atomic<int32_t> clashes = 0;
    for (int32_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int32_t i = 0; i < 2000; ++i) {
                const auto map = Map::Get();
                // Back empties a map, so one that arrives with entries would still be in another
                // thread's hands.
                if (map->Count() != 0) ++clashes;
                map->Add(t, i);
                Map::Back(map);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(clashes, 0);
}

}  // namespace
}  // namespace keln
