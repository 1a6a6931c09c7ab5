#include "framework/runtime/net/memory_loader.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/request.h"
#include "framework/runtime/net/server_tools.h"
#include "framework/runtime/tasks/thread_system.h"
#include "platform/net/http_stream.h"

namespace keln {

Routine MemoryLoader::Start() { return Run(shared_from_this()); }

void MemoryLoader::Dispose() {
    _cancel.store(true, std::memory_order_release);
    _stop.request_stop();
}

Routine MemoryLoader::Run(std::shared_ptr<MemoryLoader> self) {
    co_yield Wait::Frame();
    self->Prepare();
    ThreadSystem::Run(Action([self] { self->Work(); }));
    while (!self->_done.load(std::memory_order_acquire)) co_yield Wait::Frame();
    if (self->error()) co_return;
    if (auto* remote = dynamic_cast<IRemoteRequest*>(self->_request.get())) {
        // Listeners are guarded inside, so what arrives here is a body that the request refused.
        try {
            remote->OnComplete(*self);
        } catch (const std::exception& e) {
            GlobalLogger::Error(e.what());
            self->_error.store(true, std::memory_order_release);
        }
    }
}

void MemoryLoader::Work() {
    try {
        Fetch();
    } catch (const std::exception& e) {
        if (!cancelled()) {
            LogFailure(e);
            _error.store(true, std::memory_order_release);
        }
    }
    if (cancelled() || error()) _data.clear();
    _done.store(true, std::memory_order_release);
}

std::string Http_MemoryLoader::text() const { return ServerTools::DecodeBody(_data, _contentType); }

void Http_MemoryLoader::Prepare() {
    _call = ServerTools::CreateRequest(_request->url);
    _call.headers["Content-Type"] = "text/plain";
    _call.stallSeconds = kChunkSeconds;
    if (_request->method == HttpMethod::Post) {
        const ServerTools::FormBody form = ServerTools::EncodeForm(_request->form, _request->formType);
        _call.verb = HttpVerb::Post;
        _call.headers["Content-Type"] = form.contentType;
        _call.body = Bytes(form.body.begin(), form.body.end());
    }
}

void Http_MemoryLoader::Fetch() {
    HttpStream reply = HttpStream::Open(_call, stopToken());
    const int64_t total = reply.length();
    _byteTotal.store(total, std::memory_order_relaxed);
    _contentType = reply.contentType();
    _byteLoaded.store(0, std::memory_order_relaxed);
    if (total < 0) throw Error("the reply has no Content-Length");
    // The claimed length sizes nothing: the buffer grows with what truly arrives, and reading stops at the claim.
    Bytes body;
    uint8_t chunk[kChunk];
    int64_t loaded = 0;
    while (loaded < total && !cancelled()) {
        const auto want = static_cast<size_t>(std::min<int64_t>(kChunk, total - loaded));
        size_t count = 0;
        try {
            count = reply.Read({chunk, want});
        } catch (const HttpError& e) {
            if (e.failure() == HttpFailure::Timeout) throw Error("timeout");
            // A cut ends the reading early, and the count below tells.
            if (e.failure() != HttpFailure::Cut) throw;
        }
        if (count == 0) break;
        body.insert(body.end(), chunk, chunk + count);
        loaded += static_cast<int64_t>(count);
        _byteLoaded.store(loaded, std::memory_order_relaxed);
    }
    if (cancelled()) return;
    if (loaded != total) throw Error(fmt::format("want:{0}, got:{1}", total, loaded));
    _data = std::move(body);
}

void Http_MemoryLoader::LogFailure(const std::exception& e) const {
    GlobalLogger::Error(fmt::format("[ERROR] [{0}] , {1}", _call.url, e.what()));
}

}  // namespace keln
