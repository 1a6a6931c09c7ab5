#pragma once

#include <stop_token>

#include "platform/core/routine.h"
#include "platform/net/http.h"

namespace platform {

/// A call that runs in the background and collects its reply in memory. Main thread only; nothing here blocks.
/// Dropping the request aborts it.
///
///     const auto request = std::make_shared<HttpRequest>(HttpCall{url}, 6);
///     request->Send();
///     co_yield Wait::Until(request);
class HttpRequest final : public Operation {
public:
    /// The time-out covers everything from `Send` on, redirects included.
    HttpRequest(HttpCall call, double timeoutSeconds);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Once; a second time throws. A call that cannot be made is a failed request like any other.
    void Send();
    /// The request is done and has failed when this returns. One that was done already stays as it is.
    void Abort();

    bool isDone() const override;
    /// The whole of a reply with a status from 200 to 299 has come.
    bool succeeded() const;

    /// These are empty, or 0, until the request is done.
    const std::string& error() const;
    /// 0 when no reply came.
    int status() const;
    /// Kept whatever the status, but never a part of a body.
    const Bytes& body() const;
    /// The body as UTF-8, with U+FFFD for what is malformed.
    std::string text() const;

    /// These may be changed until `Send`.
    HttpCall call;
    double timeoutSeconds;

private:
    struct Outcome;

    const Outcome& outcome() const;

    std::stop_source abort_;
    /// Shared with the transfer's thread, which writes it until it is done. Null before `Send`.
    std::shared_ptr<Outcome> outcome_;
};

}  // namespace platform
