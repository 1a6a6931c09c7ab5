/*
 * Exercises threads, the auto-reset event, the thread pool, the log and atomic files under real
 * concurrency. Many tests share plain variables or latches between threads on purpose, so that a
 * lost signal or a task too many shows up as a wrong count, a wrong order or a hang. Those that
 * shut the pool down or change its limit run in a child process, and the others stay in this one.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <latch>

#include "platform/core/atomic_file.h"
#include "platform/core/auto_reset_event.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/scope_exit.h"
#include "platform/core/thread.h"
#include "platform/core/thread_pool.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_process.h"

namespace platform {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

/// Runs `work(index)` on `count` threads at once and waits for them all.
template <class Work>
void OnThreads(int count, Work work) {
    // The vector's end stops and joins the threads. Being a local, it goes before the parameter
    // `work`, which the threads use by reference. One `work` serves all of them, so whatever it
    // touches must bear concurrent use.
    std::vector<Thread> threads;
    for (int i = 0; i < count; ++i) threads.emplace_back("test", [&work, i](std::stop_token) { work(i); });
}

// The kernel ends this file with a newline, and cuts the name to 15 bytes.
std::string NameInKernel(const std::string& who) { return std::string(AsText(ReadFile("/proc/" + who + "/comm"))); }

TEST(Thread, TheFirstThreadIsTheMainOne) {
    OnThreads(1, [](int) { EXPECT_FALSE(IsMainThread()); });
    EXPECT_TRUE(IsMainThread());
}

TEST(Thread, NameAndPriorityAreItsOwnAndLeaveTheProcessAlone) {
    const std::string processName = NameInKernel("self");
    const int niceness = getpriority(PRIO_PROCESS, getpid());
    SetCurrentThreadName("main");

    // The platform keeps the long name whole while the kernel holds its first 15 characters. Linux
    // has a niceness for each thread, so the thread's own id is asked; 19 is the highest value,
    // hence the cap.
    const auto check = [&](std::stop_token) {
        EXPECT_EQ(CurrentThreadName(), "_background_thread_3__");
        EXPECT_EQ(NameInKernel("thread-self"), "_background_thr\n");
        EXPECT_GE(getpriority(PRIO_PROCESS, gettid()), std::min(niceness + 1, 19));
    };
    Thread("_background_thread_3__", check, ThreadPriority::BelowNormal).Join();

    // The main thread was renamed above, yet the kernel's name for the process must stay what it
    // was.
    EXPECT_EQ(CurrentThreadName(), "main");
    EXPECT_EQ(NameInKernel("self"), processName);
    EXPECT_EQ(getpriority(PRIO_PROCESS, getpid()), niceness);
}

TEST(Thread, IsStoppedAndAwaitedByItsOwnerAndItsExceptionIsLogged) {
    const support::LogCapture log;
    // Nobody sets this event, so the wait can end just by a stop request, and each thread then
    // throws.
    AutoResetEvent never;
    const auto waitForStop = [&](std::stop_token stop) {
        if (!never.Wait(stop)) throw Error("stopped");
    };
    {
        Thread thread("first", waitForStop);
        // Assignment must stop and join the first thread before it takes over the second. That is
        // why its exception is already in the log on the next line.
        thread = Thread("second", waitForStop);
        EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("stopped"));
    }
    EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("stopped", "stopped"));
}

TEST(AutoResetEvent, KeepsOneSignalForOneWaiter) {
    AutoResetEvent event;
    // A timeout, a negative time and NaN all end the wait with no signal.
    for (const double seconds : {0.001, -1.0, std::nan("")}) EXPECT_FALSE(event.WaitFor(seconds));
    // Two sets in a row leave one signal, so one of the four waiters gets through and the rest
    // time out.
    event.Set();
    event.Set();
    std::atomic<int> passed = 0;
    OnThreads(4, [&](int) { passed += event.WaitFor(0.01); });
    EXPECT_EQ(passed, 1);
}

TEST(AutoResetEvent, HandsWorkBackAndForthWithoutLosingASignal) {
    AutoResetEvent turns[2];
    // Deliberately not atomic: the events alone must order the two threads' accesses. Thread 0
    // begins, so it sees the even counts and thread 1 the odd ones.
    int unguarded = 0;
    turns[0].Set();
    OnThreads(2, [&](int me) {
        for (int round = 0; round < 500; ++round) {
            // An infinite time must wait without limit instead of overflowing into a short one.
            ASSERT_TRUE(turns[me].WaitFor(HUGE_VAL));
            EXPECT_EQ(unguarded++ % 2, me);
            turns[1 - me].Set();
        }
    });
}

TEST(ThreadPool, RunsTwoTasksAtATimeAndOutlivesTheirExceptions) {
    // The pool is shut down for good, and its limit is the process's: the tests that do so have a process each.
    support::InOwnProcess(support::TestProcess::paths(), [] {
        const support::LogCapture log;
        // The first two tasks wait for each other, which can succeed only if two run at once. A
        // pool with one thread would hang here.
        std::latch bothRunning(2);
        std::latch done(102);
        for (int i = 0; i < 102; ++i) {
            ThreadPool::Run([&, i] {
                EXPECT_THAT(CurrentThreadName(), AnyOf("pool_0", "pool_1"));
                if (i < 2) bothRunning.arrive_and_wait();
                // Counted before the throw, which would skip it. The last count may therefore come
                // before an exception is logged, and it is the shutdown, which awaits the tasks,
                // that makes the log complete.
                done.count_down();
                if (i < 2) throw Error("task failed");
            });
        }
        done.wait();
        ThreadPool::Shutdown();
        EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("task failed", "task failed"));
    });
}

TEST(ThreadPool, ALoweredLimitHoldsForThreadsThatAlreadyRun) {
    support::InOwnProcess(support::TestProcess::paths(), [] {
        // Three tasks and this thread make four arrivals, so passing the latch proves that three
        // pool threads exist before the limit is lowered.
        std::latch allRunning(4);
        ThreadPool::setMaxThreads(3);
        for (int i = 0; i < 3; ++i) ThreadPool::Run([&] { allRunning.arrive_and_wait(); });
        allRunning.arrive_and_wait();

        ThreadPool::setMaxThreads(1);
        int unguarded = 0;
        std::latch done(200);
        for (int i = 0; i < 200; ++i) {
            ThreadPool::Run([&, i] {
                // Each task has to find its own index in the plain counter, which holds if tasks
                // run one by one and in the order they were queued.
                EXPECT_EQ(unguarded++, i);
                done.count_down();
            });
        }
        done.wait();
        ThreadPool::Shutdown();
    });
}

TEST(ThreadPool, ShutdownAwaitsTheRunningTaskAndDropsTheRest) {
    support::InOwnProcess(support::TestProcess::paths(), [] {
        ThreadPool::setMaxThreads(1);
        AutoResetEvent begun;
        bool finished = false;
        // With one thread, whatever this task queues has to wait behind it. It keeps queueing
        // until Run returns false, the sign that the shutdown has begun, and the queued tasks must
        // then be dropped.
        ThreadPool::Run([&] {
            begun.Set();
            while (ThreadPool::Run([] { ADD_FAILURE() << "ran after the shutdown"; })) std::this_thread::yield();
            finished = true;
        });
        // Without this wait the shutdown could come before the task had started and drop it as
        // well.
        begun.Wait();
        ThreadPool::Shutdown();
        EXPECT_TRUE(finished);
    });
}

TEST(ThreadPool, ATaskMayEndTheProcess) {
    const auto exitFromTask = [] {
        // The exit runs on a pool thread, so any cleanup at exit that waited for that thread would
        // wait for itself. The caller sleeps on an event that nobody sets, leaving the task to end
        // the process.
        ThreadPool::Run([] { std::exit(7); });
        AutoResetEvent().Wait();
    };
    EXPECT_EXIT(exitFromTask(), testing::ExitedWithCode(7), "");
}

TEST(Log, ListenersHearEveryLineOnItsOwnThreadWhileOthersComeAndGo) {
    const support::LogCapture log;
    // Each line's text is the name of the thread that logs it, so a listener called on another
    // thread would see a mismatch.
    const Log::Listener checkThread = [](std::string_view message, std::string_view, LogType) {
        EXPECT_EQ(message, CurrentThreadName());
    };
    Log::AddListener(checkThread);
    const ScopeExit remove([&] { Log::RemoveListener(checkThread); });
    OnThreads(4, [](int index) {
        SetCurrentThreadName(std::to_string(index));
        // Added and removed around each line, to change the listener list while other threads are
        // going through it. 4 threads with 25 lines each must still deliver 100.
        const Log::Listener passing = [](std::string_view, std::string_view, LogType) {};
        for (int line = 0; line < 25; ++line) {
            Log::AddListener(passing);
            Log::Error(CurrentThreadName());
            Log::RemoveListener(passing);
        }
    });
    EXPECT_EQ(log.messages(LogType::Error).size(), 100u);
}

TEST(AtomicFile, RivalWritersAndASweepNeverShowAReaderAMixedFile) {
    const support::TempFolder folder;
    // Different lengths and letters: a cut, mixed or overlong file equals neither of the two.
    const std::string contents[] = {std::string(30'000, 'a'), std::string(20'000, 'b')};
    const std::string path = folder.Write("shared", contents[0]);
    const Thread watcher("watcher", [&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            // Sweeping during the writes must spare the temporaries in use, or a writer would fail
            // to put its file in place.
            AtomicFile::SweepTemporaries(folder.path());
            const std::string seen = folder.Read("shared");
            ASSERT_TRUE(seen == contents[0] || seen == contents[1]);
        }
    });
    OnThreads(2, [&](int index) {
        for (int i = 0; i < 30; ++i) EXPECT_NO_THROW(WriteFileAtomically(path, contents[index]));
    });
    EXPECT_THAT(folder.Files(), ElementsAre("shared"));
}

}  // namespace
}  // namespace platform
