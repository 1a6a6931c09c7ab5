/*
 * Checks ObjectPool, a stack of waiting items with optional callbacks for get, release and
 * creation. Get pops the item released last or makes a new one; Release pushes an item after
 * comparing it with the top only. countAll counts the items the pool made, countInactive those
 * waiting, and countActive is the difference. The later tests cover misuse and callbacks that
 * throw or call back into the pool.
 */
#include "framework/foundation/containers/object_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/foundation/containers/logged_errors.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The pool adds the result of ToString to its error message, which is how a test can tell which
// item was refused.
struct Token {
    int id = 0;
    std::string ToString() const { return "Token " + std::to_string(id); }
};

// Records the order of the callbacks. The pool is given the address of this object, so it must
// outlive the pool and is declared first.
struct Calls {
    std::vector<std::string> seen;
    void OnGet(Token&) { seen.push_back("get"); }
    void OnRelease(Token&) { seen.push_back("release"); }
    void OnCreate(Token&) { seen.push_back("create"); }
};

const char kDoubleRelease[] = "Internal error. Trying to destroy object that is already released to pool.";

TEST(ObjectPool, NewItemRunsOnlyTheCreateCallbackAndIsCounted) {
    Calls calls;
    ObjectPool<Token> pool({&calls, &Calls::OnGet}, {&calls, &Calls::OnRelease}, {&calls, &Calls::OnCreate});
    const auto item = pool.Get();
    ASSERT_NE(item, nullptr);
    // The get callback is for reused items: a new one gets only the create callback, and "get"
    // appears after the item has been released and taken again.
    EXPECT_THAT(calls.seen, ElementsAre("create"));
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);

    pool.Release(item);
    EXPECT_EQ(pool.Get(), item);
    EXPECT_THAT(calls.seen, ElementsAre("create", "release", "get"));
    EXPECT_EQ(pool.countAll(), 1);
}

TEST(ObjectPool, HandsOutTheItemReleasedLastFirst) {
    ObjectPool<Token> pool;
    const auto a = pool.Get();
    const auto b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_NE(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 3);
}

TEST(ObjectPool, TryGetOnAnEmptyPoolMakesNothing) {
    Calls calls;
    ObjectPool<Token> pool({&calls, &Calls::OnGet}, {});
    std::shared_ptr<Token> item = std::make_shared<Token>();
    EXPECT_FALSE(pool.TryGet(item));
    // A failed TryGet sets the caller's pointer to null, even if it held an item before.
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(pool.countAll(), 0);

    const auto released = std::make_shared<Token>();
    pool.Release(released);
    EXPECT_TRUE(pool.TryGet(item));
    EXPECT_EQ(item, released);
    // Only the successful call ran the callback. The released item was made outside the pool, and
    // Release accepts it all the same.
    EXPECT_THAT(calls.seen, ElementsAre("get"));
}

TEST(ObjectPool, SecondReleaseOfTheTopItemIsRefusedAndLogged) {
    Calls calls;
    ObjectPool<Token> pool({}, {&calls, &Calls::OnRelease});
    auto x = pool.Get();
    x->id = 7;
    pool.Release(x);
    pool.Release(x);
    EXPECT_THAT(LoggedErrors(), ElementsAre(std::string(kDoubleRelease) + "Token 7"));
    // The repeat is refused before the release callback, so that ran once and the item waits once.
    EXPECT_THAT(calls.seen, ElementsAre("release"));
    EXPECT_EQ(pool.countInactive(), 1);
}

TEST(ObjectPool, OnlyTheTopIsCompared) {
    ObjectPool<Token> pool;
    const auto x = pool.Get();
    const auto y = pool.Get();
    pool.Release(x);
    pool.Release(y);
    // With y on top, the repeat is not noticed. The stack holds x, y, x, and x is handed out
    // twice.
    pool.Release(x);
    EXPECT_THAT(LoggedErrors(), IsEmpty());
    EXPECT_EQ(pool.countInactive(), 3);
    EXPECT_EQ(pool.Get(), x);
    EXPECT_EQ(pool.Get(), y);
    EXPECT_EQ(pool.Get(), x);
}

// std::vector has no ToString, so the message ends with the name of the type instead.
TEST(ObjectPool, ItemWithoutTextFormIsNamedByItsType) {
    ObjectPool<std::vector<int>> pool;
    const auto list = pool.Get();
    pool.Release(list);
    pool.Release(list);
    const auto errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith(std::string(kDoubleRelease) + "std::vector<int"));
}

TEST(ObjectPool, ClearForgetsWaitingItemsAndTheCount) {
    ObjectPool<Token> pool;
    const auto a = pool.Get();
    const auto b = pool.Get();
    pool.Release(pool.Get());
    pool.Clear();
    // Three items were made; Clear drops the waiting one and sets the count to 0. The two still
    // out can come back, which leaves 0 made, 2 waiting and -2 active.
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.countAll(), 0);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), -2);
}

TEST(ObjectPool, NullReleaseIsAnArgumentError) {
    ObjectPool<Token> pool;
    EXPECT_THROW(pool.Release(nullptr), platform::ArgumentError);
    EXPECT_EQ(pool.countInactive(), 0);
}

TEST(ObjectPool, FailingGetCallbackLosesThePoppedItemAndFreesTheLock) {
    ObjectPool<Token> pool([](Token&) { throw platform::Error("refused"); }, {});
    pool.Release(std::make_shared<Token>());
    // The item is popped before the callback runs, so when the callback throws, the item is gone
    // from the pool.
    EXPECT_THROW(pool.Get(), platform::Error);
    EXPECT_EQ(pool.countInactive(), 0);
    // The pool is empty now, so this call makes a new item, for which the get callback is not run
    // and cannot throw. It would not return if the failed call had left the lock held.
    EXPECT_NE(pool.Get(), nullptr);
}

TEST(ObjectPool, CallbackMayCallBackIntoItsPool) {
    ObjectPool<Token>* self = nullptr;
    int inner = -1;
    // The callback needs the pool's address, which is set only after construction. That is early
    // enough, because only taking a waiting item runs it.
    ObjectPool<Token> pool([&](Token&) { inner = self->countInactive(); }, {});
    self = &pool;
    pool.Release(std::make_shared<Token>());
    pool.Release(std::make_shared<Token>());
    std::shared_ptr<Token> item;
    EXPECT_TRUE(pool.TryGet(item));
    // Of the two waiting items one has been popped by the time the callback asks, so it sees 1.
    EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace keln
