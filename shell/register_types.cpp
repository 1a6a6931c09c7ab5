#include "shell/register_types.h"

#include "framework/entity/register_types.h"
#include "framework/ui/register_types.h"
#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "platform/scene/engine.h"
#include "shell/account/account_login_ui.h"
#include "shell/android/android_player_native.h"
#include "shell/cache/bundle_integrity.h"
#include "shell/errors/client_error_log.h"

namespace keln {
namespace {

void RegisterCacheTypes(Module& module) {
    using namespace BundleIntegrity;
    RegisterStatic(module, "keln.BundleIntegrity")
        .StaticProperty("started", &started)
        .StaticMethod("Begin", &Begin)
        .StaticMethod("IsHex32", &IsHex32)
        .StaticMethod("Scan", &Scan);
}

void RegisterErrorTypes(Module& module) {
    using Report = ClientErrorLog::Report;
    RegisterClass<Report>(module, "keln.ClientErrorLog.Report")
        .Constructor<>()
        .Field("event_id", &Report::event_id)
        .Field("session_id", &Report::session_id)
        .Field("fingerprint", &Report::fingerprint)
        .Field("type", &Report::type)
        .Field("message", &Report::message)
        .Field("stack", &Report::stack)
        .Field("logs", &Report::logs)
        .Field("platform", &Report::platform)
        .Field("client_version", &Report::client_version)
        .Field("res_version", &Report::res_version)
        .Field("device_model", &Report::device_model)
        .Field("os", &Report::os)
        .Field("account_id", &Report::account_id)
        .Field("role_id", &Report::role_id)
        .Field("scene", &Report::scene)
        .Field("last_milestone", &Report::last_milestone)
        .Field("memory_mb", &Report::memory_mb)
        .Field("count", &Report::count)
        .Field("uptime", &Report::uptime);
    using Startup = ClientErrorLog::Startup;
    RegisterClass<Startup>(module, "keln.ClientErrorLog.Startup")
        .Constructor<>()
        .Field("session_id", &Startup::session_id)
        .Field("milestone", &Startup::milestone)
        .Field("client_version", &Startup::client_version)
        .Field("platform", &Startup::platform);
    RegisterClass<ClientErrorLog, Behaviour>(module, "keln.ClientErrorLog")
        .StaticField("MaxGroups", &ClientErrorLog::MaxGroups)
        .StaticField("MaxFiles", &ClientErrorLog::MaxFiles)
        .StaticField("MaxBytes", &ClientErrorLog::MaxBytes)
        .StaticProperty("endpoint", &ClientErrorLog::endpoint)
        .StaticProperty("session", &ClientErrorLog::session)
        .StaticProperty("instance", &ClientErrorLog::instance)
        .StaticMethod("Boot", &ClientErrorLog::Boot)
        .StaticMethod("Capture", [](const std::string& message, const std::string& stack,
                                    LogType type) { ClientErrorLog::Capture(message, stack, type); })
        .StaticMethod("Clean", [](const std::string& text, int max) { return ClientErrorLog::Clean(text, max); })
        .StaticMethod("Milestone", &ClientErrorLog::Milestone)
        .StaticMethod("Configure", &ClientErrorLog::Configure)
        .StaticMethod("ResourceVersion", &ClientErrorLog::ResourceVersion)
        .StaticMethod("Identity", &ClientErrorLog::Identity)
        .StaticMethod("Reports", &ClientErrorLog::Reports);
}

}  // namespace

void RegisterShellTypes() {
    if (Module::Find("shell")) return;
    RegisterUiTypes();
    RegisterEntityTypes();
    Module& module = Module::Create("shell");
    RegisterCacheTypes(module);
    RegisterErrorTypes(module);
    RegisterShellAccountTypes(module);
    RegisterShellArtTypes(module);
    RegisterShellAndroidTypes(module);
    RegisterShellStartTypes(module);
    RegisterShellCharacterTypes(module);
    RegisterShellDesktopTypes(module);
    RegisterShellSupportTypes(module);
    // The configuration page names where error reports go.
    AndroidPlayerNative::errorLogConfigure() = &ClientErrorLog::Configure;
    // The services that need nothing from the game start before its first scene loads: error reporting first, so that
    // it sees the errors of all the others.
    Engine::Hook(Engine::StartHook::BeforeFirstScene).AddListener(&ClientErrorLog::Boot);
    Engine::Hook(Engine::StartHook::BeforeFirstScene).AddListener(&BundleIntegrity::Begin);
    Engine::Hook(Engine::StartHook::BeforeFirstScene).AddListener(&shell::AccountLoginUI::InitDataPatchFile);
}

}  // namespace keln
