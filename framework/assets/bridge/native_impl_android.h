#pragma once

#include <optional>
#include <string>

#include "framework/assets/bridge/native_form.h"
#include "platform/android/android.h"

namespace keln {

/// The framework's binding to the Android host: static methods of the host's bridge class, the Android package +
/// ".bridge.BridgeManager". A call from a thread other than the main one attaches it for the length of the call.
/// Errors of the host are logged and come to nothing, except those of "log". Any thread.
class NativeImpl_Android final : public INativeInterface {
public:
    /// Worked out once per process from `NativeManager::AndroidPackage`.
    static const std::string& bridgeName();
    /// The bridge class, looked up on first use and kept. Throws when the host has none.
    static const AndroidClass& mainThreadBridge();

    void CallMethod(Json form) override;
    /// Lines of the types Error, Assert and Exception reach the host's log and not the engine's: they are handed to
    /// error capture's listeners too. An error of the host's "log" reaches the caller after that.
    void Log(std::string_view message, Ref<Object> context, LogType type) override;
    /// Asks the host's class loader once per object, and keeps the answer.
    bool IsValidate() override;
    Value InvokeMethod(Json arg) override;
    int32_t GetNetStatus() override;

private:
    std::optional<bool> _valid;
};

/// Attaches a thread other than the main one to the host for one call, and detaches it after when it attached it.
class AndroidThread {
public:
    AndroidThread();
    ~AndroidThread();
    AndroidThread(const AndroidThread&) = delete;
    AndroidThread& operator=(const AndroidThread&) = delete;

private:
    bool _attached = false;
};

}  // namespace keln
