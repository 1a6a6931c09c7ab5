#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/managed_thread_pool.h"
#include "framework/runtime/tasks/synchronization_context.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/error.h"
#include "platform/core/thread.h"
#include "platform/scene/engine.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/relaunch.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

/// Waits in real time for the workers; a broken build fails here instead of hanging.
void WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the workers did not finish";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void WaitForIdle() {
    WaitUntil([] { return ThreadSystem::countTask() == 0; });
}

class ThreadSystemTest : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        ThreadSystem::Setup();
    }
};

TEST_F(ThreadSystemTest, HandsTasksToTheWorkersInTurnStartingWithTheSecond) {
    // The turn is the process's: this is its first.
    support::InOwnProcess([&] {
        ASSERT_TRUE(ThreadSystem::isRunning());
        EXPECT_TRUE(ThreadSystem::isMainThread());
        EXPECT_EQ(CurrentThreadName(), "main");
        std::mutex mutex;
        std::vector<std::string> names(8);
        std::atomic<int> onMain = 0;
        for (int task = 0; task < 8; ++task) {
            ThreadSystem::Run(
                [&](int index) {
                    const std::lock_guard lock(mutex);
                    names[index] = CurrentThreadName();
                    if (ThreadSystem::isMainThread()) ++onMain;
                },
                task);
        }
        WaitForIdle();
        EXPECT_THAT(names,
                    testing::ElementsAre("_background_thread_1__", "_background_thread_2__", "_background_thread_3__",
                                         "_background_thread_4__", "_background_thread_5__", "_background_thread_6__",
                                         "_background_thread_0__", "_background_thread_1__"));
        EXPECT_EQ(onMain, 0);
    });
}

TEST_F(ThreadSystemTest, AThrowingActionIsLoggedWithItsThreadAndTheWorkerGoesOn) {
    // Which worker takes a task is the process's turn: this is its first.
    support::InOwnProcess([&] {
        const support::LogCapture log;
        std::atomic<bool> nextRan = false;
        // Seven tasks apart, both land on the same worker.
        ThreadSystem::Run([] { throw std::runtime_error("no disk"); });
        for (int other = 0; other < 6; ++other) ThreadSystem::Run([] {});
        ThreadSystem::Run([&] { nextRan = true; });
        WaitForIdle();
        EXPECT_TRUE(nextRan);
        GlobalLogger::Release();
        const auto errors = log.messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], testing::StartsWith("[GlobalLog]thread:_background_thread_1__ error\r\nno disk"));
    });
}

TEST_F(ThreadSystemTest, SkipsTheActionOfAHostDestroyedMeanwhile) {
    // Every worker waits, so the host's task cannot run before the host is gone.
    std::latch hold(1);
    for (int worker = 0; worker < ThreadSystem::THREAD_COUNT; ++worker) ThreadSystem::RunClean([&] { hold.wait(); });
    const Ref<SceneObject> host = SceneObject::Create("host");
    std::atomic<int> ran = 0;
    // The pool is the process's: what is out of it when the test begins.
    const int32_t out = ThreadSystem::Runner::pool().countActive();
    ThreadSystem::Run(host, [&] { ++ran; });
    ThreadSystem::Run(
        host, [&](int add) { ran += add; }, 10);
    DestroyImmediate(host);
    // A host that is already gone is no host.
    ThreadSystem::Run(host, [&] { ran += 100; });
    hold.count_down();
    WaitForIdle();
    EXPECT_EQ(ran, 100);
    // Each pooled runner went back to its pool.
    WaitUntil([&] { return ThreadSystem::Runner::pool().countActive() == out; });
}

TEST_F(ThreadSystemTest, ReportsTheWorkersAndFallsBackOnceTheyAreGone) {
    // The workers are set up once for the process and do not come back.
    support::InOwnProcess([&] {
        const std::string status = ThreadSystem::GetRunningStatus();
        EXPECT_THAT(status, testing::StartsWith("total : "));
        for (int id = 0; id < 7; ++id) EXPECT_THAT(status, testing::HasSubstr(fmt::format("thread [{}], ", id)));
        EXPECT_EQ(std::count(status.begin(), status.end(), '\n'), 8);

        DestroyImmediate(ThreadSystem::pool());
        EXPECT_FALSE(ThreadSystem::isRunning());
        EXPECT_EQ(ThreadSystem::GetRunningStatus(), "null pool");
        std::atomic<bool> ran = false;
        ThreadSystem::Run([&] { ran = !CurrentThreadName().starts_with("_background"); });
        WaitForIdle();
        EXPECT_TRUE(ran);
    });
}

TEST_F(ThreadSystemTest, HandInsFromOtherThreadsGoOnWhileTheWorkersComponentIsDestroyedAndFreed) {
    // The workers are set up once for the process and do not come back.
    support::InOwnProcess([&] {
        constexpr int kEach = 4'000;
        // Shared with the tasks: those that the workers had not begun are dropped with them.
        const auto ran = std::make_shared<std::atomic<int>>(0);
        std::atomic<int> handedIn = 0;
        std::vector<std::thread> senders;
        for (int sender = 0; sender < 3; ++sender) {
            senders.emplace_back([&] {
                for (int task = 0; task < kEach; ++task) {
                    ThreadSystem::Run([ran] { ++*ran; });
                    ++handedIn;
                }
            });
        }
        WaitUntil([&] { return handedIn > 100; });
        DestroyImmediate(ThreadSystem::pool());
        // The frames reclaim the component's memory while the hand-ins go on.
        support::RunFrames(3);
        for (std::thread& sender : senders) sender.join();
        EXPECT_EQ(ThreadSystem::GetRunningStatus(), "null pool");

        // The platform's pool begins its tasks in order, so once this one has run, so have the others handed to it.
        const auto last = std::make_shared<std::atomic<bool>>(false);
        ThreadSystem::Run([last] { *last = true; });
        WaitUntil([&] { return last->load(); });
        EXPECT_GT(*ran, 0);
    });
}

TEST_F(ThreadSystemTest, ActionsHandedBackFromWorkersRunOnTheMainThreadInOrder) {
    std::mutex mutex;
    std::vector<int> handedBack;
    std::vector<int> ran;
    for (int task = 0; task < 20; ++task) {
        ThreadSystem::Run(
            [&](int index) {
                const std::lock_guard lock(mutex);
                handedBack.push_back(index);
                CoroutineTask::BackMainThread([&, index] {
                    EXPECT_TRUE(ThreadSystem::isMainThread());
                    ran.push_back(index);
                });
            },
            task);
    }
    WaitForIdle();
    CoroutineTask::Update();
    EXPECT_EQ(ran, handedBack);
    EXPECT_EQ(ran.size(), 20u);
}

/// Tasks that each log a line, hand an action back and hand in the next, so that every worker is busy with them
/// until the process ends.
std::atomic<int64_t>& Steps() {
    // Never freed: the workers may step once more while the exit handlers run.
    static auto& steps = *new std::atomic<int64_t>(0);
    return steps;
}

void Busy(int lane) {
    ++Steps();
    GlobalLogger::Log(fmt::format("lane {} step {}", lane, Steps().load()));
    CoroutineTask::BackMainThread([] {});
    ThreadSystem::Run([lane] { Busy(lane); });
}

/// What the test below runs again in a process of its own: the workers are busy when the process quits, either by
/// the engine's shutdown, which destroys their component while hand-ins go on, and then the exit handlers, or by the
/// exit handlers alone.
[[noreturn]] void QuitWhileTheWorkersRun(std::string_view how) {
    support::StartDrivenPlatform();
    ThreadSystem::Setup();
    for (int lane = 0; lane < 2 * ThreadSystem::THREAD_COUNT; ++lane) ThreadSystem::Run([lane] { Busy(lane); });
    // A thread of the game's own hands work in until the very end; nobody joins it.
    std::thread([] {
        for (;;) ThreadSystem::Run([] { ++Steps(); });
    }).detach();
    // The lines stay queued: the queue goes at exit while the workers still log into it.
    while (Steps() < 2'000) {
        support::RunFrames(1);
        CoroutineTask::Update();
    }
    if (how == "shutdown") Engine::Shutdown();
    std::exit(0);
}

TEST(ThreadSystem, TheProcessQuitsCleanlyWhileTheWorkersLogAndHandTasksOn) {
    if (const char* how = std::getenv("KELN_QUIT_HOW")) QuitWhileTheWorkersRun(how);
    for (const std::string how : {"shutdown", "exit"}) {
        const int status = support::RunChild("ThreadSystem.TheProcessQuitsCleanlyWhileTheWorkersLogAndHandTasksOn",
                                             "KELN_QUIT_HOW=" + how);
        ASSERT_TRUE(WIFEXITED(status)) << how << ": " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << how;
    }
}

TEST(ThreadSystem, SingleThreadTasksKeepTheCountBalanced) {
    int ran = 0;
    ThreadSystem::single_thread_task(
        ThreadSystem::RunnerOf<int>::NewInstance([&](int add) { ran += add; }, nullptr, 3));
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(ThreadSystem::countTask(), 0);
    using TwoArguments = ThreadSystem::RunnerOf<int, std::string>;
    EXPECT_THAT(TwoArguments::NewInstance({}, nullptr, 4, "four")->ToString(), testing::EndsWith(">(4, four)"));
}

TEST(ManagedThreadTaskQueue, WorkersShareOneQueue) {
    // Its runners count themselves out of the process's tasks, which only the thread system counts in.
    support::InOwnProcess([&] {
        support::StartDrivenPlatform();
        const Ref<ManagedThreadTaskQueue> queue =
            SceneObjectUtils::longLiveObject()->AddComponent<ManagedThreadTaskQueue>();
        EXPECT_EQ(queue->Work(3), 3);
        std::atomic<int> ran = 0;
        for (int task = 0; task < 50; ++task) {
            queue->AddTask(ThreadSystem::Runner::NewInstance([&] { ++ran; }, nullptr));
        }
        WaitUntil([&] { return ran == 50 && queue->countTasks() == 0; });
        EXPECT_THAT(queue->GetStatus(), testing::StartsWith("total : 0 \r\nthread [0], "));
        DestroyImmediate(queue);
    });
}

}  // namespace
}  // namespace keln

namespace keln {
namespace {

TEST_F(ThreadSystemTest, TheContextsRunPostsOnTheMainThreadAndOffIt) {
    const auto main = ThreadSystem::MainThreadContext();
    const auto background = ThreadSystem::Background();
    ASSERT_TRUE(main && background);
    std::atomic<bool> offMain = false;
    std::atomic<bool> backOnMain = false;
    std::atomic<bool> refused = false;
    background->Post(Action([&] {
        offMain = !ThreadSystem::isMainThread();
        try {
            main->Send(Action([] {}));
        } catch (const InvalidOperationError&) {
            refused = true;
        }
        main->Post(Action([&] { backOnMain = ThreadSystem::isMainThread(); }));
    }));
    WaitUntil([&] { return refused.load(); });
    WaitUntil([&] {
        CoroutineTask::Update();
        return backOnMain.load();
    });
    EXPECT_TRUE(offMain);
    bool sentHere = false;
    main->Send(Action([&] { sentHere = true; }));
    EXPECT_TRUE(sentHere);
}

}  // namespace
}  // namespace keln
