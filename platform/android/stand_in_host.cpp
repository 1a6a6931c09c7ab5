#include "platform/android/stand_in_host.h"

#include <fmt/core.h>

#include <optional>

#include "native/tarnvek.h"
#include "platform/core/log.h"
#include "platform/core/safe_path.h"
#include "platform/core/scope_exit.h"
#include "platform/core/thread.h"
#include "platform/device/device.h"
#include "platform/device/reachability.h"
#include "platform/json/json.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

constexpr std::string_view kBridgeClass = "com.wexo.zu.bridge.BridgeManager";
constexpr std::string_view kReaderClass = "com.wexo.zu.ResourceReader";
constexpr std::string_view kContainerMagic = "ZURSC001";
constexpr std::string_view kChannel = "alpha";
constexpr std::string_view kBuildType = "debug";

thread_local bool threadAttached = false;

bool IsAttached() { return threadAttached || IsMainThread(); }

void RequireAttached() {
    if (!IsAttached()) throw AndroidError("This thread is not attached to the Android host");
}

/// A call, to be matched against the methods that a class declares.
struct StaticCall {
    std::string_view method;
    std::span<const AndroidValue> arguments;

    template <class... Parameters>
    bool Is(std::string_view name) const {
        [[maybe_unused]] size_t next = 0;
        return method == name && arguments.size() == sizeof...(Parameters) &&
               (std::holds_alternative<Parameters>(arguments[next++]) && ...);
    }
    const std::string& firstText() const { return std::get<std::string>(arguments[0]); }
};

Json ParseForm(std::string_view text) {
    Json form = Json::TryParse(text);
    if (!form.isObject()) throw AndroidError("A bridge form must be a JSON object");
    return form;
}

/// Bit 1: the network can be reached. Bit 2: through wifi.
int32_t NetStatus() {
    const Reachability link = Device::reachability();
    if (link == Reachability::None) return 0;
    return link == Reachability::CarrierData ? 1 : 3;
}

std::optional<Bytes> TakeBytes(int32_t status, const CppBuffer& buffer) {
    if (status != CppStatus::kOk) return std::nullopt;
    const ScopeExit release([&] { cpp_free_memory(buffer.ptr); });
    return Bytes(buffer.ptr, buffer.ptr + buffer.size);
}

/// Null for an entry that is missing or is no container, which its first bytes tell.
AndroidValue ReadProtectedAsset(const std::string& entry) {
    const char* assets = Device::packedPath().c_str();
    if (!*assets || !IsSafeRelativePath(entry)) return {};

    CppBuffer buffer{};
    const PageInfo start{0, kContainerMagic.size(), {}, 0};
    const auto magic = TakeBytes(cpp_read_asset_block(assets, entry.c_str(), start, &buffer), buffer);
    if (!magic || AsText(*magic) != kContainerMagic) return {};

    auto whole = TakeBytes(cpp_read_asset(assets, entry.c_str(), 0, &buffer), buffer);
    if (!whole) throw AndroidError(fmt::format("The packed file {} cannot be read", entry));
    return std::move(*whole);
}

}  // namespace

StandInHost::StandInHost() : StandInHost(Settings()) {}

StandInHost::StandInHost(Settings settings) : settings_(std::move(settings)) {
    if (!settings_.console) settings_.console = [](std::string_view line) { fmt::print(stderr, "[host] {}\n", line); };
}

void StandInHost::FindClass(std::string_view className) {
    RequireAttached();
    if (className != kBridgeClass && className != kReaderClass) {
        throw AndroidError(fmt::format("The host has no class {}", className));
    }
}

AndroidValue StandInHost::CallStatic(std::string_view className, std::string_view method,
                                     std::span<const AndroidValue> arguments) {
    FindClass(className);
    const StaticCall call{method, arguments};
    const auto noSuchMethod = [&] {
        return AndroidError(fmt::format("{} has no method {} that takes these arguments", className, method));
    };
    if (className == kReaderClass) {
        if (!call.Is<std::string>("readProtectedAsset")) throw noSuchMethod();
        return ReadProtectedAsset(call.firstText());
    }

    if (call.Is<>("netStatus")) return NetStatus();
    if (call.Is<std::string>("engineInvoke")) return AnswerQuery(ParseForm(call.firstText()));
    if (call.Is<std::string>("engineCall")) {
        RunCommand(ParseForm(call.firstText()));
    } else if (call.Is<std::string>("configure")) {
        Configure(call.firstText());
    } else if (call.Is<std::string, int32_t>("log")) {
        WriteLog(call.firstText(), std::get<int32_t>(arguments[1]));
    } else if (call.Is<std::string>("toast")) {
        ShowToast(call.firstText());
    } else if (call.Is<std::string, bool>("dialog")) {
        ShowDialog(ParseForm(call.firstText()), std::get<bool>(arguments[1]));
    } else {
        throw noSuchMethod();
    }
    return {};
}

int32_t StandInHost::versionCode() {
    RequireAttached();
    return settings_.versionCode;
}

bool StandInHost::AttachThread() {
    if (IsAttached()) return false;
    threadAttached = true;
    return true;
}

void StandInHost::DetachThread() { threadAttached = false; }

void StandInHost::Configure(std::string receiver) {
    const std::lock_guard lock(mutex_);
    settings_.receiver = std::move(receiver);
}

void StandInHost::WriteLog(std::string_view message, int32_t level) const {
    settings_.console(fmt::format("{}: {}", ToString(static_cast<LogType>(level)), message));
}

void StandInHost::ShowToast(std::string_view content) const { settings_.console(fmt::format("Toast: {}", content)); }

/// There is nobody to ask, so every dialog is confirmed.
void StandInHost::ShowDialog(Json form, bool isQuestion) {
    settings_.console(
        fmt::format("{}: {}: {}", isQuestion ? "Dialog" : "Alert", form["title"].AsText(), form["content"].AsText()));
    form.Set("result", true);
    Reply(form);
}

void StandInHost::RunCommand(Json form) {
    const std::string command = form["method"].AsText();
    if (command == "requestStart") {
        AnswerStart(form);
    } else if (command == "reboot") {
        Android::Post(&Engine::RequestQuit);
    } else if (command == "toast") {
        ShowToast(form["content"].AsText());
    } else if (command == "dialog" || command == "alert") {
        ShowDialog(form, command == "dialog");
    } else {
        // A refusal is still a reply, so that no form waits for ever.
        form.Set("code", -1);
        form.Set("result", false);
        form.Set("error", "unsupported_platform_command");
        Reply(form);
    }
}

void StandInHost::AnswerStart(Json form) {
    const Json facts = Json::Object({{"netStatus", NetStatus()},
                                     {"brand", kChannel},
                                     {"mode", kBuildType},
                                     {"deviceId", Device::uniqueId()},
                                     {"runtime", "android"},
                                     {"lang", "zh_cn"},
                                     {"versionName", Device::applicationVersion()},
                                     {"versionCode", settings_.versionCode},
                                     {"downloadPolicy", 0},
                                     {"installDir", Device::persistentPath() + "/download/"},
                                     {"configURL", settings_.configUrl}});
    for (const auto& [key, value] : facts.members()) form.Set(key, value);
    Reply(form);
}

AndroidValue StandInHost::AnswerQuery(const Json& query) const {
    const std::string name = query["method"].AsText();
    if (name == "netStatus" || name == "networkStatus") return NetStatus();
    if (name == "getBuildConfig") return BuildFacts().ToString();
    throw AndroidError(fmt::format("The host does not know the query \"{}\"", name));
}

Json StandInHost::BuildFacts() const {
    return Json::Object({{"versionCode", settings_.versionCode},
                         {"versionName", Device::applicationVersion()},
                         {"buildType", kBuildType},
                         {"channel", kChannel}});
}

void StandInHost::Reply(const Json& form) {
    const std::lock_guard lock(mutex_);
    Android::PostMessage(settings_.receiver, "Call", form.ToString());
}

}  // namespace platform
