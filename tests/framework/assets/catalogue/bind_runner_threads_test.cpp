/*
 * Exercises BindRunner, which runs queued actions whose method flags share a bit with its mask,
 * either at once through Bind or on worker threads through BindAsync. Entries live in a static
 * queue: Add appends to it, a successful run removes the entry, and a failed one leaves it for a
 * later runner. Tests therefore look at three things together: what ran, whether the runner says
 * it is done, and what is still pending. The asynchronous cases need the driven platform and
 * ThreadSystem set up first, and step the returned routine themselves in place of a frame loop.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "framework/assets/catalogue/bind_runner.h"
#include "framework/assets/register_types.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/thread.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using Method = BindMethod;

/// Steps the routine as frames would, in real time, so that a hang fails instead. The number of steps it took.
int RunToEnd(Routine routine) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The count starts at 1 because the final Step, which returns false, never enters the loop
    // body. A routine that ends at once gives 1; two waiting steps and then the end give 3.
    int steps = 1;
    while (routine.Step()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the routine is still waiting";
            // No finished routine can give -1, so callers that ask for a count above 0 or 1 fail
            // on a timeout as well.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++steps;
    }
    return steps;
}

// Reads the live queue, so the result shows what is left in queue order at the moment of the call.
std::vector<Method> PendingMethods() {
    std::vector<Method> methods;
    for (const auto& entry : BindRunner::bindes()) methods.push_back(entry->method);
    return methods;
}

// The queue of deferred actions is the process's, and what a test leaves in it points into the test's frame: each
// test runs in a process of its own.
TEST(BindRunner, RunsTheEntriesOfItsMaskInOrderAndKeepsTheOthers) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        std::vector<std::string> ran;
        BindRunner::Add(Method::Tree, [&] { ran.push_back("a"); });
        BindRunner::Add(Method::Lua, [&] { ran.push_back("b"); });
        // One shared bit is enough: the Tree runner takes this entry too, and since it is removed
        // as a whole, no Machine run will see it later.
        BindRunner::Add(Method::Tree | Method::Machine, [&] { ran.push_back("c"); });

        BindRunner trees(Method::Tree);
        EXPECT_FALSE(trees.isDone());
        trees.Bind();
        EXPECT_TRUE(trees.isDone());
        EXPECT_THAT(ran, testing::ElementsAre("a", "c"));
        EXPECT_THAT(PendingMethods(), testing::ElementsAre(Method::Lua));

        // The mask includes Tree, but "a" and "c" are already gone, so only "b" is added to the
        // list.
        BindRunner both(Method::Lua | Method::Tree);
        both.Bind();
        EXPECT_THAT(ran, testing::ElementsAre("a", "c", "b"));
        EXPECT_TRUE(BindRunner::bindes().empty());

        // With no matching entry, Bind still has to mark the runner as done, or a caller waiting
        // on isDone would hang.
        BindRunner idle(Method::Property);
        idle.Bind();
        EXPECT_TRUE(idle.isDone());

        // The queue is made again by the next entry.
        BindRunner::Add(Method::Property, [&] { ran.push_back("d"); });
        EXPECT_THAT(PendingMethods(), testing::ElementsAre(Method::Property));
        BindRunner(Method::Property).Bind();
        EXPECT_THAT(ran, testing::ElementsAre("a", "c", "b", "d"));
    });
}

TEST(BindRunner, AFailingActionReachesTheCallerAndStaysPending) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        int calls = 0;
        // Fails on the first call only, so the same entry can be seen to fail, stay queued, and
        // then succeed.
        BindRunner::Add(Method::Tree, [&] {
            if (++calls == 1) throw std::runtime_error("no tree");
        });
        BindRunner first(Method::Tree);
        // The synchronous path hands the exception to the caller, and neither the runner nor the
        // entry is marked done.
        EXPECT_THROW(first.Bind(), std::runtime_error);
        EXPECT_FALSE(first.isDone());
        ASSERT_EQ(BindRunner::bindes().size(), 1u);
        EXPECT_FALSE(BindRunner::bindes()[0]->isDone());

        BindRunner(Method::Tree).Bind();
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(BindRunner::bindes().empty());
    });
}

TEST(BindRunner, EntriesAddedOrBoundFromInsideAnActionWaitForTheNextRunner) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        std::vector<std::string> ran;
        BindRunner::Add(Method::Tree, [&] {
            ran.push_back("outer");
            BindRunner::Add(Method::Tree, [&] { ran.push_back("added"); });
            // A runner inside the action leaves the running entry alone rather than running it again.
            BindRunner(Method::Tree).Bind();
        });
        BindRunner(Method::Tree).Bind();
        // If the nested runner did not skip the running entry, the action would enter itself again
        // without end and add another entry each time.
        EXPECT_THAT(ran, testing::ElementsAre("outer", "added"));
        EXPECT_TRUE(BindRunner::bindes().empty());
    });
}

class BindRunnerAsync : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        ThreadSystem::Setup();
    }
};

TEST_F(BindRunnerAsync, RunsTheEntriesOnWorkersAndWaitsForThem) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        // Plain fields: the done flag must publish what the action wrote.
        std::vector<int> values(5, 0);
        std::vector<std::string> threads(5);
        for (int i = 0; i < 5; ++i) {
            // The index is captured by value because the loop variable is gone by the time a
            // worker runs the action. Each action writes only its own element, so the vectors need
            // no lock.
            BindRunner::Add(Method::Property, [&, i] {
                // The pause makes the routine find unfinished work on its first step, which the
                // count above 1 below relies on.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                values[i] = i + 1;
                threads[i] = CurrentThreadName();
            });
        }
        BindRunner::Add(Method::Lua, [] { FAIL() << "not of the mask"; });

        BindRunner runner(Method::Property | Method::Tree);
        EXPECT_GT(RunToEnd(runner.BindAsync()), 1);
        EXPECT_TRUE(runner.isDone());
        EXPECT_THAT(values, testing::ElementsAre(1, 2, 3, 4, 5));
        // The thread name is recorded inside the action and proves that it ran on a background
        // worker rather than on the stepping thread.
        for (const auto& name : threads) EXPECT_THAT(name, testing::StartsWith("_background_thread_"));
        EXPECT_THAT(PendingMethods(), testing::ElementsAre(Method::Lua));
    });
}

TEST_F(BindRunnerAsync, EndsInItsFirstStepWhenNothingMatches) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        BindRunner empty(Method::Tree);
        EXPECT_EQ(RunToEnd(empty.BindAsync()), 1);
        EXPECT_TRUE(empty.isDone());

        BindRunner::Add(Method::Lua, [] {});
        BindRunner other(Method::Tree);
        EXPECT_EQ(RunToEnd(other.BindAsync()), 1);
        EXPECT_TRUE(other.isDone());
        // The Lua entry is outside the mask, so the runner finishes without waiting for it or
        // removing it.
        EXPECT_EQ(BindRunner::bindes().size(), 1u);
    });
}

TEST_F(BindRunnerAsync, AnActionThatThrowsOnAWorkerIsLoggedAndLeftPending) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const support::LogCapture log;
        // Atomic because the first call happens on a worker and the second on the test's own
        // thread.
        std::atomic<int> calls = 0;
        BindRunner::Add(Method::Machine, [&] {
            if (++calls == 1) throw std::runtime_error("no machine");
        });
        BindRunner::Add(Method::Machine, [] {});

        BindRunner runner(Method::Machine);
        ASSERT_GT(RunToEnd(runner.BindAsync()), 0);
        // Unlike Bind, the asynchronous runner counts as done after a failure: nothing is thrown
        // to the stepping code, and the error goes to the log.
        EXPECT_TRUE(runner.isDone());
        // Of the two entries only the throwing one remains; a failure does not keep its neighbour
        // in the queue.
        ASSERT_EQ(BindRunner::bindes().size(), 1u);
        EXPECT_FALSE(BindRunner::bindes()[0]->isDone());
        GlobalLogger::Release();
        EXPECT_THAT(log.messages(LogType::Error), testing::Contains(testing::HasSubstr("no machine")));

        // It is still there for a later runner.
        BindRunner(Method::Machine).Bind();
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(BindRunner::bindes().empty());
    });
}

TEST_F(BindRunnerAsync, OverlappingRunnersRunASharedEntryOnce) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        std::atomic<int> calls = 0;
        std::atomic<bool> release = false;
        // The action spins until the test lets it go, so the entry is certain to be running still
        // while the other runners meet it. Each mask matches it through a different bit.
        BindRunner::Add(Method::Tree | Method::Lua, [&] {
            ++calls;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        BindRunner trees(Method::Tree);
        BindRunner scripts(Method::Lua);
        Routine first = trees.BindAsync();
        Routine second = scripts.BindAsync();
        EXPECT_TRUE(first.Step());
        // The second runner may not start the entry again, but it must not report itself finished
        // either, so its routine keeps waiting.
        EXPECT_TRUE(second.Step());
        // An immediate runner leaves it to the one that holds it.
        BindRunner(Method::Tree).Bind();
        // Set only after the immediate Bind has returned. If that call waited for the held entry,
        // this line would never be reached and the test would hang.
        release = true;
        // The second routine is driven to its end while the first gets no steps, so its finish may
        // not depend on the other runner being stepped.
        RunToEnd(second);
        RunToEnd(first);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(trees.isDone() && scripts.isDone());
        EXPECT_TRUE(BindRunner::bindes().empty());
    });
}

TEST_F(BindRunnerAsync, ScriptsQueueAndBind) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        RegisterAssetTypes();
        const std::shared_ptr<LuaState> state = LuaState::Create();
        try {
            // Lua counts from 1, so bindes[1] is the first pending entry. After the Lua runner has
            // bound its own function, the Tree function moves into that place and is left in the
            // queue for the C++ part below.
            state->Run(R"(
                local BindRunner = host.keln.BindRunner
                local M = host.keln.BindMethod
                local ran = {}
                BindRunner.Add(M.Tree, function() ran[#ran + 1] = "tree" end)
                BindRunner.Add(M.Lua, function() ran[#ran + 1] = "lua" end)
                assert(#BindRunner.bindes == 2)
                local runner = BindRunner(M.Lua)
                runner:Bind()
                assert(runner.isDone and #ran == 1 and ran[1] == "lua")
                assert(BindRunner.bindes[1].method == M.Tree)
                BindRunner.treeBind = function() end
                assert(BindRunner.treeBind ~= nil)
                local policy = host.keln.AssetLogPolicy
                host.keln.AssetLoadLog.policy = policy.PrintSceneTransfer
                assert(not host.keln.AssetLoadLog.IsSupport(policy.PrintSceneTransfer))
                assert(host.keln.AssetLoadLog.LOG_OUTPUT == 3)
            )",
                       "=test");
        } catch (const LuaError& error) {
            // A failed assert in the script arrives as a LuaError; catching it puts the script's
            // message into the test result.
            FAIL() << error.what();
        }
        // A script's action on a worker fails cleanly: the interpreter refuses other threads.
        BindRunner runner(Method::Tree);
        RunToEnd(runner.BindAsync());
        EXPECT_TRUE(runner.isDone());
        // The refused action counts as failed, so it stays pending while the runner still ends.
        EXPECT_EQ(BindRunner::bindes().size(), 1u);
    });
}

}  // namespace
}  // namespace keln
