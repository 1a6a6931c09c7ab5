/*
 * Brings a bundle request from its record to an open bundle. `Run` makes several passes, and in
 * each one `Attempt` downloads a remote file and then opens it. A pass that yields no bundle is
 * followed by `Repair`, which can mark the record as remote so that the next pass fetches a fresh
 * copy. The routines return nothing to each other: they share the loader's `_bundle`,
 * `_downloadFailed` and `_loadError`. `Run` alone reports the outcome to the request.
 */
#include "framework/assets/catalogue/bundle_loader.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/resources/protected_bundle_io.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/file_requests.h"
#include "platform/core/log.h"

namespace keln {

const char* LoadErrorName(BundleLoader::LoadError error) {
    switch (error) {
        case BundleLoader::LoadError::OK:
            return "OK";
        case BundleLoader::LoadError::kRemoteFail:
            return "kRemoteFail";
        case BundleLoader::LoadError::kFileCorrupted:
            return "kFileCorrupted";
    }
    return "?";
}

Req_AssetBundle::RunnerCreateCallBack& Req_AssetBundle::runnerFactory() {
    static RunnerCreateCallBack factory;
    return factory;
}

std::shared_ptr<ILoadRunner> Req_AssetBundle::CreateRunner() {
    const auto me = self<Req_AssetBundle>();
    if (const auto& factory = runnerFactory()) return factory(me);
    return std::make_shared<BundleLoader>(me);
}

// The asset is stored before the overload without arguments runs, so whatever that completion sets
// off already finds the bundle.
void Req_AssetBundle::OnComplete(Ref<Bundle> bundle) {
    asset = bundle;
    OnComplete();
}

void Req_AssetBundle::OnError() {
    if (isDone) return;
    RequestOf::OnError();
}

// The source and size are read from `_request`, because the parameter has been moved from by then.
// This relies on `_request` being declared before the other two members, and on a request that is
// not null.
BundleLoader::BundleLoader(std::shared_ptr<Req_AssetBundle> request)
    : _request(std::move(request)), _source(_request->source), _byteTotal(_request->fileSize) {}

// The loader must already be owned by a `shared_ptr`, or `shared_from_this` throws. The routines
// are static and take that pointer by value, so the loader outlives their suspensions even if its
// creator lets go.
Routine BundleLoader::Start() { return Run(shared_from_this()); }

Routine BundleLoader::Run(std::shared_ptr<BundleLoader> self) {
    Req_AssetBundle& request = *self->_request;
    if (!self->_source) {
        self->_error = true;
        request.OnError();
        Log::Error("load " + request.url + " fail: no bundle record");
        co_return;
    }
    Asset_Bundle& source = *self->_source;
    // Opened synchronously while the request waited.
    if (source.nativeBundle) {
        request.OnComplete(source.nativeBundle);
        co_return;
    }
    // For a damaged cached file, the first pass fails to open it, `Repair` marks the record
    // remote, and the second pass downloads and opens it. `Repair` also runs after the last failed
    // pass, so a damaged copy is not left for the next request.
    for (int pass = 0; pass < kPasses; ++pass) {
        Routine attempt = Attempt(self);
        co_await attempt;
        if (self->_bundle) break;
        self->Repair();
    }
    if (self->_bundle) {
        request.OnComplete(self->_bundle);
        co_return;
    }
    // Set before the request is failed, so that code reached from `OnError` already sees `error()`
    // as true.
    self->_error = true;
    request.OnError();
    Log::Error(fmt::format("load {0} fail, err: {1}", source.file, LoadErrorName(self->_loadError)));
}

Routine BundleLoader::Attempt(std::shared_ptr<BundleLoader> self) {
    // Cleared for each pass; a failure left from the pass before would end this one ahead of its
    // open.
    self->_downloadFailed = false;
    Routine download = Download(self);
    co_await download;
    if (self->_downloadFailed) co_return;
    Routine open = Open(self);
    co_await open;
}

Routine BundleLoader::Download(std::shared_ptr<BundleLoader> self) {
    Asset_Bundle& source = *self->_source;
    if (!AssetUtils::isHotloadSupported() || source.storge() != AssetStorge::Remote) co_return;
    // A failed download leaves the record for the next pass to try again, so a file that cannot be
    // fetched costs up to 3 passes of 3 tries, 9 fetches.
    for (int tries = 0; tries < kDownloadTries; ++tries) {
        // Fetched here rather than queued: this request holds a unit already.
        const auto file = std::make_shared<Req_AssetFile>(self->_source, self->_source->db());
        const std::shared_ptr<ILoadRunner> fetcher = file->CreateRunner();
        Routine fetch = fetcher->Start();
        co_await fetch;
        // Read before `Dispose`, so the result does not depend on what the fetcher keeps
        // afterwards.
        const bool failed = fetcher->error();
        fetcher->Dispose();
        if (!failed) {
            self->_loadError = LoadError::OK;
            co_return;
        }
        self->_loadError = LoadError::kRemoteFail;
    }
    self->_downloadFailed = true;
}

Routine BundleLoader::Open(std::shared_ptr<BundleLoader> self) {
    Asset_Bundle& source = *self->_source;
    if (source.storge() == AssetStorge::Remote) {
        GlobalLogger::Error("should not happend : " + source.file + " still remote?");
        co_return;
    }
    std::shared_ptr<BundleRequest> opening;
    const std::string path = source.localFile();
    if (!path.empty()) {
        try {
            opening = ProtectedBundleIO::LoadFromFileAsync(path);
        } catch (const std::exception& e) {
            // A damaged container is a file that does not open, which the repair can mend.
            GlobalLogger::Error(fmt::format("{0} does not open: {1}", source.file, e.what()));
        }
    }
    Ref<Bundle> opened;
    if (opening) {
        while (!opening->isDone()) {
            // Progress is turned into bytes: a share of 0.25 of 4000 bytes gives 1000. The clamp
            // keeps the count between zero and the total, and a negative total counts as zero.
            const double share = std::clamp(static_cast<double>(opening->progress()), 0.0, 1.0);
            self->_byteLoaded =
                static_cast<int64_t>(share * static_cast<double>(std::max<int64_t>(self->_byteTotal, 0)));
            co_yield Wait::Frame();
        }
        opened = opening->bundle();
    }
    // The engine refuses a second bundle of a name that is open already; that one serves.
    if (!opened) opened = Bundle::Find(source.file);
    if (opened) {
        self->_bundle = opened;
        self->_loadError = LoadError::OK;
    } else {
        self->_loadError = LoadError::kFileCorrupted;
    }
}

// Only a file that did not open is repaired. After a failed download there is no copy to blame,
// and without hot loading a deleted file could not be fetched again.
void BundleLoader::Repair() {
    if (!AssetUtils::isHotloadSupported() || _loadError != LoadError::kFileCorrupted) return;
    // A path that the join refuses names no cached copy; the download that follows fails on it too.
    if (const std::optional<std::string> cached = CacheFileOf(*_source)) {
        // With an error code `remove` does not throw on a file system failure, and a file that is
        // already gone is no error. The record turns remote either way.
        std::error_code failed;
        std::filesystem::remove(*cached, failed);
        if (failed) GlobalLogger::Error(fmt::format("{0} cannot be deleted: {1}", *cached, failed.message()));
    }
    _source->setStorge(AssetStorge::Remote);
}

}  // namespace keln
