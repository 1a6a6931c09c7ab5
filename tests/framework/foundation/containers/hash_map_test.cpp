/*
 * Pins down the behaviour of HashMap: prime capacities, growth, probing past removed slots, and
 * the dense index through which entries are listed. Two numberings are in play: Add and Remove
 * return a slot in the hash table, while Get takes an index from 0 to Count() - 1 that removal and
 * growth rearrange. Most tests use small integer keys, whose slots in a table of 7 can be worked
 * out by hand. The last test compares the map with std::map over many random operations.
 */
#include "framework/foundation/containers/hash_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/error_of.h"
#include "tests/support/seeded_random.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using IntMap = HashMap<int32_t, int32_t>;

/// The keys in the order of the dense index.
template <class K, class V>
std::vector<K> KeysOf(const HashMap<K, V>& map) {
    std::vector<K> keys;
    for (int32_t idx = 0; idx < map.Count(); ++idx) {
        K key{};
        V value{};
        map.Get(idx, key, value);
        keys.push_back(key);
    }
    return keys;
}

TEST(HashHelpers, PrimesComeFromTheTableThenFromTrialDivision) {
    struct Case {
        int64_t min;
        int32_t prime;
    };
    // 100 gives 107 although 101 and 103 are primes, because the table does not list them. 7199370
    // gives the very next number, found by trial division. 2147483647 is the largest int32_t and
    // itself a prime, so a request for 1 << 31 has no answer and throws.
    for (const Case& c : std::vector<Case>{{0, 3},
                                           {3, 3},
                                           {4, 7},
                                           {8, 11},
                                           {100, 107},
                                           {7199369, 7199369},
                                           {7199370, 7199371},
                                           {2147483640, 2147483647}}) {
        EXPECT_EQ(HashHelpers::GetPrime(c.min), c.prime) << c.min;
    }
    EXPECT_EQ(support::ErrorOf([] { HashHelpers::GetPrime(-1); }), "capacity cannot be negitive number");
    EXPECT_THROW(HashHelpers::GetPrime(int64_t{1} << 31), platform::ArgumentError);
    // IsPrime counts 1 as a prime.
    EXPECT_TRUE(HashHelpers::IsPrime(1));
    EXPECT_TRUE(HashHelpers::IsPrime(2));
    EXPECT_FALSE(HashHelpers::IsPrime(9));
    EXPECT_FALSE(HashHelpers::IsPrime(25));
    EXPECT_TRUE(HashHelpers::IsPrime(2147483647));
}

TEST(HashMap, CapacityIsThePrimeForTheSizeAsked) {
    EXPECT_EQ(IntMap().Capacity(), 7);
    EXPECT_EQ(IntMap(0).Capacity(), 3);
    EXPECT_EQ(IntMap(3).Capacity(), 3);
    EXPECT_EQ(IntMap(8).Capacity(), 11);
    EXPECT_EQ(IntMap(100).Capacity(), 107);
    EXPECT_EQ(support::ErrorOf([] { IntMap(-1); }), "capacity cannot be negitive number");
}

TEST(HashMap, GrowsBeforeTheAddThatWouldPassThreeQuarters) {
    IntMap map;
    for (int32_t key = 0; key < 5; ++key) map.Add(key, key);
    EXPECT_EQ(map.Capacity(), 7);
    // Three quarters of 7 is 5.25. With five entries present, one more would make six, and the
    // check runs before the map knows that key 0 is already there.
    map.Add(0, 10);  // Replacing a value grows too.
    EXPECT_EQ(map.Capacity(), 17);
    EXPECT_EQ(map.Count(), 5);

    IntMap sixth;
    for (int32_t key = 0; key < 6; ++key) sixth.Add(key, key);
    EXPECT_EQ(sixth.Capacity(), 17);

    // Each pair is the most entries the current capacity holds and the capacity after one more
    // add. Three quarters of 17 is 12.75, so twelve fit and the thirteenth leads to 37, the
    // table's prime for twice 17.
    const std::vector<std::pair<int32_t, int32_t>> steps = {{12, 37}, {27, 89}, {66, 197}, {147, 431}};
    IntMap large;
    int32_t added = 0;
    for (const auto& [most, next] : steps) {
        while (added < most) large.Add(added, added), ++added;
        const int32_t before = large.Capacity();
        large.Add(added, added), ++added;
        EXPECT_EQ(large.Capacity(), next) << "from " << before;
    }
}

TEST(HashMap, RemovalMovesTheLastEntryIntoTheHole) {
    HashMap<std::string, int32_t> map;
    map.Add("a", 1);
    map.Add("b", 2);
    map.Add("c", 3);
    map.Remove("a");
    // "c", the last entry, takes index 0, which "a" left, and "b" stays at 1. A loop that removes
    // while it counts upwards would therefore skip the entry moved in.
    EXPECT_THAT(KeysOf(map), ElementsAre("c", "b"));
    std::string key;
    int32_t value = 0;
    map.Get(1, key, value);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(support::ErrorOf([&] { map.Get(2, key, value); }),
              "Specified argument was out of the range of valid values. (Parameter 'idx')");
    EXPECT_EQ(support::ParameterOf([&] { map.Get(2, key, value); }), "idx");
    EXPECT_EQ(support::ParameterOf([&] { map.Get(-1, key, value); }), "idx");
}

// A dense index holds only until the next add. Keys 6 to 2 sit in the slots of their own number,
// and growth walks the old slots upwards, so they are listed again as 2 to 6 before the new key 1
// is appended.
TEST(HashMap, GrowthListsEntriesByTheirOldSlots) {
    IntMap map;
    for (int32_t key : {6, 5, 4, 3, 2}) map.Add(key, key);
    EXPECT_THAT(KeysOf(map), ElementsAre(6, 5, 4, 3, 2));
    map.Add(1, 1);
    EXPECT_THAT(KeysOf(map), ElementsAre(2, 3, 4, 5, 6, 1));
}

TEST(HashMap, KeyFurtherAlongAPathThroughARemovedSlotIsReplaced) {
    IntMap map;
    // In 7 slots both keys start at slot 0; 7 steps on to slot 2.
    EXPECT_EQ(map.Add(0, 1), 0);
    EXPECT_EQ(map.Add(7, 2), 2);
    EXPECT_EQ(map.Remove(0), 0);
    // The search must go on past the removed slot 0 before it claims it. If it stopped there, key
    // 7 would be stored a second time and Count would be 2.
    EXPECT_EQ(map.Add(7, 3), 2);
    EXPECT_EQ(map.Count(), 1);
    EXPECT_EQ(map[7], 3);
    EXPECT_EQ(map.Add(14, 4), 0);  // The removed slot is claimed again.
}

TEST(HashMap, MissingKeysGiveDefaultsWithoutErrors) {
    HashMap<int64_t, std::shared_ptr<int>> map;
    EXPECT_EQ(map[5], nullptr);
    std::shared_ptr<int> value = std::make_shared<int>(1);
    EXPECT_FALSE(map.TryGet(5, value));
    // A failed TryGet overwrites the caller's value with the default, so an earlier value does not
    // survive it.
    EXPECT_EQ(value, nullptr);
    EXPECT_FALSE(map.Contains(5));
    EXPECT_EQ(map.Remove(5), -1);
    // Unlike std::map, reading a missing key with the index operator inserts nothing.
    EXPECT_EQ(map.Count(), 0);
}

TEST(HashMap, RemovalReleasesTheValue) {
    HashMap<int32_t, std::shared_ptr<int>> map;
    const auto value = std::make_shared<int>(1);
    map.Add(1, value);
    // One owner is the local variable, the other is the map. The count must fall back to 1 at the
    // removal itself, so the vacated entry may not keep a copy until it is reused.
    EXPECT_EQ(value.use_count(), 2);
    map.Remove(1);
    EXPECT_EQ(value.use_count(), 1);
}

TEST(HashMap, Int64KeysHashByTheirFoldedHalves) {
    HashMap<int64_t, int32_t> map;
    const int64_t high = int64_t{3} << 32;
    // Both fold to 3 and start at the same slot, so the second must probe on.
    map.Add(high, 1);
    map.Add(3, 2);
    EXPECT_EQ(map[high], 1);
    EXPECT_EQ(map[3], 2);
    // The upper and lower halves are combined by exclusive or: -1 has all bits set in both, so
    // they cancel to 0. A 32-bit key is its own hash, sign included, so hash codes can be
    // negative.
    EXPECT_EQ(KeyHashCode(int64_t{-1}), 0);
    EXPECT_EQ(KeyHashCode(int32_t{-5}), -5);
}

TEST(HashMap, NullKeyThrowsBeforeTouchingTheTable) {
    HashMap<std::shared_ptr<int>, int32_t> map;
    EXPECT_THROW(map.Add(nullptr, 1), platform::ArgumentError);
    // A null key is an error even for a mere lookup, whereas a key that is only missing is not.
    EXPECT_THROW(map.Contains(nullptr), platform::ArgumentError);
    EXPECT_EQ(map.Count(), 0);
    const auto key = std::make_shared<int>(1);
    map.Set(key, 4);
    EXPECT_EQ(map[key], 4);
}

TEST(HashMap, ComparerDecidesEqualityWithTheStoredKeyFirst) {
    // The comparer is passed as a plain function pointer, which cannot capture, so the record has
    // to be static. It is cleared because it would otherwise keep entries when the test is run
    // again in one process.
    static std::vector<std::pair<int32_t, int32_t>> asked;
    asked.clear();
    // Keys are equal when they agree in their tens; the hash must agree as well, so only multiples of 7 apart.
    HashMap<int32_t, int32_t> map(+[](const int32_t& stored, const int32_t& sought) {
        asked.emplace_back(stored, sought);
        return stored / 10 == sought / 10;
    });
    map.Add(10, 1);
    // 10 and 17 both leave 3 when divided by 7 and both have 1 as their tens, so the map finds the
    // stored 10 and asks the comparer once.
    EXPECT_TRUE(map.Contains(17));
    EXPECT_THAT(asked, ElementsAre(std::pair{10, 17}));
}

TEST(HashMap, RemoveAllJudgesValues) {
    HashMap<int32_t, int32_t> map;
    for (int32_t key = 0; key < 20; ++key) map.Add(key, key * 10);
    // The predicate sees the value, not the key. Values are ten times the key, so those divisible
    // by 20 belong to the even keys and the ten odd ones stay.
    map.RemoveAll([](int32_t value) { return value % 20 == 0; });
    EXPECT_EQ(map.Count(), 10);
    for (int32_t key = 0; key < 20; ++key) EXPECT_EQ(map.Contains(key), key % 2 == 1) << key;
    // The scratch lists went back to their pools.
    EXPECT_EQ(ListPool<int32_t>::countActive(), 0);
}

TEST(HashMap, RemoveAllReturnsItsScratchListsWhenThePredicateThrows) {
    HashMap<int32_t, int32_t> map;
    map.Add(1, 1);
    EXPECT_THROW(map.RemoveAll([](int32_t) -> bool { throw platform::Error("no"); }), platform::Error);
    EXPECT_EQ(map.Count(), 1);
    // The count covers the whole process, so it reads 0 only while no other code holds a pooled
    // list of this element type.
    EXPECT_EQ(ListPool<int32_t>::countActive(), 0);
}

TEST(HashMap, CopyIntoLongerArraysTakesTheSourceCapacity) {
    IntMap source;
    // All three keys leave 1 when divided by 7, so they collide, and removing 8 leaves a removed
    // slot in the source. The copy must carry the slots over in a form that still leads to 15.
    for (int32_t key : {1, 8, 15}) source.Add(key, key + 100);
    source.Remove(8);
    IntMap copy(200);
    copy.Add(3, 3);
    copy.Copy(source);
    EXPECT_EQ(copy.Capacity(), 7);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_THAT(KeysOf(copy), ElementsAreArray(KeysOf(source)));
    EXPECT_FALSE(copy.Contains(3));
    EXPECT_FALSE(copy.Contains(8));
    EXPECT_EQ(copy[15], 115);
    // The copy now counts 7 slots although its own arrays were longer. Twenty more keys make it
    // grow from there, and the copied entries must survive.
    for (int32_t key = 20; key < 40; ++key) copy.Add(key, key);
    EXPECT_EQ(copy.Count(), 22);
    EXPECT_EQ(copy[1], 101);

    // Copying a map onto itself must leave its entries as they are.
    copy.Copy(copy);
    EXPECT_EQ(copy.Count(), 22);
}

TEST(HashMap, ClearKeepsTheCapacity) {
    IntMap map;
    for (int32_t key = 0; key < 30; ++key) map.Add(key, key);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    // Thirty adds take the capacity from 7 through 17 and 37 to 89, and Clear does not go back.
    EXPECT_EQ(map.Capacity(), 89);
    EXPECT_FALSE(map.Contains(3));
}

TEST(HashMap, PoolTakesBackOnlyPooledMaps) {
    IntMap own;
    own.Add(1, 1);
    // The map lives on the stack, so the shared pointer gets a deleter that does nothing. Back
    // ignores a map that did not come from Get, and the entry stays.
    IntMap::Back(std::shared_ptr<IntMap>(&own, [](IntMap*) {}));
    EXPECT_EQ(own.Count(), 1);

    const auto pooled = IntMap::Get();
    EXPECT_EQ(pooled->Capacity(), 7);
    for (int32_t key = 0; key < 10; ++key) pooled->Add(key, key);
    IntMap::Back(pooled);
    EXPECT_EQ(pooled->Count(), 0);
    const auto again = IntMap::Get();
    EXPECT_EQ(again, pooled);
    // Ten entries made the map grow to 17. Back empties it but keeps that capacity for the next
    // user.
    EXPECT_EQ(again->Capacity(), 17);
}

// The map against std::map under a long run of random operations, with a small key range so that keys collide,
// come back after removal and force growths.
TEST(HashMap, MatchesAnOrderedMapUnderRandomOperations) {
    // The fixed seed repeats the same operations in every run, so a failing step can be
    // reproduced.
    support::SeededRandom random(20261229);
    for (int32_t round = 0; round < 4; ++round) {
        // Sizes 0 to 3 all start at capacity 3, so each round passes through the smallest tables.
        // The key range widens from 8 to 512, and the shift by a quarter of it brings in negative
        // keys.
        HashMap<int64_t, std::string> map(round);
        std::map<int64_t, std::string> model;
        const int32_t range = 8 << (round * 2);
        for (int32_t step = 0; step < 20000; ++step) {
            const int64_t key = random.Below(static_cast<size_t>(range)) - range / 4;
            const std::string value = std::to_string(step);
            switch (random.Below(10)) {
                case 0:
                case 1:
                case 2:
                    map.Add(key, value), model[key] = value;
                    break;
                case 3:
                    map.Set(key, value), model[key] = value;
                    break;
                case 4:
                case 5: {
                    const bool present = model.erase(key) > 0;
                    ASSERT_EQ(map.Remove(key) >= 0, present);
                    break;
                }
                case 6: {
                    std::string found;
                    const auto expected = model.find(key);
                    ASSERT_EQ(map.TryGet(key, found), expected != model.end());
                    ASSERT_EQ(found, expected == model.end() ? "" : expected->second);
                    break;
                }
                case 7:
                    // The model is asked with count first, because its own index operator would
                    // insert the missing key and make the two differ.
                    ASSERT_EQ(map[key], model.count(key) ? model[key] : "");
                    break;
                case 8:
                    ASSERT_EQ(map.Contains(key), model.count(key) > 0);
                    break;
                default:
                    // Bulk removal and clearing are kept rare so that the map can fill up between
                    // them. Values are step numbers, so the parity test removes about half of the
                    // entries whatever their keys are.
                    if (random.Below(50) == 0) {
                        const int64_t parity = key & 1;
                        map.RemoveAll([&](const std::string& v) { return (std::stoll(v) & 1) == parity; });
                        std::erase_if(model,
                                      [&](const auto& entry) { return (std::stoll(entry.second) & 1) == parity; });
                    } else if (random.Below(200) == 0) {
                        map.Clear();
                        model.clear();
                    }
            }
            ASSERT_EQ(map.Count(), static_cast<int32_t>(model.size())) << "step " << step;
        }
        std::map<int64_t, std::string> listed;
        for (int32_t idx = 0; idx < map.Count(); ++idx) {
            int64_t key = 0;
            std::string value;
            map.Get(idx, key, value);
            // emplace fails for a key already seen, so an entry listed under two indices is caught
            // here, and one that is left out shows in the comparison below.
            EXPECT_TRUE(listed.emplace(key, value).second) << "listed twice: " << key;
        }
        EXPECT_EQ(listed, model);
    }
}

}  // namespace
}  // namespace keln
