#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/script/lua_function.h"

namespace keln {

/// Captures the errors, failed assertions and exceptions that the platform logs on any thread, and writes them, in
/// batches on the main thread, to one log file per local hour under the runtime folder's "error" folder and to the
/// script module "error_center". An entry seen `maxSameCount` times is not recorded again. The start-up code derives
/// the component that its first scene holds; its settings belong to the main thread.
///
/// Script callbacks run on the main thread only: an entry captured on another thread reaches `hotfixCallback` in the
/// next task pass, and takes its scene text when it is flushed.
class ExceptionHandler_Dll : public Behaviour {
public:
    enum LogStorage : int32_t { File = 1, Lua = 2 };

    /// One captured entry. `type` is 2 for an error, 3 for an assertion, 4 for an exception.
    struct Slot {
        std::string message;
        std::string stackTrace;
        std::string scene;
        int64_t time = 0;
        int32_t type = 0;
        /// Taken on another thread: the scene is asked for when it is flushed.
        bool sceneLater = false;
    };

    using GetSceneInfoCallback = Delegate<std::string()>;
    using HotfixExceptionCallback = Delegate<void(std::string condition, std::string trackBack, LogType type)>;
    using LogCallback = Log::Listener;

    /// Flags; 0 turns capture off.
    int32_t logStorage = File;
    int32_t maxSameCount = 100;
    /// An entry whose message holds one of these is dropped.
    std::vector<std::string> ignores;

    /// Listeners of every log line, whatever its source, on the thread that logged it. Any thread. Adding one again
    /// moves it to the end, so that it runs once per line.
    class LogCallbacks {
    public:
        void AddListener(const LogCallback& listener);
        /// Once this returns the listener is not called again, and no call of it is under way on another thread, so
        /// that what it points to may go.
        void RemoveListener(const LogCallback& listener);

    private:
        friend class ExceptionHandler_Dll;
        struct Entry {
            LogCallback listener;
            /// Calls under way, on any thread; guarded by `mutex_`.
            int32_t calls = 0;
            bool removed = false;
        };
        /// The engine's log reaches `InvokeLog` while at least one component is connected.
        void LinkEngineLog();
        void UnlinkEngineLog();

        std::mutex mutex_;
        std::condition_variable finished_;
        std::vector<std::shared_ptr<Entry>> listeners_;
        int32_t engineLinks_ = 0;
    };

    static LogCallbacks& logCallback();
    /// Any thread: passes one line to the listeners.
    static void InvokeLog(std::string_view content, std::string_view stack, LogType type);

    static GetSceneInfoCallback sceneInfoRetriever();
    static void setSceneInfoRetriever(GetSceneInfoCallback callback);
    static HotfixExceptionCallback hotfixCallback();
    static void setHotfixCallback(HotfixExceptionCallback callback);

    /// Writes and pushes what is queued. Main thread.
    void Flush();
    /// What waits for the next flush.
    size_t queued() const;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleLog(std::string_view condition, std::string_view trackBack, LogType type);
    Routine DelayFlush();
    LuaFunction PushFunction();
    void AppendRecord(const Slot& slot);

    mutable std::recursive_mutex _lock;
    std::deque<Slot> _queue;
    std::unordered_map<std::string, int32_t> _history;
    LuaFunction _push_to_lua;
    bool _delay = false;
    bool _connected = false;
};

}  // namespace keln
