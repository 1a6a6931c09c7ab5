/*
 * Checks that errors and log lines carry the right message and the call stack of the code at
 * fault, and that one log listener can't spoil another. Small functions throw or log through a
 * template, an operator, a lambda and a coroutine, because each has its own kind of name to be
 * made readable in a stack.
 */
#include "platform/core/error.h"

#include <gmock/gmock.h>

#include "platform/core/routine.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

template <class T>
struct Crate {
    // The attribute keeps the compiler from inlining or cloning the function, so that it has a
    // frame of its own in the stack. The message holds a percent sign and braces, which would come
    // out changed if it were ever used as a format.
    template <class U>
    [[gnu::noipa]] std::string Open(U) const {
        throw OutOfRangeError("100% {broken}");
    }
    [[gnu::noipa]] bool operator<(const Crate&) const { return Open(1.5).empty(); }
};

Routine Unpack() {
    const auto compare = []() __attribute__((noipa)) { return !(Crate<int>() < Crate<int>()); };
    // The co_yield makes this function a coroutine; the comparison throws before it is reached,
    // during the first Step.
    if (compare()) co_yield Wait::Frame();
}

[[gnu::noipa]] int Complain() {
    Log::Error("bad");
    // Returning a value after the log call keeps that call from becoming a tail call, which would
    // take this function off the stack.
    return 1;
}

TEST(Error, CarriesItsMessageAndTheNamesOfTheFunctionsThatThrew) {
    try {
        Unpack().Step();
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "100% {broken}");
        std::vector<std::string> functions = error.stack().Functions();
        // Frames further out belong to the routine's caller and the test runner, so just the
        // innermost four are compared.
        functions.resize(4);
        EXPECT_THAT(functions, ElementsAre("platform::Crate::Open", "platform::Crate::operator<",
                                           "platform::Unpack::{lambda#1}::operator()", "platform::Unpack"));
    }
}

TEST(Log, ErrorsCarryTheCallersStackAndExceptionsTheThrowers) {
    const support::LogCapture log;
    Log::Warning("careful");
    Complain();
    // Guard swallows the exception, logs it with the stack of the throw and returns false.
    EXPECT_FALSE(Log::Guard(nullptr, [] { Crate<int>().Open(1); }));

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].stack, "");
    EXPECT_THAT(lines[1].stack, StartsWith("platform::Complain\n"));
    EXPECT_THAT(lines[2].stack, StartsWith("platform::Crate::Open\n"));
    EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("100% {broken}"));
}

TEST(Log, AListenerThatLogsOrThrowsDisturbsNoOther) {
    const Log::Listener unruly = [](std::string_view, std::string_view, LogType) {
        Log::Info("echo");
        throw Error("listener failed");
    };
    // Added before the capture, so that its exception comes while the capture has yet to be
    // called. The "echo" logged from inside a listener must reach no listener, which also prevents
    // endless recursion.
    Log::AddListener(unruly);
    const support::LogCapture log;
    Log::Info("one");
    Log::RemoveListener(unruly);

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].message, "one");
}

}  // namespace
}  // namespace platform
