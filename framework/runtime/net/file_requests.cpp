#include "framework/runtime/net/file_requests.h"

#include "framework/runtime/net/file_runner.h"
#include "framework/runtime/net/remote_asset_site.h"

namespace keln {

Req_AssetFile::Req_AssetFile(std::shared_ptr<IFileAsset> fileAsset, std::shared_ptr<StreamLoadCounter> owner)
    : asset(std::move(fileAsset)), catalogue(std::move(owner)) {
    url = RemoteAssetSite::ResourceRoot() + "/" + CacheName(*asset);
    fileSize = asset->fileSize();
    AttachStorage(*this, *asset);
}

std::shared_ptr<ILoadRunner> Req_AssetFile::CreateRunner() {
    const auto me = self<Req_AssetFile>();
    if (storage) return storage->GetAsset(me);
    return std::make_shared<HttpAsset>(me);
}

void Req_AssetFile::OnComplete() {
    // A packed or already cached file is not a new download.
    if (asset->storge() == AssetStorge::Remote) {
        asset->setStorge(AssetStorge::Persist);
        if (catalogue) ++catalogue->streamLoaded;
    }
    try {
        _listeners.Invoke(self<Req_AssetFile>(), LoadResult::OK);
    } catch (...) {
        isDone = true;
        throw;
    }
    isDone = true;
}

void Req_AssetFile::OnError() {
    isDone = true;
    error = true;
    _listeners.Invoke(self<Req_AssetFile>(), LoadResult::Error);
}

Req_File::Req_File(std::string file, HashCode hash) : saveFile(std::move(file)), _fileHashCode(hash) {}

Req_File::Req_File(const IFileAsset& asset) : _fileHashCode(asset.hashCode()) {
    saveFile = CacheFileOf(asset).value_or("");
    url = RemoteAssetSite::ResourceRoot() + "/" + CacheName(asset);
    fileSize = asset.fileSize();
    AttachStorage(*this, asset);
}

std::shared_ptr<ILoadRunner> Req_File::CreateRunner() {
    const auto me = self<Req_File>();
    if (storage) return storage->GetFile(me);
    return std::make_shared<HttpFile>(me);
}

void Req_File::OnComplete() {
    try {
        _listeners.Invoke(self<Req_File>(), LoadResult::OK);
    } catch (...) {
        isDone = true;
        throw;
    }
    isDone = true;
}

void Req_File::OnError() {
    isDone = true;
    error = true;
    _listeners.Invoke(self<Req_File>(), LoadResult::Error);
}

void Req_File::Dispose() {
    _listeners.RemoveAllListeners();
    Request::Dispose();
}

std::shared_ptr<IRemoteFileLoader> Req_File::DirectLoader() {
    if (storage) return storage->GetFileLoader(self<Req_File>());
    return std::make_shared<Http_FileLoader>()->Set(*this);
}

}  // namespace keln
