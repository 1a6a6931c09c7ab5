#include "shell/startup/game_starter.h"

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_load_log.h"
#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/startup/aot_loader.h"
#include "framework/assets/startup/break_step.h"
#include "framework/foundation/bindings/game_cpp_dll.h"
#include "framework/foundation/bindings/nav_dll.h"
#include "framework/foundation/math/animator_type.h"
#include "framework/foundation/math/shader_property.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/ticker/game_ticker.h"
#include "platform/device/device.h"
#include "platform/reflect/conversion.h"
#include "platform/scene/scene.h"
#include "shell/android/android_player_native.h"
#include "shell/startup/hotfix_entry.h"
#include "shell/startup/hotfix_meta.h"

namespace shell {

using namespace keln;

void GameStarter::reserve_map(AssetSheet::IdMap& a, AssetSheet::GuidMap& b, int32_t size) {
    if (size <= 0) return;
    a.reserve(static_cast<size_t>(size));
    b.reserve(static_cast<size_t>(size));
}

void GameStarter::OnWake() {
    BreakStep::policy() = args.entryLog;
    AssetLoadLog::policy() = static_cast<AssetLogPolicy>(args.assetLog);
    KeepAcrossScenes(sceneObject());
    args.root = sceneObject();
    GlobalLogger::Log("game awake now");
    StartRoutine(start_game());
}

Routine GameStarter::start_game() {
    if (stepper) stepper->Begin();
    co_await start_aot();
    co_await load_hotfix();
    co_await start_hotfix();
    if (stepper) stepper->Stop();
}

Routine GameStarter::start_aot() {
    FileTools::Start();
    AssetSheet::reserveCB() = &GameStarter::reserve_map;
    AssetDB::setReadMode(AssetReadMode::AssetBundle);
    Device::setSleepTimeout(SleepTimeout::Never);
    GameTicker::Start();
    NativeManager::debugConfigHttp() = args.GetConfigURL();
    NativeManager::AndroidPackage() = args.androidPackage;
    AndroidPlayerNative::Install(sceneObject());
    AssetUtils::ResetAddressBook();
    co_await BreakStep::Pause("start cpp dll");
    NavDll::Start();
    GameCppDll::Start();
    GameCppDll::SetPackageName(args.androidPackage);
    co_await BreakStep::Pause("static const property init");
    ShaderProperty::Init();
    AnimatorType::init();
}

Routine GameStarter::load_hotfix() {
    co_await BreakStep::Pause("load hot fix");
    const std::shared_ptr<IAotLoader> loader = AotLoaderFactory::GetLoader();
    loader->setLoaderBar({.bar = hotfixBar, .prefab = hotfixPrefab});
    loader->setRoot(sceneObject());
    loader->setAssemblies(args.assemblies);
    const auto metadatas = HotfixMeta::metadatas();
    loader->setMetadatas({metadatas.begin(), metadatas.end()});
    loader->setMetaUploader(HotfixMeta::GetMetaUploader());
    co_await loader->Start();
}

Routine GameStarter::start_hotfix() {
    // The arguments are this component's own, which lives for the process.
    co_await HotfixEntry::Launch(args.activity, BorrowedValue(args));
}

}  // namespace shell
