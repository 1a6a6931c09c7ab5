/*
 * Brings start-up from the platform's reply to a decision on whether to update. The reply supplies
 * the configuration URL, the configuration supplies the resource roots, and the remote version is
 * fetched from there, so the tasks depend on their order. Results go into the shared loader
 * (`sdkInfo`, `remoteVer`, `remoteHigh`, the bar) or into global state such as the current
 * catalogue. Downloads are polled once a frame. A task that start-up cannot do without stalls on
 * failure, the version task reports an error to its runner, and the bar task just ends without a
 * bar.
 */
#include "framework/assets/startup/aot_tasks.h"

#include <fmt/core.h>

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/asset_utils.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/assets/catalogue/prefab_loader.h"
#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "framework/assets/startup/release_signature.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "platform/core/error.h"
#include "platform/core/log.h"

namespace keln {
namespace {

/// Where a task that cannot go on stays: one frame at every step, for ever.
Routine Stall() {
    for (;;) co_yield Wait::Frame();
}

std::shared_ptr<Req_Bytes> EnqueueBytes(std::shared_ptr<Req_Bytes> request) {
    return AssetDB::loader().Load<Bytes, Req_Bytes>(std::move(request), nullptr, true);
}

}  // namespace

// A current value of 50 with a total of 200 gives 0.25; with a total of 0 it is divided by 100 and
// gives 0.5, so there is no division by zero.
float RequestProgress(const Request& request) {
    const float total = request.totalValue();
    return request.currentValue() / (total > 0 ? total : 100.0f);
}

void NativeForm_Prelogin::Send() {
    NativeManager::CallOrSimulate(Json::Object({{"method", method()}, {"guid", guid}}));
}

void NativeForm_Prelogin::OnReply(Json o) {
    response = o;
    RemoteAssetSite::ParseSkdInfo(o);
    // Set last, because AppAot_Sdk::Start polls it and takes it to mean that the response and the
    // storage settings are in place.
    isDone = true;
}

// The form is shared between this routine and NativeManager, and the reply reaches it between two
// frames of the wait. Only a reply that is neither missing nor null lets start-up go on.
Routine AppAot_Sdk::Start() {
    auto form = std::make_shared<NativeForm_Prelogin>();
    NativeManager::Send(form);
    while (!form->isDone) co_yield Wait::Frame();
    if (!form->response.isMissing() && !form->response.isNull()) {
        entity->sdkInfo = form->response;
        co_return;
    }
    // `error` stays unset and the routine never ends, so the runner's own error line is not
    // reached; this log line is the trace of the failure.
    Log::Error("get sdk info fail");
    Routine stall = Stall();
    co_await stall;
}

namespace {

VersionData PackedVersion() {
    VersionData packed;
    try {
        packed.ReadStream();
    } catch (const Error& e) {
        Log::Warning(fmt::format("packed {0} is damaged: {1}", VersionData::FILE, e.what()));
        // Drops whatever was read before the error. The version is then zero, so a cached
        // catalogue with any positive version is tried first.
        packed = {};
    }
    return packed;
}

/// The cached catalogue, or null when it is missing or does not decode.
std::shared_ptr<AssetDB> CachedCatalogue() {
    std::shared_ptr<AssetDB> db;
    try {
        if (AssetDBReader::ReadCurrent(db)) return db;
    } catch (const Error& e) {
        // A damaged cache must not keep the game from starting: the packed catalogue still serves.
        Log::Warning(fmt::format("{0} is damaged: {1}", HotfixDll::currentBundleFile(), e.what()));
    }
    return nullptr;
}

// The last resort for the catalogue: null, whether it is missing or damaged, makes the caller
// stall.
std::shared_ptr<AssetDB> PackedCatalogue() {
    std::shared_ptr<AssetDB> db;
    try {
        if (AssetDBReader::ReadStream(db)) return db;
    } catch (const Error& e) {
        Log::Error(fmt::format("packed {0} is damaged: {1}", AssetDBReader::NAME, e.what()));
    }
    return nullptr;
}

}  // namespace

Routine AppAot_InitAssetDB::Start() {
    Routine pause = BreakStep::Pause("first load db");
    co_await pause;
    const VersionData packed = PackedVersion();
    VersionData cached;
    // The result can be ignored: on failure `cached` keeps version zero and does not beat a packed
    // version of zero or more.
    ReadVersionFile(cached, HotfixDll::currentVersionFile());
    std::shared_ptr<AssetDB> db;
    // Cached 12 against packed 10 takes the cache. Cached 10 against packed 12, as after
    // installing a newer package, takes the packed one, and so does a tie. A newer cache that does
    // not decode leaves `db` null and falls through to the packed catalogue.
    if (cached.version > packed.version) db = CachedCatalogue();
    if (!db) db = PackedCatalogue();
    if (db) {
        AssetDB::SetInstance(db);
        co_return;
    }
    Log::Error("init asset db fail");
    Routine stall = Stall();
    co_await stall;
}

std::shared_ptr<Req_Json> AppAot_LoadConfig::request_config(const std::string& url) {
    auto request = std::make_shared<Req_Json>();
    request->url = url;
    request->method = HttpMethod::Get;
    // Without a storage service the request still runs, just with no storage set.
    if (const std::shared_ptr<IStorageService> storage = RemoteAssetSite::GetStorage()) {
        request->storage = storage->SetName(RemoteAssetSite::UriToFileName(url));
    }
    return AssetDB::loader().Load<Json, Req_Json>(std::move(request), nullptr, true);
}

Routine AppAot_LoadConfig::Start() {
    const std::shared_ptr<Req_Json> request = request_config(entity->sdkInfo["configURL"].AsText());
    while (!request->isDone) {
        progress = RequestProgress(*request);
        co_yield Wait::Frame();
    }
    isDone = true;
    if (!request->error) {
        NativeManager::configInfo() = request->asset;
        RemoteAssetSite::ParseConfigInfo(request->asset);
        co_return;
    }
    // These fields are set for whoever looks at the task, but the stall below keeps the runner
    // from getting to its error check.
    error = true;
    errmsg = "load config fail";
    Log::Error("load config fail");
    Routine stall = Stall();
    co_await stall;
}

Routine VersionLoader::Load() {
    auto request = std::make_shared<Req_Bytes>();
    request->url = RemoteAssetSite::ResourceRoot() + "/" + std::string(VersionData::FILE);
    if (const std::shared_ptr<IStorageService> storage = RemoteAssetSite::GetStorage()) {
        request->storage = storage->SetName(RemoteAssetSite::ObjectName(VersionData::FILE));
    }
    // The queue may hand back a request that is already running for the same file, so everything
    // below reads `running`; `request` has been moved from.
    const std::shared_ptr<Req_Bytes> running = EnqueueBytes(std::move(request));
    while (!running->isDone) {
        _progress = RequestProgress(*running);
        co_yield Wait::Frame();
    }
    _isDone = true;
    if (running->error) {
        _error = true;
        _errmsg = "url " + running->url + " is Invalid";
        co_return;
    }
    // Cleared first, so that nothing from an earlier load shows through.
    version = {};
    version.Read(running->asset);
}

Routine AppAot_LoadVersion::Start() {
    // Lives in this routine's frame and therefore outlasts `load`, which works on its members.
    // Stepping by hand lets the loader's progress be copied every frame.
    VersionLoader loader;
    Routine load = loader.Load();
    while (load.Step()) {
        progress = loader.progress();
        co_yield Wait::Frame();
    }
    isDone = true;
    if (loader.error()) {
        error = true;
        errmsg = loader.errmsg();
        co_return;
    }
    entity->remoteVer = loader.version;
    // Strictly higher: with local 12, a remote 13 starts an update, while 12 or 11 does not, so
    // start-up never moves to an older release.
    entity->remoteHigh = entity->remoteVer.version > entity->localVer.version;
    // A package that carries its publisher's key takes a newer release only under the publisher's signature.
    if (!entity->remoteHigh) co_return;
    if (std::optional<std::string> key = ReleaseSignature::PackageKey()) {
        Routine check = ReleaseSignature::Check(entity, std::move(*key));
        co_await check;
    }
}

}  // namespace keln

namespace keln {
namespace {

/// The first component of the object that is a float value field; none when it has none.
Ref<Component> ValueFieldOn(Ref<SceneObject> object) {
    if (!object) return nullptr;
    for (Component* component : object->components()) {
        if (dynamic_cast<IValueField<float>*>(component)) return Ref<Component>(component);
    }
    return nullptr;
}

}  // namespace

Routine AppAot_LoadBar::Start() {
    const AotLoaderSetting setting = entity->loaderBar();
    // The runner starts this task even when no update follows, so the test is made here.
    if (!entity->remoteHigh || setting.prefab.empty()) co_return;
    auto loader = std::make_shared<PrefabLoader>(false);
    try {
        // Warnings are off: a missing template only means no bar.
        Routine load = loader->Load(setting.prefab, AssetLife::SceneLife);
        co_await load;
    } catch (const Error&) {
        co_return;
    }
    // No path through this task sets `error`, because the runner would then halt start-up over a
    // missing bar.
    if (loader->error()) co_return;

    const Ref<SceneObject> go = SceneObjectUtils::Instantiate(loader->prefab);
    // Stored at once, so that the loader's CleanUp destroys the instance whatever the widget
    // lookup finds.
    entity->go = go;
    if (setting.bar.empty()) {
        entity->setBar(ValueFieldOn(go));
    } else {
        const Ref<Transform> child = go->transform()->Find(setting.bar);
        // A child path that matches nothing clears the bar: the template is still shown, but no
        // progress is written to it.
        entity->setBar(child ? ValueFieldOn(child->sceneObject()) : nullptr);
    }
    const Ref<SceneObject> root = entity->root();
    go->transform()->SetParent(root ? root->transform() : nullptr, Keep::Local);
    std::string path;
    // When the address does not resolve, the file that the loader reports serves as the catalogue
    // path.
    if (!AssetUtils::AddressToPath(AssetType::Prefab, setting.prefab, path)) path = loader->file;
    if (const std::shared_ptr<AssetDB> db = AssetDB::instance()) {
        // Kept so that CleanUp can release the template with the same SceneLife it was loaded
        // with.
        entity->asset = db->SelectOne<Asset_Prefab>(AssetType::Prefab, path);
    }
    // Activated last, once the instance sits under its parent and its widget is known.
    SceneObjectUtils::SetActive(go, true);
}

}  // namespace keln
