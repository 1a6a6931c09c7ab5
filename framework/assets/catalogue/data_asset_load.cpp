#include <fmt/core.h>

#include <filesystem>
#include <functional>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/request.h"
#include "platform/core/error.h"
#include "platform/crypto/digest.h"

// The asynchronous loads of the file-backed kinds: each takes its file as a byte request in cache mode, started at
// once on the catalogue's queue, and waits for it a frame at a time. The byte request keeps its body in memory; the
// packs of Lua pages and trees, which are read page by page from the cache later, are written there from it.

namespace keln {
namespace {

std::shared_ptr<Req_Bytes> RequestFile(const IFileAsset& asset) {
    const auto request = Req_Bytes::From(asset);
    request->mode = LoadMode::LoadCache;
    return AssetDB::loader().Load<Req_Bytes>(request, true);
}

/// Waits for the request; true when it brought the file.
Routine Await(std::shared_ptr<Req_Bytes> request) {
    while (request && !request->isDone) co_yield Wait::Frame();
}

bool Arrived(const std::shared_ptr<Req_Bytes>& request) { return request && !request->error; }

/// Puts a downloaded pack where its pages are read from: the cache, under its path and hash. A copy already there
/// counts as the file. Only a body that is the file the catalogue names is kept; false, and logged, when it is not,
/// when the path would leave the cache, or when the file cannot be written.
bool PlaceInCache(const IFileAsset& pack, const Bytes& body) {
    const std::optional<std::string> file = CacheFileOf(pack);
    if (!file) return false;
    if (std::filesystem::exists(*file)) return true;
    if (const HashCode received = HashCode::FromBytes(Md5(body)); received != pack.hashCode()) {
        GlobalLogger::Error(fmt::format("{0} arrived with the hash {1}", *file, received.ToString()));
        return false;
    }
    try {
        FileTools::WriteFile(*file, body);
    } catch (const Error& e) {
        GlobalLogger::Error(e);
        return false;
    }
    return true;
}

/// Inflates and parses what arrived. A damaged file fails as a failed download does, rather than ending the routine
/// with an exception that leaves the record half loaded; false then.
template <class Parse>
bool Decoded(DataAsset& asset, Parse parse) {
    try {
        parse();
        return true;
    } catch (const Error& failure) {
        GlobalLogger::Error(fmt::format("{} is damaged: {}", asset.file, failure.what()));
        asset.error = true;
        return false;
    }
}

/// Fails the record when its request brought nothing; true then.
bool Missed(DataAsset& asset, const std::shared_ptr<Req_Bytes>& request) {
    if (Arrived(request)) return false;
    asset.error = true;
    return true;
}

/// The load of a kind that is whole once its one file is inflated and parsed. The record owns the routine.
Routine LoadWhole(DataAsset* asset, std::function<void(Bytes)> parse) {
    const auto request = RequestFile(*asset);
    co_await Await(request);
    if (Missed(*asset, request)) co_return;
    asset->isDone = true;
    Decoded(*asset, [&] { parse(ByteArrayTools::UnZip(request->asset)); });
}

}  // namespace

Routine Asset_Buffer::Load() {
    return LoadWhole(this, [this](Bytes inflated) { ParseBytes(std::move(inflated)); });
}

Routine Asset_Lang::Load() {
    return LoadWhole(this, [this](Bytes inflated) { ParseBytes(std::move(inflated)); });
}

Routine Asset_Lua::Load() {
    const auto index = RequestFile(*this);
    co_await Await(index);
    if (Missed(*this, index)) co_return;
    if (!Decoded(*this, [&] { ParseBytes(ByteArrayTools::UnZip(index->asset)); })) co_return;
    // Pages are read from the pack in the cache or the package, never from these bytes: the download puts the pack
    // in the cache.
    const auto owner = db();
    const auto pack = owner ? owner->SelectOne<Asset_Lua>(AssetType::Lua, _packfile) : nullptr;
    if (!pack) {
        GlobalLogger::Error(fmt::format("{} names the pack {}, which is not in the catalogue", file, _packfile));
        error = true;
        co_return;
    }
    const auto packRequest = RequestFile(*pack);
    co_await Await(packRequest);
    if (!Arrived(packRequest) || !PlaceInCache(*pack, packRequest->asset)) {
        error = true;
        co_return;
    }
    isDone = true;
}

Routine Asset_Tree::Load() {
    const auto request = RequestFile(*this);
    co_await Await(request);
    if (Missed(*this, request)) co_return;
    if (!Decoded(*this, [&] { ParseBytes(ByteArrayTools::UnZip(request->asset)); })) co_return;
    const auto pack = GetPackAsset();
    if (!pack) throw Error(file + " has no pair packed");
    const auto packRequest = RequestFile(*pack);
    co_await Await(packRequest);
    if (!Arrived(packRequest) || !PlaceInCache(*pack, packRequest->asset)) {
        error = true;
        co_return;
    }
    if (_package) _package->SetPackBuffer(std::make_shared<const Bytes>(packRequest->asset));
    isDone = true;
}

Routine MachineFileAsset::Load() {
    return LoadWhole(this, [this](Bytes inflated) { ParseBytes(std::move(inflated)); });
}

Routine Asset_Hotfix::Load() { throw InvalidOperationError("The method or operation is not implemented."); }

void Asset_Diagram::ParseBytes(Bytes) { throw InvalidOperationError("The method or operation is not implemented."); }

Routine Asset_Diagram::Load() { throw InvalidOperationError("The method or operation is not implemented."); }

}  // namespace keln
