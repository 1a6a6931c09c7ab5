#include "framework/foundation/resources/hot_update_hooks.h"

#include <gtest/gtest.h>

#include "platform/core/scope_exit.h"

namespace keln {
namespace {

using namespace HotUpdateHooks;

Routine Steps(int* counter) {
    ++*counter;
    co_yield Wait::Frame();
    ++*counter;
}

TEST(HotUpdateHooks, EmptyHooksChangeNothing) {
    EXPECT_EQ(SelectResourceTarget(41), 41);
    EXPECT_FALSE(ForceResourceRotate(41));
    int counter = 0;
    const Routine own = Steps(&counter);
    EXPECT_EQ(WrapLoadAssets(own, Value("task")), own);
    EXPECT_EQ(PackResourceTarget(-2, 0x0102030405060708),
              (Bytes{0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(HotUpdateHooks, SetHooksDecide) {
    // The hooks are the process's, and these capture the test's own frame.
    const ScopeExit cleared([] {
        ResourceTarget() = {};
        NeedsRotate() = {};
        LoadAssets() = {};
    });
    ResourceTarget() = [](int64_t current) { return current * 2; };
    NeedsRotate() = [](int64_t target) { return target > 10; };
    Value seenTask;
    LoadAssets() = [&seenTask](Value task, Routine routine) {
        seenTask = task;
        return routine;
    };
    EXPECT_EQ(SelectResourceTarget(21), 42);
    EXPECT_EQ(PackResourceTarget(1, 0)[0], 2);
    EXPECT_TRUE(ForceResourceRotate(11));
    int counter = 0;
    Routine wrapped = WrapLoadAssets(Steps(&counter), Value(7));
    EXPECT_EQ(seenTask, Value(7));
    while (wrapped.Step()) {
    }
    EXPECT_EQ(counter, 2);
}

}  // namespace
}  // namespace keln
