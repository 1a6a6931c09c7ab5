#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/log.h"

namespace keln {

/// The framework's one log. Any thread may log; the finished lines wait in one queue and reach the platform log only
/// when the game ticker calls `Release` on the main thread, at the end of every tick. Lines logged before the first
/// tick wait for it. Whenever the main thread prints an error, an assert or an exception to the platform log, the queue
/// is printed first, so that the lines before a fault are seen even when the process stops at it; the client prints
/// it once more after its last frame. Lines queued while the engine shuts down are not printed.
///
/// A line reads "[GlobalLog]" (left out for lines from scripts), the message and "\r\n", then the stack text of an
/// exception and "\r\n", then, for errors only, one line per frame of the place that logged:
/// "type:method() (at path:line)". The platform log's listeners get those frames as the line's stack, so reports of
/// one fault are grouped by where it was logged, not by where the queue was printed.
namespace GlobalLogger {

/// The platform log's message types. The logger itself writes Error, Warning and Log.
using LogLevel = LogType;

/// One queued line.
struct LogMessage {
    LogLevel type = LogLevel::Log;
    /// The object that the line is about; the platform log may show it.
    Ref<Object> context;
    /// The finished text.
    std::string info;
    /// What follows the message in `info`: the exception's stack text and the frames, or nothing.
    std::string stack;
};

/// Prints a line at once, bypassing the queue.
using DebugInfoCallback = Delegate<void(std::string_view message, Ref<Object> context)>;

inline constexpr std::string_view RETURN = "\r\n";
inline constexpr std::string_view HEAD = "[GlobalLog]";

/// At first one that writes the message to the platform log at once, as a Log line without prefix. Either may be
/// called at any time from any thread; an empty callback silences `DebugInfo`.
DebugInfoCallback debugInfoCb();
void setDebugInfoCb(DebugInfoCallback callback);

/// A message and a stack text that are both empty queue nothing. `isLua` marks a line that comes from script code,
/// which carries no prefix.
void Log(std::string_view args);
void Log(std::string_view args, Ref<Object> context);
void Log(bool isLua, std::string_view args);
void Warn(std::string_view args);
void Warn(std::string_view args, Ref<Object> context);
void Warn(bool islua, std::string_view args);
void Error(std::string_view args);
void Error(std::string_view args, Ref<Object> context);
void Error(bool islua, std::string_view args);
/// The exception's message, and the stack of its throw (empty for an exception that is not a `platform::Error`).
void Error(const std::exception& e);
void Error(const std::exception& e, Ref<Object> context);
void Error(bool isLua, const std::exception& e);

/// Writes every queued line to the platform log, oldest first. Main thread only: the game ticker calls it. Lines that
/// are logged while it prints wait for the next call, and an exception from the platform log leaves the lines not yet
/// printed in the queue.
void Release();

/// Hands the message at once to `debugInfoCb`, on the caller's thread; nothing when that is empty.
void DebugInfo(std::string_view msg);
void DebugInfo(std::string_view msg, Ref<Object> o);

/// Appends a tab, or `k`, `indent` times (nothing for 0 or less), for code that builds reports of many lines.
void AppendIndent(std::string& sb, int indent);
void AppendIndent(std::string& sb, int indent, std::string_view k);

}  // namespace GlobalLogger
}  // namespace keln
