#pragma once

#include <stop_token>

#include "platform/net/http.h"

namespace platform {

class HttpExchange;
class ReadAhead;

/// A reply whose body is read piece by piece, in constant memory. Opening and reading block, so this is for worker
/// threads, one at a time. Every failure is an `HttpError`. Dropping the stream ends the transfer.
///
///     HttpStream reply = HttpStream::Open({url}, abort.get_token());
///     while (const size_t count = reply.Read(buffer)) Consume(buffer.first(count));
class HttpStream {
public:
    /// Sends the call, follows redirects and waits for the head of a successful reply. A stop, which any thread may
    /// request, ends this wait or a later `Read` at once.
    static HttpStream Open(HttpCall call, std::stop_token stop = {});
    /// The same, for a caller that wants the body of an unsuccessful reply too.
    static HttpStream OpenAnyStatus(HttpCall call, std::stop_token stop = {});

    HttpStream(HttpStream&&) noexcept;
    HttpStream& operator=(HttpStream other) noexcept;
    ~HttpStream();

    int status() const;
    /// Throws for a status outside 200 to 299.
    void RequireSuccess() const;
    /// What the server claims, or -1. Size nothing by it.
    int64_t length() const;
    /// False for a body that just runs until the connection closes: a cut in it looks like its end.
    bool hasMarkedEnd() const;
    /// Empty when the reply has none.
    const std::string& contentType() const;

    /// Waits for at least one byte, and gives 0 only at the body's proper end; `buffer` must not be empty. What came
    /// before a cut is handed out before the cut is reported.
    size_t Read(std::span<uint8_t> buffer);
    /// Replaces the call's limit for the reads to come.
    void setStallSeconds(double seconds);

private:
    explicit HttpStream(std::unique_ptr<HttpExchange> exchange);

    std::unique_ptr<HttpExchange> exchange_;
    /// Null until the body has proved long.
    std::unique_ptr<ReadAhead> readAhead_;
    size_t bytesRead_ = 0;
};

}  // namespace platform
