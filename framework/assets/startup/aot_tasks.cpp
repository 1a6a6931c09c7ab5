#include "framework/assets/startup/aot_tasks.h"

#include <fmt/core.h>

#include "framework/assets/bridge/native_manager.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/startup/break_step.h"
#include "framework/assets/startup/hotfix_dll.h"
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
    isDone = true;
}

Routine AppAot_Sdk::Start() {
    auto form = std::make_shared<NativeForm_Prelogin>();
    NativeManager::Send(form);
    while (!form->isDone) co_yield Wait::Frame();
    if (!form->response.isMissing() && !form->response.isNull()) {
        entity->sdkInfo = form->response;
        co_return;
    }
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
    ReadVersionFile(cached, HotfixDll::currentVersionFile());
    std::shared_ptr<AssetDB> db;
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
    version = {};
    version.Read(running->asset);
}

Routine AppAot_LoadVersion::Start() {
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
    entity->remoteHigh = entity->remoteVer.version > entity->localVer.version;
}

}  // namespace keln

namespace keln {

Routine AppAot_LoadBar::Start() {
    if (!entity->remoteHigh || entity->loaderBar().prefab.empty()) co_return;
}

}  // namespace keln
