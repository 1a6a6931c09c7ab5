#pragma once

#include <atomic>
#include <memory>
#include <stop_token>
#include <string>

#include "framework/runtime/net/load_runner.h"
#include "platform/net/http.h"

namespace keln {

class Request;

/// What the memory runners share: a frame of waiting, the transfer on a worker, then the request's completion on the
/// main thread. A failure of the transfer, or a body that the request refuses, leaves `error` set for the unit to
/// see; a listener's exception does not. Disposing stops the transfer without an error. The worker co-owns the loader
/// and works on copies of what it needs of the request.
class MemoryLoader : public IRemoteMemoryLoader, public std::enable_shared_from_this<MemoryLoader> {
public:
    explicit MemoryLoader(std::shared_ptr<Request> request) : _request(std::move(request)) {}

    Routine Start() override;
    bool error() const override { return _error.load(std::memory_order_acquire); }
    bool fatal() const override { return false; }
    int64_t byteLoaded() const override { return _byteLoaded.load(std::memory_order_relaxed); }
    int64_t byteTotal() const override { return _byteTotal.load(std::memory_order_relaxed); }
    const Bytes& data() const override { return _data; }
    void Dispose() override;

protected:
    /// Main thread, once, before the hand-off: copies what the transfer needs of the request.
    virtual void Prepare() = 0;
    /// On a worker: fills `_data`, or throws.
    virtual void Fetch() = 0;
    /// Logs a failure of `Fetch`, without secrets.
    virtual void LogFailure(const std::exception& e) const = 0;
    bool cancelled() const { return _cancel.load(std::memory_order_acquire); }
    std::stop_token stopToken() const { return _stop.get_token(); }

    const std::shared_ptr<Request> _request;
    std::atomic<int64_t> _byteLoaded = 0;
    std::atomic<int64_t> _byteTotal = 1;
    /// Written by the worker before `_done`.
    Bytes _data;
    std::string _contentType;

private:
    static Routine Run(std::shared_ptr<MemoryLoader> self);
    void Work();

    std::atomic<bool> _cancel = false;
    std::stop_source _stop;
    std::atomic<bool> _error = false;
    std::atomic<bool> _done = false;
};

/// A body over HTTP or HTTPS, which must announce its length. A piece that takes more than 5 s fails the transfer.
class Http_MemoryLoader final : public MemoryLoader {
public:
    using MemoryLoader::MemoryLoader;

    /// In the reply's character set.
    std::string text() const override;

    static constexpr int kChunk = 4096;
    static constexpr double kChunkSeconds = 5;

protected:
    void Prepare() override;
    void Fetch() override;
    void LogFailure(const std::exception& e) const override;

private:
    HttpCall _call;
};

}  // namespace keln
