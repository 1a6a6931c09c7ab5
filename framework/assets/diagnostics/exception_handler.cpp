/*
 * Collects error-level log lines from the threads that log them and, on the main thread, turns
 * them into file text and script records. A line travels from the engine log through InvokeLog to
 * the listeners; HandleLog, the component's own listener, filters it and either hands it to the
 * hotfix callback or queues it. DelayFlush runs Flush one frame after a main-thread entry, so a
 * burst becomes one batch. OnWake connects a component and OnDestroy disconnects it. Callbacks and
 * text buffers are shared by all components, while the queue and the repeat counts belong to one.
 */
#include "framework/assets/diagnostics/exception_handler.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/assets/lang/lang_host.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/system_time.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/error.h"
#include "platform/core/scope_exit.h"
#include "platform/script/lua_state.h"
#include "platform/script/lua_table.h"

namespace keln {
namespace {

// The mutex guards the two callbacks only. The two strings are touched without it, which holds
// because Flush and AppendRecord run on the main thread.
struct Shared {
    std::mutex mutex;
    ExceptionHandler_Dll::GetSceneInfoCallback sceneInfo;
    ExceptionHandler_Dll::HotfixExceptionCallback hotfix;
    /// Reused by every flush.
    std::string builder;
    std::string content;
};

Shared& S() {
    static Shared shared;
    return shared;
}

int32_t SlotType(LogType type) {
    switch (type) {
        case LogType::Error:
            return 2;
        case LogType::Assert:
            return 3;
        default:
            return 4;
    }
}

// The retriever is copied out under the mutex and called after its release, so it may replace
// itself without deadlocking.
std::string SceneText() {
    const ExceptionHandler_Dll::GetSceneInfoCallback retriever = ExceptionHandler_Dll::sceneInfoRetriever();
    return retriever ? retriever() : std::string("<no scene info>");
}

/// The listener entries whose calls this thread is inside, innermost last.
std::vector<const void*>& CallsOnThisThread() {
    thread_local std::vector<const void*> calls;
    return calls;
}

void AppendToHourFile(std::string_view text) {
    const std::string folder = FileTools::persistentRuntimePath() + "/error/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The hour is that of the flush, not of the entries: one captured at 13:59:59 and flushed at
    // 14:00:00 lands in the file ending in "14.log".
    const std::string path =
        fmt::format("{0}{1}.log", folder, SystemTime::FromStamp(SystemTime::timeStamp()).Format("yyyy_MM_dd HH"));
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.flush();
    if (!file) throw IoError(fmt::format("cannot append to {0}", path));
}

}  // namespace

void ExceptionHandler_Dll::LogCallbacks::AddListener(const LogCallback& listener) {
    const std::lock_guard lock(mutex_);
    const auto found = std::ranges::find(listeners_, listener, [](const auto& entry) { return entry->listener; });
    std::shared_ptr<Entry> entry;
    if (found == listeners_.end()) {
        entry = std::make_shared<Entry>(Entry{.listener = listener});
    } else {
        // A listener added again keeps its Entry object, so calls already under way stay counted
        // and a later RemoveListener still waits for them.
        entry = *found;
        listeners_.erase(found);
    }
    listeners_.push_back(std::move(entry));
}

void ExceptionHandler_Dll::LogCallbacks::RemoveListener(const LogCallback& listener) {
    std::unique_lock lock(mutex_);
    const auto found = std::ranges::find(listeners_, listener, [](const auto& entry) { return entry->listener; });
    if (found == listeners_.end()) return;
    const std::shared_ptr<Entry> entry = *found;
    listeners_.erase(found);
    // A thread in InvokeLog may hold this entry in its copied list; it reads the flag under the
    // same mutex before it calls, so it skips the entry.
    entry->removed = true;
    // A listener may remove itself: its own calls on this thread are not waited for.
    const auto own = static_cast<int32_t>(std::ranges::count(CallsOnThisThread(), entry.get()));
    // The wait releases the mutex, which the finishing calls need to lower the count. With one
    // call on this thread and one on a worker, calls is 2 and own is 1, so it returns when the
    // worker's call ends.
    finished_.wait(lock, [&] { return entry->calls == own; });
}

void ExceptionHandler_Dll::LogCallbacks::LinkEngineLog() {
    const std::lock_guard lock(mutex_);
    // With two components connected the count is 2, yet InvokeLog is registered once; only the
    // step back from 1 to 0 unregisters it.
    if (engineLinks_++ == 0) Log::AddListener(&ExceptionHandler_Dll::InvokeLog);
}

void ExceptionHandler_Dll::LogCallbacks::UnlinkEngineLog() {
    const std::lock_guard lock(mutex_);
    if (--engineLinks_ == 0) Log::RemoveListener(&ExceptionHandler_Dll::InvokeLog);
}

ExceptionHandler_Dll::LogCallbacks& ExceptionHandler_Dll::logCallback() {
    static LogCallbacks callbacks;
    return callbacks;
}

void ExceptionHandler_Dll::InvokeLog(std::string_view content, std::string_view stack, LogType type) {
    // A copy, so that a listener may add or remove listeners, and none runs under the lock. Each call is counted, so
    // that a removal waits for it; one removed since the copy is skipped.
    LogCallbacks& callbacks = logCallback();
    std::vector<std::shared_ptr<LogCallbacks::Entry>> entries;
    {
        const std::lock_guard lock(callbacks.mutex_);
        if (callbacks.listeners_.empty()) return;
        entries = callbacks.listeners_;
    }
    for (const std::shared_ptr<LogCallbacks::Entry>& entry : entries) {
        {
            const std::lock_guard lock(callbacks.mutex_);
            if (entry->removed) continue;
            ++entry->calls;
        }
        CallsOnThisThread().push_back(entry.get());
        // Runs even when the listener throws; without it the count would stay raised and
        // RemoveListener would wait for ever.
        const ScopeExit done([&] {
            CallsOnThisThread().pop_back();
            {
                const std::lock_guard lock(callbacks.mutex_);
                --entry->calls;
            }
            callbacks.finished_.notify_all();
        });
        entry->listener(content, stack, type);
    }
}

ExceptionHandler_Dll::GetSceneInfoCallback ExceptionHandler_Dll::sceneInfoRetriever() {
    const std::lock_guard lock(S().mutex);
    return S().sceneInfo;
}

void ExceptionHandler_Dll::setSceneInfoRetriever(GetSceneInfoCallback callback) {
    const std::lock_guard lock(S().mutex);
    S().sceneInfo = std::move(callback);
}

ExceptionHandler_Dll::HotfixExceptionCallback ExceptionHandler_Dll::hotfixCallback() {
    const std::lock_guard lock(S().mutex);
    return S().hotfix;
}

void ExceptionHandler_Dll::setHotfixCallback(HotfixExceptionCallback callback) {
    const std::lock_guard lock(S().mutex);
    S().hotfix = std::move(callback);
}

void ExceptionHandler_Dll::OnWake() {
    // Capture is decided here: with logStorage at 0 the component does not connect, and _connected
    // keeps a second wake from being counted twice.
    if (logStorage == 0 || _connected) return;
    _connected = true;
    logCallback().LinkEngineLog();
    logCallback().AddListener({this, &ExceptionHandler_Dll::HandleLog});
}

void ExceptionHandler_Dll::OnDestroy() {
    if (!_connected) return;
    _connected = false;
    // Waits for a worker that is logging into this component, which goes once this returns.
    logCallback().RemoveListener({this, &ExceptionHandler_Dll::HandleLog});
    logCallback().UnlinkEngineLog();
}

void ExceptionHandler_Dll::OnDisable() {
    // The pending flush is cancelled with the routines, so that an enable can schedule one again.
    StopAllRoutines();
    _delay = false;
    Flush();
}

size_t ExceptionHandler_Dll::queued() const {
    const std::lock_guard lock(_lock);
    return _queue.size();
}

void ExceptionHandler_Dll::HandleLog(std::string_view condition, std::string_view trackBack, LogType type) {
    if (condition.empty()) return;
    if (type != LogType::Error && type != LogType::Assert && type != LogType::Exception) return;
    // This is a substring match, so an empty string among the ignores would drop every entry.
    for (const std::string& ignore : ignores) {
        if (condition.find(ignore) != std::string_view::npos) return;
    }
    const bool onMain = ThreadSystem::isMainThread();
    // With a hotfix callback set, the entry goes to it alone and is neither queued nor written.
    if (const HotfixExceptionCallback hotfix = hotfixCallback()) {
        if (onMain) {
            hotfix(std::string(condition), std::string(trackBack), type);
        } else {
            // The views belong to the caller and may be gone by the next task pass, so the closure
            // owns copies.
            CoroutineTask::BackMainThread([hotfix, condition = std::string(condition),
                                           trackBack = std::string(trackBack),
                                           type] { hotfix(condition, trackBack, type); });
        }
        return;
    }
    {
        const std::lock_guard lock(_lock);
        _queue.push_back(Slot{.message = std::string(condition),
                              .stackTrace = std::string(trackBack),
                              .scene = onMain ? SceneText() : std::string(),
                              .time = SystemTime::timeStamp(),
                              .type = SlotType(type),
                              .sceneLater = !onMain});
    }
    if (onMain && !_delay && isActiveAndEnabled()) {
        _delay = true;
        StartRoutine(DelayFlush());
    }
}

Routine ExceptionHandler_Dll::DelayFlush() {
    co_yield Wait::Frame();
    // Cleared before the flush, so that an error logged during it can schedule the next one.
    _delay = false;
    Flush();
}

LuaFunction ExceptionHandler_Dll::PushFunction() {
    const std::shared_ptr<LuaState> state = LangHost::current().luaState();
    if (!state) return {};
    // A function of a closed or replaced state is looked up again.
    if (_push_to_lua && _push_to_lua.state() == state) return _push_to_lua;
    // Dropped before the lookup, so that a state without "error_center" yields an empty function
    // rather than one from the old state. A miss is looked up again at the next flush.
    _push_to_lua = {};
    if (const LuaTable center = LangHost::current().TryGet("error_center")) {
        _push_to_lua = center.GetFunction("push_log");
    }
    return _push_to_lua;
}

void ExceptionHandler_Dll::AppendRecord(const Slot& slot) {
    std::string& builder = S().builder;
    fmt::format_to(std::back_inserter(builder),
                   "[time]: {0}\n[type]: {1}\n[message]: {2}\n[scene]: {3}\n[stack trace]: {4}\n{5}\n",
                   SystemTime::FromStamp(slot.time).ToString(), slot.type, slot.message, slot.scene, slot.stackTrace,
                   std::string(37, '-'));
}

void ExceptionHandler_Dll::Flush() {
    // The queue is taken whole, and the lock is not held while scripts run or files are written: a worker that logs
    // meanwhile must not wait for them, nor a script that destroys this component for the worker.
    std::deque<Slot> taken;
    {
        const std::lock_guard lock(_lock);
        taken.swap(_queue);
    }
    if (taken.empty()) return;
    Shared& shared = S();
    shared.builder.clear();
    const LuaFunction push = (logStorage & Lua) ? PushFunction() : LuaFunction();
    std::vector<Slot> toPush;
    while (!taken.empty()) {
        Slot slot = std::move(taken.front());
        taken.pop_front();
        if (slot.sceneLater) slot.scene = SceneText();
        std::string& content = shared.content;
        content.clear();
        // The text doubles as the key of the repeat count. It leaves out time and type, so the
        // same failure at another moment counts as a repeat, while another scene text makes a new
        // key.
        fmt::format_to(std::back_inserter(content), "[message]: {0}\n[scene]: {1}\n[stack trace]: {2}\n", slot.message,
                       slot.scene, slot.stackTrace);
        // With maxSameCount at 100, the 100th entry compares 100 > 100 and is recorded; the 101st
        // is skipped.
        if (++_history[content] > maxSameCount) continue;
        if (logStorage & File) AppendRecord(slot);
        if (push) toPush.push_back(std::move(slot));
    }
    if (!shared.builder.empty()) {
        // Written before push_log is called, so that an error in the script cannot cost the file
        // its records.
        AppendToHourFile(shared.builder);
        shared.builder.clear();
    }
    if (!toPush.empty()) {
        LuaState& state = *push.state();
        std::vector<Value> records;
        records.reserve(toPush.size());
        for (const Slot& slot : toPush) {
            LuaTable record = state.NewTable();
            record.Set("message", slot.message);
            record.Set("type", slot.type);
            record.Set("scene", slot.scene);
            record.Set("stackTrace", slot.stackTrace);
            record.Set("time", slot.time);
            records.push_back(ToValue(record));
        }
        // The chunk packs its arguments into one list: three records come back as a table of
        // three, and push_log is called once per flush.
        const Value list = state.Load("return {...}", "chunk").Invoke(records);
        push.Call(LuaTable::From(list));
    }
}

}  // namespace keln
