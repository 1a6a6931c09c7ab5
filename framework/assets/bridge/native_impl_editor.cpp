/*
 * Simulates the host's side of the bridge. `CallMethod` picks a handler by the form's "method";
 * the handler adds result keys to the same object and passes it to `NativeManager::OnReply`, so
 * the "guid" already in the form leads the answer back to its sender. Most answers run before
 * `CallMethod` returns, so a sender must be ready for its reply before it sends. `requestStart`
 * needs `NativeManager::debugConfigHttp` to be set beforehand.
 */
#include "framework/assets/bridge/native_impl_editor.h"

#include <fmt/format.h>

#include "framework/assets/bridge/native_manager.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/device/device.h"

namespace keln {
namespace {

// The largest `int32_t`, so no version code of that type compares higher.
constexpr int32_t kVersionCode = 2147483647;
constexpr std::string_view kVersionName = "1.0.35";

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

void NativeImpl_Editor::CallMethod(Json o) {
    // Copied out, because `o` is moved into the chosen handler.
    const std::string method = o["method"].AsText();
    if (method == "requestStart") return requestStart(std::move(o));
    if (method == "requestLogin") return requestLogin(std::move(o));
    if (method == "requestCharge") return requestCharge(std::move(o));
    if (method == "requestLoginTypes") return requestLoginTypes(std::move(o));
    if (method == "requestPermission") return requestPermission(std::move(o));
    if (method == "dialog") return dialog(std::move(o));
    if (method == "logout") return logout(std::move(o));
    if (method == "multi_form") {
        CoroutineTask::StartCoroutine(test_multi_form(std::move(o)));
        return;
    }
    // A command without a simulation is logged and echoed unchanged, so a form waiting for a reply
    // still gets one.
    GlobalLogger::Log(fmt::format("native method call:\r\n{0}", o.ToIndentedString()));
    NativeManager::OnReply(std::move(o));
}

void NativeImpl_Editor::Log(std::string_view message, Ref<Object> context, LogType type) {
    platform::Log::Write(type, message, {}, context);
}

Value NativeImpl_Editor::InvokeMethod(Json arg) {
    if (arg["method"].AsText() != "getBuildConfig") throw ArgumentError("cmd is not support invoke");
    return Value(Json::Object({{"versionCode", kVersionCode},
                               {"versionName", kVersionName},
                               {"buildType", "debug"},
                               {"channel", "alpha"}})
                     .ToString());
}

void NativeImpl_Editor::requestStart(Json o) {
    const std::string& config = NativeManager::debugConfigHttp();
    if (config.empty()) throw InvalidOperationError("debugConfigHttp is None, Please assign it in GameStart");
    // 3 is 1 + 2: network reachable and on wifi, the same as `GetNetStatus` here.
    o.Set("netStatus", 3);
    o.Set("brand", "alpha");
    o.Set("mode", "debug");
    o.Set("deviceId", Device::uniqueId());
    o.Set("configURL", config);
    o.Set("runtime", "editor");
    o.Set("lang", "zh_cn");
    o.Set("versionCode", kVersionCode);
    o.Set("versionName", kVersionName);
    o.Set("downloadPolicy", 0);
    o.Set("installDir", Device::persistentPath() + "/download/");
    NativeManager::OnReply(std::move(o));
}

void NativeImpl_Editor::requestLogin(Json o) {
    o.Set("code", "testCode_" + o["account"].AsText());
    o.Set("entrance", "auto");
    NativeManager::OnReply(std::move(o));
}

void NativeImpl_Editor::requestCharge(Json o) {
    o.Set("code", 1);
    NativeManager::OnReply(std::move(o));
}

void NativeImpl_Editor::requestLoginTypes(Json o) {
    std::string kept;
    const std::string types = o["LoginTypes"].AsText();
    if (!types.empty()) {
        bool first = true;
        for (const std::string_view entry : Split(types, ',')) {
            // Only an exact match is left out: "a,Weixin,b" becomes "a,b". `first` is cleared by
            // kept entries alone, so "Weixin,a" becomes "a" with no leading comma.
            if (entry == "Weixin") continue;
            if (!first) kept += ',';
            kept += entry;
            first = false;
        }
    }
    o.Set("LoginTypes", kept);
    NativeManager::OnReply(std::move(o));
}

void NativeImpl_Editor::requestPermission(Json o) {
    o.Set("result", true);
    NativeManager::OnReply(std::move(o));
}

void NativeImpl_Editor::dialog(Json o) {
    o.Set("result", true);
    NativeManager::OnReply(std::move(o));
}

void NativeImpl_Editor::logout(Json o) {
    // Replies are routed by "method", so the renamed object goes to the handler of "recvLogout"
    // and not to that of "logout".
    o.Set("method", "recvLogout");
    NativeManager::OnReply(std::move(o));
    NativeManager::OnReply(Json::Object({{"method", "startLogin"}}));
}

// The form is taken by value so that the coroutine's frame owns it across the waits; a reference
// could dangle after the first `co_await`.
Routine NativeImpl_Editor::test_multi_form(Json o) {
    for (int32_t phase = 0; phase < 4; ++phase) {
        o.Set("phase", phase);
        // Not moved, because the next phase writes into `o` again.
        NativeManager::OnReply(o);
        co_await CoroutineTask::Delay(1);
    }
}

}  // namespace keln
