#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/version_data.h"
#include "framework/assets/startup/aot_loader.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/core/file.h"
#include "platform/device/device.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/module.h"
#include "platform/reflect/type.h"
#include "tests/framework/runtime/net/resource_site.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_module.h"

namespace keln::startup_test {

inline std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
inline std::string Md5(std::string_view content) { return support::RunPeer({"md5sum"}, content).substr(0, 32); }
inline std::string VersionFile(int64_t version) {
    const auto bytes = VersionData{version, 0}.ToBuffer();
    return std::string(bytes.begin(), bytes.end());
}

/// One file of a catalogue's code-module sheet.
struct ModuleFile {
    std::string path;
    int64_t version;
    std::string content;
};

/// "bundle.ver" with these entries in its code-module sheet, written by the client's own writer.
inline std::string CatalogueFile(int64_t version, const std::vector<ModuleFile>& files, AssetStorge storge,
                                 const std::function<void(AssetDB&)>& more = {}) {
    auto db = std::make_shared<AssetDB>();
    if (more) more(*db);
    db->SetVersion({version, 0});
    db->versionCode = version;
    for (const ModuleFile& file : files) {
        auto record = std::make_shared<Asset_Hotfix>();
        record->file = file.path;
        record->_version = file.version;
        record->_hashCode = HashCode::Parse(Md5(file.content));
        record->_fileSize = std::ssize(file.content);
        record->_storge = storge;
        db->Add(AssetType::Hotfix, record);
    }
    const support::TempFolder scratch;
    db->Write(scratch.PathOf("bundle.ver"));
    return scratch.Read("bundle.ver");
}

inline const std::string& HotfixModule(int release) {
    static const std::string first = Text(support::TestModule("hotfix1"));
    static const std::string second = Text(support::TestModule("hotfix2"));
    return release == 1 ? first : second;
}

/// A desktop player's bridge: no host, so the simulator answers.
struct NoHost final : INativeInterface {
    void CallMethod(Json) override {}
    void Log(std::string_view, Ref<Object>, LogType) override {}
    bool IsValidate() override { return false; }
    Value InvokeMethod(Json) override { return {}; }
    int32_t GetNetStatus() override { return 3; }
};

/// The error lines logged so far, without the logger's mark and the stack.
inline std::vector<std::string> ErrorLines(const support::LogCapture& log) {
    GlobalLogger::Release();
    std::vector<std::string> lines;
    for (std::string line : log.messages(LogType::Error)) {
        if (line.starts_with("[GlobalLog]")) line.erase(0, 11);
        lines.push_back(line.substr(0, line.find("\r\n")));
    }
    return lines;
}

/// The operator's resource site for one start-up of a client over the process's folders: release 1 packed with the
/// client, and whatever the test publishes on the site. The configuration page names the site and turns hot loading on.
class StartupRoad {
public:
    static constexpr char kModule[] = "asm/hotfix/hotfix.bytes";

    StartupRoad() {
        StartClient();
        NativeManager::debugConfigHttp() = site.RootOf("ok") + "/android/res/config.json";
        Configure(true);
    }

    /// The platform, the storage roots, the workers and a bridge with no host, as a desktop client starts them.
    static void StartClient() {
        support::StartDrivenPlatform();
        FileTools::Start();
        ThreadSystem::Setup();
        NativeFactory::customeFactory() = [] {
            return std::static_pointer_cast<INativeInterface>(std::make_shared<NoHost>());
        };
    }

    void Configure(bool hotAsset) const {
        site.Put(
            "config.json",
            Json::Object({{"ResourceURL", site.RootOf("ok")}, {"HotAsset", hotAsset ? "true" : "false"}}).ToString());
    }

    /// Release 1 as the package holds it.
    static void Pack(const support::TempFolder& packed) {
        packed.Write("version.ver", VersionFile(1));
        packed.Write("bundle.ver", CatalogueFile(1, {{kModule, 1, HotfixModule(1)}}, AssetStorge::Stream));
        packed.Write(kModule, HotfixModule(1));
    }

    /// A release on the site: its version file, its catalogue and the files of its code-module sheet.
    void Publish(int64_t version, const std::vector<ModuleFile>& files) const {
        PublishCatalogue(version, files);
        for (const ModuleFile& file : files) PublishFile(file);
    }
    void PublishCatalogue(int64_t version, const std::vector<ModuleFile>& files) const {
        site.Put("version.ver", VersionFile(version));
        site.Put(VersionData{version, 0}.directory() + "/bundle.ver",
                 CatalogueFile(version, files, AssetStorge::Remote));
    }
    void PublishFile(const ModuleFile& file) const { site.Put(file.path + "." + Md5(file.content), file.content); }
    void PublishRelease2() const { Publish(2, {{kModule, 2, HotfixModule(2)}}); }

    int DownloadsOf(const ModuleFile& file) const {
        return site.CountOf("/ok/android/res/" + file.path + "." + Md5(file.content));
    }

    /// Steps the routine once a frame until it ends; false when it is still running after `frames` frames.
    static bool RunToEnd(Routine& routine, int frames = 3000) {
        int left = frames;
        return net_test::RunFramesUntil([&] { return !routine.Step() || --left <= 0; }, 0.02) && left > 0;
    }

    /// Steps the routine once a frame until the errors logged so far satisfy `seen`; false when it ends first.
    template <class Seen>
    static bool RunUntil(Routine& routine, const support::LogCapture& log, Seen seen) {
        bool ended = false;
        net_test::RunFramesUntil(
            [&] {
                if (seen(ErrorLines(log))) return true;
                ended = !routine.Step();
                return ended;
            },
            0.02);
        return !ended;
    }

    /// The version that the loaded module "hotfix" says it is; 0 when none is loaded.
    static int64_t RunningRelease() {
        Module* hotfix = HotfixDll::TryGet("hotfix");
        if (!hotfix) return 0;
        return FromValue<int32_t>(hotfix->FindType("main.GameActivity")->Call("Version", Value()));
    }

    static std::shared_ptr<AppAotLoader> Loader(std::vector<std::string> assemblies = {"hotfix"}) {
        auto loader = std::static_pointer_cast<AppAotLoader>(AotLoaderFactory::GetLoader());
        loader->setAssemblies(std::move(assemblies));
        return loader;
    }

    /// A loader for `assemblies`, started and stepped to its end; null when it did not end in time.
    static std::shared_ptr<AppAotLoader> StartToEnd(std::vector<std::string> assemblies = {"hotfix"}) {
        auto loader = Loader(std::move(assemblies));
        Routine start = loader->Start();
        return RunToEnd(start) ? loader : nullptr;
    }

    const net_test::ResourceSite site;
};

}  // namespace keln::startup_test
