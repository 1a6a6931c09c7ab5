#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "framework/foundation/math/hash_code.h"
#include "framework/runtime/net/load_runner.h"
#include "platform/net/http_stream.h"

namespace keln {

class Req_AssetFile;
class Req_File;

/// What the file loaders share: attempts on a worker that stream a body to a temporary file beside `path`, hashing
/// it on the way, and put it in place only when the digest is the expected one and the file is safely written. So a
/// file under its final name is always whole, and a killed process leaves only a temporary, which the next load into
/// that folder sweeps away. A file already at `path` counts as fetched.
///
/// Set up on the main thread, then `Load`; the result fields are published before `done`. The worker co-owns it.
class FileLoader : public IRemoteFileLoader, public std::enable_shared_from_this<FileLoader> {
public:
    void Load() override;
    void SetProgress(ProgressCallback callback) override { _progress = std::move(callback); }
    void SetThreadPolicy(LoadThreadPolicy policy) override { _policy = policy; }
    void RetryCount(int32_t count) override { _retry = count; }
    void Abort() override;
    int32_t errorNumber() const override { return _errno.load(std::memory_order_acquire); }
    std::string errmsg() const override;

    void MarkDone() { _done.store(true, std::memory_order_release); }
    /// True at the end of every attempt, false during one.
    bool done() const { return _done.load(std::memory_order_acquire); }
    int64_t byteLoaded() const { return _byteLoaded.load(std::memory_order_relaxed); }
    int64_t byteTotal() const { return _byteTotal.load(std::memory_order_relaxed); }
    void setByteTotal(int64_t total) { _byteTotal.store(total, std::memory_order_relaxed); }

    /// The expected MD5 digest.
    HashCode hash;
    /// The file to write. Without a folder, every attempt fails.
    std::string path;

protected:
    /// On the worker, before the transfer: may learn the length.
    virtual void Prepare() {}
    virtual HttpStream OpenBody(std::stop_token stop) = 0;
    virtual std::string MismatchText(const HashCode& digest) const = 0;
    virtual std::string FailureText(const std::exception& e) const = 0;
    /// Whether `done` is set once more after the last attempt.
    virtual bool marksDoneAtEnd() const { return false; }

    void SetFailure(std::string message);

private:
    void LoadAll();
    void Attempt(std::span<uint8_t> buffer);
    void Transfer(std::span<uint8_t> buffer);

    ProgressCallback _progress;
    int32_t _retry = 1;
    LoadThreadPolicy _policy = LoadThreadPolicy::Pooling;
    std::atomic<bool> _aborted = false;
    std::stop_source _stop;
    std::atomic<int32_t> _errno = 0;
    mutable std::mutex _messageLock;
    std::string _errmsg;
    std::atomic<bool> _done = false;
    std::atomic<int64_t> _byteLoaded = 0;
    std::atomic<int64_t> _byteTotal = 0;
};

/// A file over HTTP or HTTPS. An unknown size is asked of the server first, for progress only.
class Http_FileLoader final : public FileLoader {
public:
    /// The request's url, file, hash and size.
    std::shared_ptr<Http_FileLoader> Set(const Req_File& request);
    /// The request's url, and its asset's cache file, hash and size.
    std::shared_ptr<Http_FileLoader> Set(const Req_AssetFile& request);

    /// The Content-Length of a HEAD of `url`, or -1 when it has none. Throws `HttpError`.
    static int64_t get_filelength(const std::string& url);

    std::string url;

protected:
    void Prepare() override;
    HttpStream OpenBody(std::stop_token stop) override;
    std::string MismatchText(const HashCode& digest) const override;
    std::string FailureText(const std::exception& e) const override;
};

/// The transfer buffers of the file loaders, 8192 bytes each, kept for the process. Any thread.
namespace RemoteBufferPool {

inline constexpr size_t kBufferSize = 8192;

std::shared_ptr<std::vector<uint8_t>> Obtain();
/// Null is ignored.
void Release(std::shared_ptr<std::vector<uint8_t>> buffer);

}  // namespace RemoteBufferPool
}  // namespace keln
