#include "framework/foundation/runtime/global_logger.h"

#include <fmt/format.h>

#include <deque>
#include <iterator>
#include <mutex>

#include "framework/foundation/runtime/asset_path.h"
#include "platform/core/error.h"
#include "platform/core/scope_exit.h"
#include "platform/core/stack_trace.h"
#include "platform/device/device.h"

namespace keln::GlobalLogger {
namespace {

void PrintAtOnce(std::string_view message, Ref<Object> context) { platform::Log::Info(message, context); }

struct State {
    // Recursive, because the platform log's listeners run while `Release` holds it, and they may log.
    std::recursive_mutex lock;
    std::string builder;
    std::deque<LogMessage> queue;
    /// `Release` is printing, on the thread that holds `lock`.
    bool releasing = false;
    const std::string dataPath = Device::dataPath();

    std::mutex callbackLock;
    DebugInfoCallback debugInfoCb = &PrintAtOnce;
};

State& GetState() {
    // Never freed: lines are logged while the process ends.
    static auto& state = *[] {
        // A fault that the platform log prints at once must not overtake, or outlive, what was queued before it.
        platform::Log::SetHeldLines(&Release);
        return new State;
    }();
    return state;
}

/// One frame as "type:method() (at path:line)". A function outside any class or namespace has the type "<unknown>".
void AppendFrame(std::string& text, std::string_view function, std::string_view path, int32_t line) {
    const size_t separator = function.rfind("::");
    const std::string_view type = separator == std::string_view::npos ? "<unknown>" : function.substr(0, separator);
    const std::string_view method = separator == std::string_view::npos ? function : function.substr(separator + 2);
    fmt::format_to(std::back_inserter(text), "{0}:{1}() (at {2}:{3})\n", type, method,
                   ToAssetsPath(path, GetState().dataPath), line);
}

/// The frames of the place that logged. The logger's own frames are told by their names, not by their depth, since
/// the optimiser may fold some of them into others.
void AppendCallerFrames(std::string& text) {
    const std::vector<std::string> functions = StackTrace::Capture().Functions();
    if (functions.size() < 2) return;
    for (const std::string& function : functions) {
        // Our stack traces know no source files, so every frame has an empty path and the line 0.
        if (!function.starts_with("keln::GlobalLogger::")) AppendFrame(text, function, {}, 0);
    }
}

void Enqueue(LogLevel type, std::string_view message, bool isLua, Ref<Object> context, std::string_view stackText) {
    if (message.empty() && stackText.empty()) return;

    State& state = GetState();
    const std::lock_guard lock(state.lock);
    std::string& text = state.builder;
    text.clear();
    if (!isLua) text += HEAD;
    if (!message.empty()) text.append(message).append(RETURN);
    const size_t stackStart = text.size();
    if (!stackText.empty()) text.append(stackText).append(RETURN);
    if (type == LogLevel::Error) AppendCallerFrames(text);
    state.queue.push_back({type, context, text, text.substr(stackStart)});
}

}  // namespace

DebugInfoCallback debugInfoCb() {
    State& state = GetState();
    const std::lock_guard lock(state.callbackLock);
    return state.debugInfoCb;
}

void setDebugInfoCb(DebugInfoCallback callback) {
    State& state = GetState();
    const std::lock_guard lock(state.callbackLock);
    state.debugInfoCb = std::move(callback);
}

void Log(std::string_view args) { Enqueue(LogLevel::Log, args, false, {}, {}); }
void Log(std::string_view args, Ref<Object> context) { Enqueue(LogLevel::Log, args, false, context, {}); }
void Log(bool isLua, std::string_view args) { Enqueue(LogLevel::Log, args, isLua, {}, {}); }

void Warn(std::string_view args) { Enqueue(LogLevel::Warning, args, false, {}, {}); }
void Warn(std::string_view args, Ref<Object> context) { Enqueue(LogLevel::Warning, args, false, context, {}); }
void Warn(bool islua, std::string_view args) { Enqueue(LogLevel::Warning, args, islua, {}, {}); }

void Error(std::string_view args) { Enqueue(LogLevel::Error, args, false, {}, {}); }
void Error(std::string_view args, Ref<Object> context) { Enqueue(LogLevel::Error, args, false, context, {}); }
void Error(bool islua, std::string_view args) { Enqueue(LogLevel::Error, args, islua, {}, {}); }

void Error(const std::exception& e) { Enqueue(LogLevel::Error, e.what(), false, {}, StackOf(e)); }
void Error(const std::exception& e, Ref<Object> context) {
    Enqueue(LogLevel::Error, e.what(), false, context, StackOf(e));
}
void Error(bool isLua, const std::exception& e) { Enqueue(LogLevel::Error, e.what(), isLua, {}, StackOf(e)); }

void Release() {
    State& state = GetState();
    const std::lock_guard lock(state.lock);
    // The platform log asks for the queue before each fault line it prints, those of this queue included.
    if (state.releasing) return;
    state.releasing = true;
    const ScopeExit leave([&state] { state.releasing = false; });
    // Only the lines that were there when the drain began: a listener of the platform log may log again.
    for (size_t due = state.queue.size(); due > 0 && !state.queue.empty(); --due) {
        const LogMessage line = std::move(state.queue.front());
        state.queue.pop_front();
        platform::Log::Write(line.type, line.info, line.stack, line.context);
    }
}

void DebugInfo(std::string_view msg) { DebugInfo(msg, {}); }

void DebugInfo(std::string_view msg, Ref<Object> o) {
    if (const DebugInfoCallback callback = debugInfoCb()) callback(msg, o);
}

void AppendIndent(std::string& sb, int indent) { AppendIndent(sb, indent, "\t"); }

void AppendIndent(std::string& sb, int indent, std::string_view k) {
    for (int step = 0; step < indent; ++step) sb += k;
}

}  // namespace keln::GlobalLogger
