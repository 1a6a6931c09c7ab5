#include "shell/android/android_player_native.h"

#include "framework/assets/bridge/native_manager.h"
#include "platform/android/android.h"
#include "platform/device/device.h"
#include "platform/device/reachability.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "shell/android/config_page.h"

namespace keln {
namespace {

AndroidValue CallBridge(std::string_view method, std::initializer_list<AndroidValue> arguments) {
    return AndroidClass(std::string(AndroidPlayerNative::kBridgeClass)).Call(method, arguments);
}

/// The answers that need no host: a fixed reply on the form itself, or none. False for a command that is not one.
bool AnswerFixed(const std::string& method, Json& form) {
    if (method == "requestLoginTypes") {
        form.Set("LoginTypes", "Account");
    } else if (method == "requestPermission") {
        form.Set("result", true);
    } else if (method != "requestEnterGame" && method != "requestCreateRole" && method != "requestLevelUp" &&
               method != "postEvent") {
        return false;
    }
    NativeManager::OnReply(form);
    return true;
}

}  // namespace

AndroidPlayerNative::ErrorLogConfigure& AndroidPlayerNative::errorLogConfigure() {
    static ErrorLogConfigure configure;
    return configure;
}

Ref<Behaviour>& AndroidPlayerNative::host() {
    static Ref<Behaviour> behaviour;
    return behaviour;
}

void AndroidPlayerNative::Install(Ref<SceneObject> root) {
    CallBridge("configure", {root->name()});
    host() = root->GetComponent<Behaviour>();
    NativeFactory::customeFactory() = [] { return std::shared_ptr<INativeInterface>(new AndroidPlayerNative()); };
}

void AndroidPlayerNative::Warn(std::string_view message) {
    CallBridge("log", {std::string(message), static_cast<int32_t>(LogType::Warning)});
}

void AndroidPlayerNative::CallMethod(Json form) {
    const std::string method = form["method"].AsText();
    if (AnswerFixed(method, form)) return;
    if (method == "reboot") {
        Engine::RequestQuit();
    } else if (method == "toast") {
        CallBridge("toast", {form["content"].AsText()});
    } else if (method == "dialog" || method == "alert") {
        CallBridge("dialog", {form.ToString(), method == "dialog"});
    } else if (method == "logout") {
        form.Set("method", "recvLogout");
        NativeManager::OnReply(form);
        NativeManager::OnReply(Json::Object({{"method", "startLogin"}}));
    } else if (method == "requestStart") {
        AnswerStart(std::move(form));
    } else {
        Warn("Platform command unavailable without publisher SDK: " + method);
        form.Set("code", -1);
        form.Set("result", false);
        form.Set("error", "unsupported_platform_command");
        NativeManager::OnReply(form);
    }
}

void AndroidPlayerNative::AnswerStart(Json form) {
    form.Set("netStatus", AndroidPlayerNative().GetNetStatus());
    form.Set("brand", "alpha");
    form.Set("mode", "debug");
    form.Set("deviceId", Device::uniqueId());
    form.Set("runtime", "android");
    form.Set("lang", "zh_cn");
    form.Set("versionName", Device::applicationVersion());
    form.Set("versionCode", Android::host()->versionCode());
    form.Set("downloadPolicy", static_cast<int32_t>(AppDownloadPolicy::Engine));
    form.Set("installDir", Device::persistentPath() + "/download/");
    const Ref<Behaviour> runner = host();
    if (!runner) {
        form.Set("configURL", ConfigPage::Fallback(ConfigPage::LastEntry(NativeManager::debugConfigHttp())));
        NativeManager::OnReply(form);
        return;
    }
    // The page may take seconds, and the caller may reuse its form meanwhile: the lookup answers on a copy of its own.
    runner->StartRoutine(ConfigPage::LookUp(form.Clone()));
}

void AndroidPlayerNative::Log(std::string_view message, Ref<Object>, LogType type) {
    CallBridge("log", {std::string(message), static_cast<int32_t>(type)});
}

Value AndroidPlayerNative::InvokeMethod(Json form) {
    const std::string method = form["method"].AsText();
    if (method == "networkStatus" || method == "netStatus") return Value(GetNetStatus());
    Warn("Unsupported platform query: " + method);
    return {};
}

int32_t AndroidPlayerNative::GetNetStatus() {
    switch (Device::reachability()) {
        case Reachability::None:
            return 0;
        case Reachability::CarrierData:
            return 1;
        case Reachability::LocalNetwork:
            return 3;
    }
    return 0;
}

}  // namespace keln
