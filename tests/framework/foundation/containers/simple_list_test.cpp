/*
 * Checks a growing list together with the buffer behind it: when the capacity rises, which slots
 * an edit shifts or empties, which indexes throw and how a walk notices a change. GetRawBuffer
 * also shows the slots past the last item, which iteration through Items does not reach.
 */
#include "framework/foundation/containers/simple_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/error_of.h"

namespace keln {
namespace {

using ::testing::ElementsAre;

template <class T>
std::vector<T> Items(const SimpleList<T>& list) {
    std::vector<T> items;
    for (const T& item : list) items.push_back(item);
    return items;
}

TEST(SimpleList, GrowsToTwiceItsLengthOrWhatIsNeeded) {
    SimpleList<int> list(0);
    std::vector<int> capacities;
    for (int value = 0; value < 5; ++value) {
        list.Add(value);
        capacities.push_back(list.Capacity());
    }
    // Twice a length of 0 is still 0, so the first Add takes the needed 1. After that 1 becomes 2
    // and 2 becomes 4, the fourth item fits, and the fifth makes it 8.
    EXPECT_THAT(capacities, ElementsAre(1, 2, 4, 4, 8));
    EXPECT_EQ(list.GetRawBuffer().size(), 8u);
    EXPECT_EQ(SimpleList<int>().Capacity(), 4);

    SimpleList<int> big(2);
    big.AddRange(std::vector<int>(9, 1));
    // Doubling 2 would give 4, too few for nine items, so the capacity becomes the needed 9.
    EXPECT_EQ(big.Capacity(), 9);
}

TEST(SimpleList, EditsShiftTheTailAndClearFreedSlots) {
    SimpleList<std::string> list;
    list.Add("b");
    list.Insert(0, "a");
    // An index equal to the count is allowed and appends; the next Insert at 2 then pushes "d" on
    // to 3.
    list.Insert(2, "d");
    list.Insert(2, "c");
    EXPECT_THAT(Items(list), ElementsAre("a", "b", "c", "d"));
    list.RemoveAt(1);
    EXPECT_TRUE(list.Remove("d"));
    EXPECT_FALSE(list.Remove("z"));
    EXPECT_THAT(Items(list), ElementsAre("a", "c"));
    // RemoveAt moved "d" down to slot 2, and removing it must reset that slot, or the buffer would
    // keep the string alive.
    EXPECT_EQ(list.GetRawBuffer()[2], "");
    EXPECT_EQ(list.IndexOf("c"), 1);
    list.Set(1, "e");
    EXPECT_EQ(list[1], "e");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetRawBuffer()[0], "");
}

TEST(SimpleList, IndexesOutsideTheListThrow) {
    SimpleList<int> list;
    list.Add(1);
    const std::string message =
        "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')";
    // With one item in the list, Insert accepts 0 and 1 while the other calls accept 0 alone, so
    // these are the nearest bad indexes on both sides.
    const std::vector<std::function<void()>> calls = {[&] { list.Insert(2, 0); }, [&] { list.Insert(-1, 0); },
                                                      [&] { list.RemoveAt(1); },  [&] { list.RemoveAt(-1); },
                                                      [&] { (void)list[1]; },     [&] { list.Set(-1, 0); }};
    for (const auto& call : calls) {
        EXPECT_EQ(support::ErrorOf(call), message);
        EXPECT_EQ(support::ParameterOf(call), "index");
    }
    EXPECT_THROW(SimpleList<int>(-1), platform::OutOfRangeError);
    std::vector<int> small(1);
    EXPECT_THROW(list.CopyTo(small, 1), platform::OutOfRangeError);
}

TEST(SimpleList, CopyToPutsThisListInFrontOfTheOther) {
    SimpleList<std::string> a;
    a.Add("a1");
    a.Add("a2");
    SimpleList<std::string> b;
    b.Add("x");
    a.CopyTo(b);
    EXPECT_THAT(Items(b), ElementsAre("a1", "a2", "x"));
    // Source and target are the same list here, so the items have to be read as they were before
    // the insertion shifted them.
    a.CopyTo(a);
    EXPECT_THAT(Items(a), ElementsAre("a1", "a2", "a1", "a2"));
    b.AddRange(b);
    EXPECT_THAT(Items(b), ElementsAre("a1", "a2", "x", "a1", "a2", "x"));
    std::vector<std::string> target(4);
    a.CopyTo(target);
    EXPECT_THAT(target, ElementsAre("a1", "a2", "a1", "a2"));
}

TEST(SimpleList, EveryChangeBreaksAWalk) {
    SimpleList<int> list;
    for (int value : {1, 2, 3}) list.Add(value);
    // Set(0, 1) writes the value that is already there and must still end the walk.
    for (const auto& change : std::vector<std::function<void()>>{[&] { list.Add(4); }, [&] { list.Set(0, 1); },
                                                                 [&] { list.RemoveAt(0); }, [&] { list.Clear(); }}) {
        // The previous change left the list altered, so it is refilled to have 1 in front again.
        list.Clear();
        for (int value : {1, 2, 3}) list.Add(value);
        EXPECT_EQ(support::ErrorOf([&] {
                      for (int value : list) {
                          if (value == 1) change();
                      }
                  }),
                  "version changed");
    }
    list.Add(1);
    list.Add(2);
    auto enumerator = list.GetEnumerator();
    EXPECT_TRUE(enumerator.MoveNext());
    EXPECT_TRUE(enumerator.MoveNext());
    enumerator.Reset();
    EXPECT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), 1);
}

}  // namespace
}  // namespace keln
