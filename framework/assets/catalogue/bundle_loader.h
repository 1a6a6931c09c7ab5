#pragma once

#include <cstdint>
#include <memory>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/runtime/net/request.h"

namespace keln {

/// Opens a bundle record in the background: queued by `Asset_Bundle::Load`, run by a `BundleLoader` unless
/// `runnerFactory` is set. Its asset is the open bundle. Main thread.
class Req_AssetBundle final : public RequestOf<Ref<Bundle>, Req_AssetBundle> {
public:
    using RunnerCreateCallBack = Delegate<std::shared_ptr<ILoadRunner>(std::shared_ptr<Req_AssetBundle>)>;

    /// When set, it makes the runner in place of a `BundleLoader`. Nothing here sets it.
    static RunnerCreateCallBack& runnerFactory();

    std::shared_ptr<Asset_Bundle> source;

    std::shared_ptr<ILoadRunner> CreateRunner() override;
    /// Stores the bundle, then completes.
    void OnComplete(Ref<Bundle> bundle);
    using RequestOf::OnComplete;
    /// Fails once: the loader fails the request itself, and the queue then fails it again.
    void OnError() override;
};

/// The runner of a bundle request: up to three passes of download (when the record is on the resource site and hot
/// loading is on), background open and repair of a damaged cached copy; then it completes or fails the request. Its
/// failure is fatal, since it has made its own passes. Main thread.
class BundleLoader final : public ILoadRunner, public std::enable_shared_from_this<BundleLoader> {
public:
    enum class LoadError : int32_t { OK = 0, kRemoteFail = 1, kFileCorrupted = 2 };
    static constexpr int kPasses = 3;
    static constexpr int kDownloadTries = 3;

    explicit BundleLoader(std::shared_ptr<Req_AssetBundle> request);

    Routine Start() override;
    bool error() const override { return _error; }
    bool fatal() const override { return true; }
    int64_t byteLoaded() const override { return _byteLoaded; }
    int64_t byteTotal() const override { return _byteTotal; }
    void Dispose() override {}

    /// The last failure.
    LoadError load_error() const { return _loadError; }

private:
    static Routine Run(std::shared_ptr<BundleLoader> self);
    static Routine Attempt(std::shared_ptr<BundleLoader> self);
    static Routine Download(std::shared_ptr<BundleLoader> self);
    static Routine Open(std::shared_ptr<BundleLoader> self);
    void Repair();

    std::shared_ptr<Req_AssetBundle> _request;
    std::shared_ptr<Asset_Bundle> _source;
    Ref<Bundle> _bundle;
    LoadError _loadError = LoadError::OK;
    /// Whether this pass's download ran and failed, which ends the pass before the open.
    bool _downloadFailed = false;
    bool _error = false;
    int64_t _byteLoaded = 0;
    int64_t _byteTotal = 0;
};

const char* LoadErrorName(BundleLoader::LoadError error);

}  // namespace keln
