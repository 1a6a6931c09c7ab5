#include "platform/core/log.h"

#include <fmt/core.h>

#include <cstdio>
#include <mutex>

#include "platform/core/error.h"
#include "platform/core/event.h"
#include "platform/core/scope_exit.h"
#include "platform/core/thread.h"

namespace platform {

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Unknown";
}

namespace Log {
namespace {

using Listeners = Event<std::string_view, std::string_view, LogType>;

struct State {
    std::mutex mutex;
    Listeners listeners;
    Action releaseHeld;
};

State& GetState() {
    // Never freed: lines are still written while the process ends.
    static auto& state = *new State;
    return state;
}

Listeners CurrentListeners() {
    const std::lock_guard lock(GetState().mutex);
    return GetState().listeners;
}

bool IsFault(LogType type) { return type != LogType::Log && type != LogType::Warning; }

/// Main thread only, and never from inside itself: the held lines come back through `Write`.
void ReleaseHeldLines() {
    thread_local bool releasing = false;
    if (releasing) return;
    Action release;
    {
        const std::lock_guard lock(GetState().mutex);
        release = GetState().releaseHeld;
    }
    if (!release) return;
    releasing = true;
    const ScopeExit leave([] { releasing = false; });
    release();
}

std::string_view WithoutLineEnds(std::string_view text) { return text.substr(0, text.find_last_not_of("\r\n") + 1); }

void Print(LogType type, std::string_view message, std::string_view stack, Ref<Object> context) {
    std::string text = type == LogType::Log ? "" : fmt::format("{}: ", ToString(type));
    text += WithoutLineEnds(message);
    if (context && IsMainThread()) text += fmt::format(" [{}]", context->ToString());
    text += '\n';
    for (stack = WithoutLineEnds(stack); !stack.empty();) {
        const std::string_view line = stack.substr(0, stack.find('\n'));
        text += fmt::format("    {}\n", line);
        stack.remove_prefix(std::min(line.size() + 1, stack.size()));
    }

    // One write, so that lines of different threads do not mix.
    std::FILE* console = type == LogType::Log ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), console);
    std::fflush(console);
}

}  // namespace

void Info(std::string_view message, Ref<Object> context) { Write(LogType::Log, message, {}, context); }

void Warning(std::string_view message, Ref<Object> context) { Write(LogType::Warning, message, {}, context); }

void Error(std::string_view message, Ref<Object> context) {
    Write(LogType::Error, message, StackTrace::Capture().ToString(), context);
}

void Assert(std::string_view message, Ref<Object> context) {
    Write(LogType::Assert, message, StackTrace::Capture().ToString(), context);
}

void Exception(const std::exception& exception, Ref<Object> context) {
    Write(LogType::Exception, exception.what(), StackOf(exception), context);
}

void Write(LogType type, std::string_view message, std::string_view stack, Ref<Object> context) {
    thread_local bool insideListener = false;
    if (IsFault(type) && !insideListener && IsMainThread()) ReleaseHeldLines();
    Print(type, message, stack, context);

    if (insideListener) return;
    insideListener = true;
    const ScopeExit leave([] { insideListener = false; });
    CurrentListeners().InvokeGuarded(message, stack, type);
}

void AddListener(const Listener& listener) {
    const std::lock_guard lock(GetState().mutex);
    GetState().listeners.AddListener(listener);
}

void RemoveListener(const Listener& listener) {
    const std::lock_guard lock(GetState().mutex);
    GetState().listeners.RemoveListener(listener);
}

void SetHeldLines(const Action& release) {
    const std::lock_guard lock(GetState().mutex);
    GetState().releaseHeld = release;
}

}  // namespace Log
}  // namespace platform
