#pragma once

#include "framework/assets/bridge/native_form.h"

namespace keln {

/// Plays the host bridge where it is missing: answers the common commands at once, inside the call, by writing its
/// result keys into the form itself and routing it as the reply. Main thread only.
class NativeImpl_Editor final : public INativeInterface {
public:
    void CallMethod(Json form) override;
    /// To the engine's own log.
    void Log(std::string_view message, Ref<Object> context, LogType type) override;
    bool IsValidate() override { return true; }
    /// Knows "getBuildConfig" only; any other query is an `ArgumentError` "cmd is not support invoke".
    Value InvokeMethod(Json arg) override;
    int32_t GetNetStatus() override { return 3; }

    /// Throws "debugConfigHttp is None, Please assign it in GameStart" without a configuration address.
    static void requestStart(Json o);
    static void requestLogin(Json o);
    static void requestCharge(Json o);
    static void requestLoginTypes(Json o);
    static void requestPermission(Json o);
    static void dialog(Json o);
    /// Answers as "recvLogout", then sends "startLogin" without a guid.
    static void logout(Json o);
    /// Phases 0 to 3 under the form's guid, the first at once and the others one second of unscaled time apart.
    static Routine test_multi_form(Json o);
};

}  // namespace keln
