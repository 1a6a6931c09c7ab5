/*
 * Checks what the logger and the clock snapshot keep to when several threads use them at once.
 * Workers put lines into the GlobalLogger queue, which Release empties on the main thread while
 * LogCapture records what comes out. In the last test a reader polls SystemTime while the main
 * thread moves the driven clock and takes new snapshots.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <atomic>
#include <barrier>
#include <map>
#include <thread>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/runtime/system_time.h"
#include "platform/device/clock.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

TEST(GlobalLogger, LinesOfManyThreadsComeOutWholeAndInTheOrderOfEachThread) {
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    const support::LogCapture log;
    // Four workers and the main thread make five parties, so no line is queued before the main
    // thread is ready to drain.
    std::barrier start(kThreads + 1);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            start.arrive_and_wait();
            for (int line = 0; line < kLines; ++line) {
                const std::string text = fmt::format("t{} n{}", thread, line);
                if (line % 50 == 0) {
                    GlobalLogger::Error(text);
                } else {
                    GlobalLogger::Log(text);
                }
            }
        });
    }
    // The main thread drains while the others log.
    start.arrive_and_wait();
    for (int pass = 0; pass < 50; ++pass) GlobalLogger::Release();
    for (std::thread& thread : threads) thread.join();
    // Lines queued after the last pass are still waiting; with the workers joined, this brings out
    // the rest.
    GlobalLogger::Release();

    std::map<int, int> next;
    int errors = 0;
    for (const auto& line : log.lines()) {
        int thread = -1, number = -1;
        ASSERT_EQ(std::sscanf(line.message.c_str(), "[GlobalLog]t%d n%d\r\n", &thread, &number), 2) << line.message;
        // A new key starts at 0 and counts up, so a lost, repeated or swapped line breaks the
        // match.
        EXPECT_EQ(number, next[thread]++);
        const std::string head = fmt::format("[GlobalLog]t{} n{}\r\n", thread, number);
        if (line.type == LogType::Error) {
            ++errors;
            EXPECT_EQ(line.message, head + line.stack);
            EXPECT_THAT(line.stack, testing::HasSubstr("() (at :0)\n"));
        } else {
            EXPECT_EQ(line.message, head);
        }
    }
    EXPECT_EQ(errors, kThreads * kLines / 50);
    for (int thread = 0; thread < kThreads; ++thread) EXPECT_EQ(next[thread], kLines);
}

TEST(GlobalLogger, AFaultOfAnotherThreadLeavesTheQueueToTheMainThread) {
    GlobalLogger::Release();
    const support::LogCapture log;
    GlobalLogger::Log("waits for the main thread");
    std::thread([] { Log::Error("on a worker"); }).join();
    // The worker's error comes out at once and does not drag the queued line along with it.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].message, "on a worker");
    GlobalLogger::Release();
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].message, "[GlobalLog]waits for the main thread\r\n");
}

TEST(SystemTime, OtherThreadsReadTheLastSnapshot) {
    Clock::Drive(1'000);
    // The count belongs to the process and may not be 0 here, so the end is compared with this
    // value.
    const int32_t first = SystemTime::GetFrame();
    std::atomic<bool> done = false;
    std::thread reader([&] {
        int32_t seen = 0;
        while (!done) {
            const int32_t frame = SystemTime::GetFrame();
            EXPECT_GE(frame, seen);
            seen = frame;
            EXPECT_GE(SystemTime::GetTime(), 0);
        }
    });
    for (int frame = 0; frame < 2000; ++frame) {
        Clock::Advance(0.01);
        SystemTime::Update();
    }
    done = true;
    reader.join();
    EXPECT_EQ(SystemTime::GetFrame(), first + 2000);
}

}  // namespace
}  // namespace keln
