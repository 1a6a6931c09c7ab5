#include "framework/runtime/net/request.h"

#include <fmt/format.h>

#include "framework/runtime/net/memory_loader.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "platform/core/log.h"

namespace keln {

void Request::Dispose() {
    if (const std::shared_ptr<IProgressBar> bar = std::exchange(_progressBar, nullptr)) bar->Remove(shared_from_this());
}

bool Request::ShareRequest(const Request& other) const {
    if (&other == this) return true;
    if (uniqueId() != other.uniqueId()) return false;
    if (method == HttpMethod::Get && other.method == HttpMethod::Get) return true;
    // A post asks something of the server in its body, so only the very same question shares its answer.
    return method == other.method && formType == other.formType && form.ToString() == other.form.ToString();
}

void Request::OnStart(float total) {
    _totalValue = total;
    if (_progressBar) _progressBar->Start(shared_from_this());
}

void Request::OnProgress(float loaded, float total) {
    _currentValue = loaded;
    _totalValue = total;
    if (_progressBar) _progressBar->Update();
}

template <class T, class TReq>
RunnerCreateCallback& RequestHttp<T, TReq>::runnerFactor() {
    static RunnerCreateCallback factor;
    return factor;
}

template <class T, class TReq>
std::shared_ptr<ILoadRunner> RequestHttp<T, TReq>::CreateRunner() {
    const std::shared_ptr<Request> me = this->shared_from_this();
    if (const RunnerCreateCallback& factor = runnerFactor()) return factor(me);
    if (this->storage) return this->storage->GetLoader(me);
    return std::make_shared<Http_MemoryLoader>(me);
}

template class RequestHttp<Bytes, Req_Bytes>;
template class RequestHttp<std::string, Req_String>;
template class RequestHttp<Json, Req_Json>;

void Req_Json::Store(IRemoteMemoryLoader& loader) {
    const std::string text = loader.text();
    if (text.empty()) throw Error(fmt::format("{0} response is null", url));
    try {
        asset = Json::Parse(text);
    } catch (const FormatError&) {
        const std::string message = fmt::format("{0} parse json error", url);
        Log::Error(message);
        throw FormatError(message);
    }
}

void AttachStorage(Request& request, const IFileAsset& asset) {
    request.storage = RemoteAssetSite::GetStorage();
    if (request.storage) {
        request.storage->SetVersion(asset.version());
        request.storage->SetName(RemoteAssetSite::ObjectName(CacheName(asset)));
    }
}

std::shared_ptr<Req_Bytes> Req_Bytes::From(const IFileAsset& asset) {
    auto request = std::make_shared<Req_Bytes>();
    request->url = RemoteAssetSite::ResourceRoot() + "/" + CacheName(asset);
    request->mode = LoadMode::LoadCache;
    AttachStorage(*request, asset);
    return request;
}

}  // namespace keln
