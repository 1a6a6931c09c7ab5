/*
 * Checks the pools of lists and sets and the holders built on them. ListPool takes back only lists
 * it made and ignores others, while HashSetPool accepts a set from anywhere. RecycleListVO and
 * RecycleSetVO borrow a container for a scope, and RecycleList wraps a pooled list with list
 * operations. Giving back must happen once, whether through Dispose, the end of the scope, a move
 * or an exception.
 */
#include "framework/foundation/containers/list_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/containers/recycle_list.h"
#include "tests/framework/foundation/containers/logged_errors.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The pools are the process's, one per element type, made on first use: a test that counts what one holds counts
// in a process of its own.

TEST(ListPool, ReleasedListComesBackEmptyWithItsStorage) {
    support::InOwnProcess([&] {
        const auto list = ListPool<int>::Get();
        EXPECT_TRUE(list->empty());
        list->assign(100, 7);
        const int* storage = list->data();
        ListPool<int>::Release(list);
        EXPECT_TRUE(list->empty());
        EXPECT_EQ(ListPool<int>::countInactive(), 1);

        const auto again = ListPool<int>::Get();
        EXPECT_EQ(again, list);
        EXPECT_TRUE(again->empty());
        // Release clears the list but does not free its memory, so the next user gets room for 100
        // elements without a new allocation.
        EXPECT_GE(again->capacity(), 100u);
        EXPECT_EQ(again->data(), storage);
        // The second Get reused the first list, so only one was ever made.
        EXPECT_EQ(ListPool<int>::countAll(), 1);
        EXPECT_EQ(ListPool<int>::countActive(), 1);
    });
}

TEST(ListPool, ForeignListIsLeftUntouched) {
    support::InOwnProcess([&] {
        const auto foreign = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
        ListPool<int>::Release(foreign);
        // Null counts as foreign here and is ignored, whereas HashSetPool throws for it.
        ListPool<int>::Release(nullptr);
        EXPECT_THAT(*foreign, ElementsAre(1, 2, 3));
        EXPECT_EQ(ListPool<int>::countInactive(), 0);

        // A list of the pool of another element type is foreign too.
        const auto other = ListPool<long>::Get();
        other->push_back(1);
        // This pointer shares ownership with the other pool's list but has the type this pool
        // expects, so the type alone cannot turn it away. The element must still be there
        // afterwards.
        ListPool<int>::Release(
            std::shared_ptr<std::vector<int>>(other, reinterpret_cast<std::vector<int>*>(other.get())));
        EXPECT_EQ(other->size(), 1u);
    });
}

TEST(ListPool, SecondReleaseIsSilentAndPoolsTheListOnce) {
    support::InOwnProcess([&] {
        const auto list = ListPool<int>::Get();
        const auto other = ListPool<int>::Get();
        ListPool<int>::Release(list);
        ListPool<int>::Release(other);
        // By now the other list lies on top, so comparing with the top alone would not notice the
        // repeat. The count stays at 2.
        ListPool<int>::Release(list);
        EXPECT_EQ(ListPool<int>::countInactive(), 2);
        EXPECT_THAT(LoggedErrors(), IsEmpty());
    });
}

TEST(HashSetPool, AnySetIsClearedAndPooled) {
    const auto mine = std::make_shared<HashSet<int>>(HashSet<int>{1, 2});
    HashSetPool<int>::Release(mine);
    EXPECT_TRUE(mine->empty());
    // This runs in the shared process because it relies only on the set released last coming out
    // first, not on counts.
    EXPECT_EQ(HashSetPool<int>::Get(), mine);
    EXPECT_THROW(HashSetPool<int>::Release(nullptr), platform::ArgumentError);
}

TEST(HashSetPool, SecondReleaseOnTopIsLoggedAfterClearing) {
    const auto set = HashSetPool<std::string>::Get();
    HashSetPool<std::string>::Release(set);
    set->insert("late");
    HashSetPool<std::string>::Release(set);
    // The set is emptied before the pool refuses it, so "late" is lost although the second release
    // is logged as an error.
    EXPECT_TRUE(set->empty());
    EXPECT_EQ(LoggedErrors().size(), 1u);
}

// The holder takes its list from the pool at the first call of list(), so one that is never read
// costs nothing, disposed or not.
TEST(RecycleListVO, UnreadHolderLeavesThePoolAlone) {
    support::InOwnProcess([&] {
        { RecycleListVO<int> holder; }
        RecycleListVO<int> disposed;
        disposed.Dispose();
        EXPECT_EQ(ListPool<int>::countAll(), 0);
    });
}

TEST(RecycleListVO, GivesItsListBackAtTheEndOfTheScopeAlsoOnError) {
    support::InOwnProcess([&] {
        try {
            RecycleListVO<int> holder;
            holder.list().push_back(1);
            EXPECT_EQ(ListPool<int>::countActive(), 1);
            // Unwinding destroys the holder before the handler is entered, so the list is back by
            // the time the counts are read.
            throw platform::Error("leave");
        } catch (const platform::Error&) {
        }
        EXPECT_EQ(ListPool<int>::countInactive(), 1);
        EXPECT_EQ(ListPool<int>::countActive(), 0);
    });
}

TEST(RecycleListVO, MovedHolderGivesBackOnce) {
    support::InOwnProcess([&] {
        RecycleListVO<int> first;
        first.list().push_back(3);
        // The move hands the list over and leaves the first holder with nothing to give back.
        // Three calls of Dispose on two holders therefore return one list.
        RecycleListVO<int> second = std::move(first);
        EXPECT_THAT(second.list(), ElementsAre(3));
        second.Dispose();
        second.Dispose();
        first.Dispose();
        EXPECT_EQ(ListPool<int>::countInactive(), 1);
        EXPECT_EQ(ListPool<int>::countAll(), 1);
    });
}

TEST(RecycleSetVO, TakesAndGivesBackASet) {
    {
        RecycleSetVO<int> holder;
        holder.hashSet().insert(4);
    }
    const auto set = HashSetPool<int>::Get();
    EXPECT_TRUE(set->empty());
}

TEST(RecycleList, PopTakesTheLastElementOrTheDefault) {
    RecycleList<std::shared_ptr<int>> list;
    EXPECT_EQ(list.Pop(), nullptr);
    const auto one = std::make_shared<int>(1);
    list.Add(one);
    EXPECT_EQ(list.Pop(), one);
    EXPECT_EQ(list.Count(), 0);
}

TEST(RecycleList, ListOperationsWorkOnThePooledList) {
    RecycleList<int> list;
    for (int value : {5, 3, 9}) list.Add(value);
    // An index equal to the count appends, so 1 goes behind 5, 3 and 9.
    list.Insert(3, 1);
    list.Insert(0, 8);
    EXPECT_THAT(*list.list(), ElementsAre(8, 5, 3, 9, 1));
    EXPECT_EQ(list.IndexOf(9), 3);
    EXPECT_TRUE(list.Remove(5));
    EXPECT_FALSE(list.Remove(42));
    list.RemoveAt(0);
    // The comparer returns a signed number, negative when the first argument comes first, not the
    // bool that std::sort expects.
    list.Sort([](int a, int b) { return a - b; });
    EXPECT_THAT(*list.list(), ElementsAre(1, 3, 9));
    list[1] = 4;
    // The source is the very list being extended, so its storage may move during the call; the
    // original three elements must be appended once.
    list.AddRange(*list.list());
    EXPECT_THAT(*list.list(), ElementsAre(1, 4, 9, 1, 4, 9));
    std::vector<int> target(7);
    list.CopyTo(target, 1);
    EXPECT_THAT(target, ElementsAre(0, 1, 4, 9, 1, 4, 9));
    // Six elements starting at 2 would need eight places and the target has seven. Starting at 1
    // they just fit.
    EXPECT_THROW(list.CopyTo(target, 2), platform::OutOfRangeError);
    EXPECT_THROW(list[6], platform::OutOfRangeError);
    EXPECT_THROW(list.Insert(8, 0), platform::OutOfRangeError);
    EXPECT_THROW(list.RemoveAt(-1), platform::OutOfRangeError);
}

TEST(RecycleList, DisposedListRefusesEveryOperation) {
    support::InOwnProcess([&] {
        RecycleList<int> list;
        list.Add(1);
        list.Dispose();
        list.Dispose();
        EXPECT_TRUE(list.isDisposed());
        // list() still answers after disposal, with null, while Add and Count throw.
        EXPECT_EQ(list.list(), nullptr);
        EXPECT_EQ(ListPool<int>::countInactive(), 1);
        EXPECT_THROW(list.Add(2), platform::InvalidOperationError);
        EXPECT_THROW(list.Count(), platform::InvalidOperationError);
    });
}

TEST(RecycleList, DestructionGivesTheListBack) {
    support::InOwnProcess([&] {
        { RecycleList<int> list; }
        EXPECT_EQ(ListPool<int>::countInactive(), 1);
    });
}

}  // namespace
}  // namespace keln
