#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/runtime/simple_event.h"
#include "framework/foundation/vocabulary.h"
#include "framework/runtime/net/file_asset.h"
#include "framework/runtime/net/load_runner.h"
#include "framework/runtime/tasks/co_task.h"
#include "platform/core/bytes.h"
#include "platform/json/json.h"

namespace keln {

/// A download: what to fetch and how, the progress last reported, and how it ended. A `LoadQueue` runs it, or merges
/// it into an equal one that is waiting or running. Requests are shared: one that is done and disposed stays
/// readable for whoever polls it. Main thread.
class Request : public IProgressable, public std::enable_shared_from_this<Request> {
public:
    std::string description() const override { return _description; }
    void setDescription(std::string text) { _description = std::move(text); }
    float currentValue() const override { return _currentValue; }
    float totalValue() const override { return _totalValue; }
    std::shared_ptr<IProgressBar> progressBar() const override { return _progressBar; }
    void setProgressBar(std::shared_ptr<IProgressBar> bar) override { _progressBar = std::move(bar); }

    /// A new runner for one attempt.
    virtual std::shared_ptr<ILoadRunner> CreateRunner() = 0;
    /// Ends the request as failed.
    virtual void OnError() = 0;
    /// Leaves the progress bar. Kinds with callbacks drop them too.
    virtual void Dispose();

    /// The url, which is what makes two requests one.
    const std::string& uniqueId() const { return url; }
    /// Whether `other` may be served by this request. A post is shared only with a post of the same url and body,
    /// since its body is what it asks.
    bool ShareRequest(const Request& other) const;
    void OnStart(float total);
    void OnProgress(float loaded, float total);

    bool isDone = false;
    bool error = false;
    std::string url;
    HttpMethod method = HttpMethod::Get;
    LoadMode mode = LoadMode::LoadRemote;
    /// The body of a post, encoded as `formType` says; missing for none.
    Json form;
    FormType formType = FormType::WWW;
    /// Serves the request in place of plain HTTP; null for none.
    std::shared_ptr<IStorageService> storage;
    /// Expected bytes, 0 when not given.
    int64_t fileSize = 0;
    /// For script code; nothing here reads it.
    int32_t priority = 0;

protected:
    template <class Self>
    std::shared_ptr<Self> self() {
        return std::static_pointer_cast<Self>(shared_from_this());
    }

private:
    std::string _description;
    float _currentValue = 0;
    float _totalValue = 0;
    std::shared_ptr<IProgressBar> _progressBar;
};

/// A request whose result is a `T`, reported to listeners that take the request as a `TReq`.
template <class T, class TReq>
class RequestOf : public Request {
public:
    using DownloadCallback = Delegate<void(std::shared_ptr<TReq>)>;

    /// An exception of a listener is logged, and the others still hear of the end.
    void OnComplete() {
        isDone = true;
        result = LoadResult::OK;
        events.InvokeGuarded(self<TReq>());
    }
    void OnError() override {
        isDone = true;
        error = true;
        result = LoadResult::Error;
        events.Invoke(self<TReq>());
    }
    void Dispose() override {
        events.RemoveAllListeners();
        Request::Dispose();
    }

    /// A callback added again moves to the end, and still runs once.
    SimpleEvent<std::shared_ptr<TReq>> events;
    T asset{};
    LoadResult result = LoadResult::OK;
};

/// Makes the runner of one attempt of a request.
using RunnerCreateCallback = Delegate<std::shared_ptr<ILoadRunner>(std::shared_ptr<Request>)>;

/// A request whose whole body arrives in memory, over HTTP or from a storage service.
template <class T, class TReq>
class RequestHttp : public RequestOf<T, TReq>, public IRemoteRequest {
public:
    /// One for each kind: when set, it makes the runners of that kind in place of the default ones.
    static RunnerCreateCallback& runnerFactor();

    std::shared_ptr<ILoadRunner> CreateRunner() override;
    /// Takes the body, and throws when it does not do; then completes.
    void OnComplete(IRemoteMemoryLoader& loader) override {
        Store(loader);
        RequestOf<T, TReq>::OnComplete();
    }
    using RequestOf<T, TReq>::OnComplete;

protected:
    virtual void Store(IRemoteMemoryLoader& loader) = 0;
};

class Req_Bytes final : public RequestHttp<Bytes, Req_Bytes> {
public:
    /// The file of an asset, from the resource site or its storage service.
    static std::shared_ptr<Req_Bytes> From(const IFileAsset& asset);

protected:
    void Store(IRemoteMemoryLoader& loader) override { asset = loader.data(); }
};

class Req_String final : public RequestHttp<std::string, Req_String> {
protected:
    void Store(IRemoteMemoryLoader& loader) override { asset = loader.text(); }
};

class Req_Json final : public RequestHttp<Json, Req_Json> {
protected:
    /// An empty or malformed text fails.
    void Store(IRemoteMemoryLoader& loader) override;
};

/// Sets the storage service of a request for an asset's file, when storage is configured, and names the object.
void AttachStorage(Request& request, const IFileAsset& asset);

}  // namespace keln
