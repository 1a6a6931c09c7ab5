#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/assets/bridge/native_form.h"

namespace keln {

class NativeImpl_Editor;

/// Carries commands to the Android host application and routes its answers back: to the waiting form by "guid", or
/// to the reply handler of the command's "method". Where the host bridge is missing, forms go to the simulator.
///
/// Replies may arrive inside `Send`, and a reply's callback may delete forms or clear the handlers; the routing holds
/// what it dispatches to. Main thread only.
namespace NativeManager {

inline constexpr std::string_view CALL_REBOOT = "reboot";
inline constexpr std::string_view CALL_ALERT = "alert";
inline constexpr std::string_view CALL_TOAST = "toast";

/// Null until `Start`, and counted as not valid until then.
std::shared_ptr<INativeInterface> native();
NativeImpl_Editor& fake();
/// The Android package, from which the Android binding derives its bridge class; set by start-up.
std::string& AndroidPackage();
/// The configuration page that the simulator names in its start reply.
std::string& debugConfigHttp();
/// The start reply as script code stores it, and the configuration page as start-up stores it.
Json& sdkInfo();
Json& configInfo();
/// The id the next form takes; the first is 1, and the counter never goes back.
int32_t uniqueId();
std::shared_ptr<NativeHandler> handler(std::string_view method);

void Start();

/// Gives the form the next id, records a reply-expecting form with its method's handler, and sends it.
void Send(std::shared_ptr<NativeForm> form);
std::shared_ptr<NativeForm_Lua> Send(const LuaTable& tb);
std::shared_ptr<NativeForm_Lua> Send(const LuaTable& tb, const LuaFunction& callBack);
/// Forgets the waiting form of the table's "guid" and "method".
void DeleteForm(const LuaTable& tb);
/// Routes one reply; one that no handler or form waits for is dropped silently.
void OnReply(Json o);

/// The first handler registered for a command stays.
void AddHandler(std::string command, const LuaFunction& func);
void AddHandler(std::string command, Delegate<void(Json)> call);
/// Removes every handler, waiting forms included.
void ClearHandler();

/// To the host when it is valid, else to the simulator.
void CallOrSimulate(Json o);
/// To the host only when it is valid.
void Call(Json o);

void Reboot();
void Alert(std::string_view content);
void Alert(std::string_view title, std::string_view content);
void Toast(std::string_view content);
/// Only to the host, valid or not.
void Log(std::string_view message, Ref<Object> context, LogType type);

/// The host's bits when it is valid, else the simulator's 3.
int32_t GetNetStatus();
/// False while the network is closed; else bit value 1 (network) or 2 (wifi).
bool network();
bool wifi();
void CloseNetwork();
void OpenNetwork();

/// From `sdkInfo`: "brand", "mode", "versionCode", "installDir", "downloadPolicy".
std::string channel();
std::string buildType();
int32_t appVersion();
std::string appInstallDir();
AppDownloadPolicy downLoadPolicy();

/// Sets a field of the script module "AppCenter" to the node as a table; nothing without that module.
void SetAppProperty(std::string_view propertyName, const Json& info);

}  // namespace NativeManager
}  // namespace keln
