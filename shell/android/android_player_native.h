#pragma once

#include <string>
#include <string_view>

#include "framework/assets/bridge/native_form.h"
#include "platform/core/delegate.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// The platform bridge on Android, answered inside the client: the start reply of "requestStart" with the
/// configuration-page lookup, fixed replies to the account commands, toasts, dialogs and log lines forwarded to the
/// host's bridge class, and an error reply for every other command. Instances hold nothing and are interchangeable.
///
/// Replies reach `NativeManager::OnReply` inside `CallMethod`, on the request's own form, except the start reply once
/// `Install` has run: that one comes when the lookup routine on `host` ends. Failures of the host reach the caller of
/// `CallMethod`, and no reply is sent then. Main thread only.
class AndroidPlayerNative final : public INativeInterface {
public:
    static constexpr std::string_view kBridgeClass = "com.wexo.zu.bridge.BridgeManager";
    /// The preferences written by the lookup: the account service's base address and the page that answered.
    static constexpr std::string_view kAccountUrlKey = "ZuAccountURL";
    static constexpr std::string_view kConfigUrlKey = "ZuConfigURL";
    static constexpr double kPageTimeoutSeconds = 6;

    /// Where the accepted page's "ErrorLogURL" goes, with an empty resource version: the client error log's
    /// `Configure`. What it throws is ignored.
    using ErrorLogConfigure = Delegate<void(std::string url, std::string resourceVersion)>;
    static ErrorLogConfigure& errorLogConfigure();

    /// The behaviour that runs the lookup routine; dead until `Install`.
    static Ref<Behaviour>& host();

    /// Once, before any bridge call: names `root` to the host as the receiver of its messages, keeps `root`'s first
    /// behaviour as `host` and makes `NativeFactory` give this implementation from then on.
    static void Install(Ref<SceneObject> root);

    void CallMethod(Json form) override;
    /// Passes the line to the host's "log"; `context` is ignored.
    void Log(std::string_view message, Ref<Object> context, LogType type) override;
    /// Always true: the simulator is never used.
    bool IsValidate() override { return true; }
    /// Answers "networkStatus" and "netStatus"; any other query is a warning and gives null.
    Value InvokeMethod(Json form) override;
    /// 0 without a network, 1 on carrier data, 3 on a local network.
    int32_t GetNetStatus() override;

    /// A warning on the host's log.
    static void Warn(std::string_view message);

private:
    static void AnswerStart(Json form);
};

}  // namespace keln
