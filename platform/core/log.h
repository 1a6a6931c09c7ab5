#pragma once

#include <exception>
#include <string_view>

#include "platform/core/delegate.h"

namespace platform {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view ToString(LogType type);

/// The platform log. Any thread may write; a line goes to the console and then to every listener, on that thread.
/// `context` is the object that a line is about.
namespace Log {

/// The texts are good for the length of the call.
using Listener = Delegate<void(std::string_view message, std::string_view stack, LogType type)>;

void Info(std::string_view message, Ref<Object> context = {});
void Warning(std::string_view message, Ref<Object> context = {});
/// These two carry the caller's stack.
void Error(std::string_view message, Ref<Object> context = {});
void Assert(std::string_view message, Ref<Object> context = {});
/// Carries the stack of the throw.
void Exception(const std::exception& exception, Ref<Object> context = {});
/// For a line that arose elsewhere and brings its own stack, or none.
void Write(LogType type, std::string_view message, std::string_view stack, Ref<Object> context = {});

/// Adding one that is already there moves it to the end. What a listener logs or throws reaches the console only.
void AddListener(const Listener& listener);
/// A call that is under way on another thread may still finish.
void RemoveListener(const Listener& listener);

/// A log above this one that holds its lines back for a while (the framework's queue) names how to print them. Before
/// the main thread prints an error, an assert or an exception, the held lines are printed first, so that a fault is
/// never seen without what was logged before it, even when the process stops right after. Empty by default.
void SetHeldLines(const Action& release);

/// Runs `action`. An exception is logged and goes no further; the result is false then.
template <class Function>
bool Guard(Ref<Object> context, Function&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& exception) {
        Exception(exception, context);
        return false;
    }
}

}  // namespace Log
}  // namespace platform
