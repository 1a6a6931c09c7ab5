/*
 * Reaches the Android host by calling one bridge class, with forms passed as JSON text.
 * `CallMethod`, `InvokeMethod`, `GetNetStatus` and `Log` each create an `AndroidThread` first, so
 * that a worker thread is attached before the class is looked up and called. The class name is
 * built from `NativeManager::AndroidPackage` and then kept for the process, so the package must be
 * set before the first use.
 */
#include "framework/assets/bridge/native_impl_android.h"

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/diagnostics/exception_handler.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/android/android.h"

namespace keln {
namespace {

Value ValueOf(const AndroidValue& result) {
    return std::visit(
        [](const auto& value) -> Value {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else {
                return platform::ToValue(value);
            }
        },
        result);
}

}  // namespace

const std::string& NativeImpl_Android::bridgeName() {
    // The package "a.b" and the package "a.b." both give "a.b.bridge.BridgeManager".
    static const std::string android_package = [] {
        std::string package = NativeManager::AndroidPackage();
        if (!package.ends_with('.')) package += '.';
        return package + "bridge.BridgeManager";
    }();
    return android_package;
}

const AndroidClass& NativeImpl_Android::mainThreadBridge() {
    // Should the constructor throw, the static stays uninitialised and the next call looks the
    // class up again.
    static const AndroidClass s_main(bridgeName());
    return s_main;
}

AndroidThread::AndroidThread() {
    if (!ThreadSystem::isMainThread()) _attached = Android::host()->AttachThread();
}

AndroidThread::~AndroidThread() {
    if (!_attached) return;
    // An exception that left a destructor would end the process, so a failed detach is only
    // logged.
    try {
        Android::host()->DetachThread();
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
    }
}

bool NativeImpl_Android::IsValidate() {
    if (!_valid) {
        try {
            Android::host()->FindClass(bridgeName());
            _valid = true;
        } catch (const std::exception& e) {
            GlobalLogger::Error(e);
            _valid = false;
        }
    }
    return *_valid;
}

void NativeImpl_Android::CallMethod(Json form) {
    try {
        const AndroidThread attached;
        mainThreadBridge().Call("engineCall", {form.ToString()});
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
    }
}

Value NativeImpl_Android::InvokeMethod(Json arg) {
    try {
        const AndroidThread attached;
        // The result is converted while the thread is still attached: `attached` is destroyed
        // after the return value is built.
        return ValueOf(mainThreadBridge().Call("engineInvoke", {arg.ToString()}));
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
        return {};
    }
}

int32_t NativeImpl_Android::GetNetStatus() {
    try {
        const AndroidThread attached;
        const AndroidValue status = mainThreadBridge().Call("netStatus");
        // A result of another type counts as 0: no network and no wifi.
        if (const auto* bits = std::get_if<int32_t>(&status)) return *bits;
        return 0;
    } catch (const std::exception& e) {
        GlobalLogger::Error(e);
        return 0;
    }
}

void NativeImpl_Android::Log(std::string_view message, Ref<Object> context, LogType type) {
    std::string text(message);
    if (context) text += "[" + context->ToString() + "]";
    std::exception_ptr failure;
    try {
        const AndroidThread attached;
        mainThreadBridge().Call("log", {text, static_cast<int32_t>(type)});
    } catch (const std::exception&) {
        // Held back so that an Error line still reaches the listeners below when the host's "log"
        // fails.
        failure = std::current_exception();
    }
    if (type == LogType::Error || type == LogType::Assert || type == LogType::Exception) {
        ExceptionHandler_Dll::InvokeLog(text, {}, type);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace keln
