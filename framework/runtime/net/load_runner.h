#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"
#include "platform/core/delegate.h"
#include "platform/core/routine.h"

// Where requests, the runners that fetch them and the storage services that serve them meet. Runners are stepped on
// the main thread; their transfers run on the workers and publish what they found before their done flag.

namespace keln {

enum class LoadResult : int32_t { OK = 0, Error = 1 };
enum class HttpMethod : int32_t { Get = 0, Post = 1 };
/// Callers may mark a request; no runner reads it.
enum class LoadMode : int32_t { LoadRemote = 0, LoadCache = 1 };
enum class FormType : int32_t { WWW = 0, Json = 1 };
/// Whether a file transfer runs as a pooled worker task or as one of its own.
enum class LoadThreadPolicy : int32_t { Pooling = 0, NonePooling = 1 };

/// One attempt at a download. A load unit steps `Start()`'s routine once per frame until it ends, then reads `error`
/// and disposes the runner. Main thread.
class ILoadRunner {
public:
    virtual ~ILoadRunner() = default;
    virtual Routine Start() = 0;
    virtual bool error() const = 0;
    /// A failure that trying again cannot mend.
    virtual bool fatal() const = 0;
    virtual int64_t byteLoaded() const = 0;
    virtual int64_t byteTotal() const = 0;
    /// Stops a transfer that still runs. Twice does no harm.
    virtual void Dispose() = 0;
};

/// The runners of file downloads.
class IRemoteFile : public ILoadRunner {};

/// A runner that delivers a whole body in memory.
class IRemoteMemoryLoader : public ILoadRunner {
public:
    /// Empty until the body has arrived.
    virtual const Bytes& data() const = 0;
    virtual std::string text() const = 0;
};

/// A request that takes a body in memory. `OnComplete` throws when the body does not do, which fails the attempt.
class IRemoteRequest {
public:
    virtual ~IRemoteRequest() = default;
    virtual void OnComplete(IRemoteMemoryLoader& loader) = 0;
};

/// Bytes just received, and whether the whole load has ended. Called on the worker thread.
using ProgressCallback = Delegate<void(int64_t increment, bool done)>;

/// A file download that runs without a queue: `Load` hands it to a worker and returns; the progress callback hears
/// its end. Set it up before `Load`.
class IRemoteFileLoader {
public:
    virtual ~IRemoteFileLoader() = default;
    virtual void Load() = 0;
    virtual void SetProgress(ProgressCallback callback) = 0;
    virtual void SetThreadPolicy(LoadThreadPolicy policy) = 0;
    /// How many attempts, one after another, with no pause.
    virtual void RetryCount(int32_t count) = 0;
    /// Any thread: the attempt under way ends at its next piece, and no other follows.
    virtual void Abort() = 0;
    /// 0 for success, -1 for failure; read it once the load has ended.
    virtual int32_t errorNumber() const = 0;
    virtual std::string errmsg() const = 0;
};

class Request;
class Req_File;
class Req_AssetFile;

/// The storage service of one request: it knows the request's object name.
class IStorageService : public std::enable_shared_from_this<IStorageService> {
public:
    virtual ~IStorageService() = default;
    virtual std::shared_ptr<IRemoteMemoryLoader> GetLoader(std::shared_ptr<Request> request) = 0;
    /// Returns the service itself.
    virtual std::shared_ptr<IStorageService> SetName(std::string file) = 0;
    virtual std::shared_ptr<IStorageService> SetVersion(int64_t version) = 0;
    virtual std::string GetUniqueId() const = 0;
    virtual std::shared_ptr<IRemoteFile> GetFile(std::shared_ptr<Req_File> request) = 0;
    virtual std::shared_ptr<IRemoteFile> GetAsset(std::shared_ptr<Req_AssetFile> request) = 0;
    virtual std::shared_ptr<IRemoteFileLoader> GetFileLoader(std::shared_ptr<Req_File> request) = 0;
};

/// Storage settings, which give each request a service of its own.
class IStorageServiceConfig {
public:
    virtual ~IStorageServiceConfig() = default;
    virtual std::shared_ptr<IStorageService> GetService() const = 0;
};

}  // namespace keln
