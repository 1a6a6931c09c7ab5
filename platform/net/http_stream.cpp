/*
 * Fetches a reply and hands out its body piece by piece, following redirects itself. Each hop
 * sends a fresh exchange for the adapted call, and the stream keeps only the last one. Reads go
 * straight to that exchange until 1 MiB has passed, then through a `ReadAhead`, which from then on
 * does the reading of the exchange.
 */
#include "platform/net/http_stream.h"

#include <fmt/core.h>

#include "platform/net/http_exchange.h"
#include "platform/net/read_ahead.h"

namespace platform {
namespace {

/// A shorter body is not worth a thread.
constexpr size_t kReadAheadFrom = 1 << 20;

bool MayFetch(const std::optional<Url>& url, bool needsTls) {
    return url && (url->scheme == "https" || (url->scheme == "http" && !needsTls));
}

Url FirstAddress(const HttpCall& call) {
    const bool needsTls = call.certificateHook != nullptr;
    const std::optional<Url> url = Url::TryParse(call.url);
    if (MayFetch(url, needsTls)) return *url;
    throw HttpError(HttpFailure::Refused,
                    fmt::format("The address is no absolute {} URL", needsTls ? "https" : "http or https"));
}

bool IsRedirect(const HttpHead& head) {
    const int status = head.status;
    return ((status >= 301 && status <= 303) || status == 307 || status == 308) && !head.location.empty();
}

/// Redirects are followed here because libcurl judges each by the first address alone, and so would let
/// http, https, http pass.
Url RedirectTarget(const HttpExchange& exchange, const Url& from) {
    const std::optional<Url> target = from.Resolve(exchange.head().location);
    // The TLS rule carries itself along: a certificate hook demands https at the first address,
    // and an https address allows only https targets.
    if (!MayFetch(target, from.scheme == "https")) {
        exchange.Fail(HttpFailure::Refused, "The server redirects to an address that may not be followed");
    }
    return *target;
}

void AdaptToRedirect(HttpCall& call, int status, const Url& from, const Url& to) {
    --call.redirectLimit;
    // After 301, 302 or 303 a POST goes on as a GET, so the headers that describe its body go too;
    // 307 and 308 keep the verb and those headers.
    if (call.verb == HttpVerb::Post && status <= 303) {
        call.verb = HttpVerb::Get;
        call.headers.erase("Content-Type");
        call.headers.erase("Content-Encoding");
    }
    // Credentials stay with the scheme, host and port they were meant for: a redirect from port
    // 443 to 8443 on one host drops them.
    if (to.scheme != from.scheme || to.authority() != from.authority()) {
        call.headers.erase("Authorization");
        call.headers.erase("Cookie");
    }
}

}  // namespace

HttpStream HttpStream::Open(HttpCall call, std::stop_token stop) {
    HttpStream stream = OpenAnyStatus(std::move(call), std::move(stop));
    stream.RequireSuccess();
    return stream;
}

HttpStream HttpStream::OpenAnyStatus(HttpCall call, std::stop_token stop) {
    Url url = FirstAddress(call);
    while (true) {
        auto exchange = std::make_unique<HttpExchange>(url, call, stop);
        exchange->Send();
        // With a limit of 2, a third redirect is itself the result, and `Open` then fails on its
        // 3xx status.
        if (call.redirectLimit <= 0 || !IsRedirect(exchange->head())) return HttpStream(std::move(exchange));

        Url target = RedirectTarget(*exchange, url);
        AdaptToRedirect(call, exchange->head().status, url, target);
        url = std::move(target);
    }
}

HttpStream::HttpStream(std::unique_ptr<HttpExchange> exchange) : exchange_(std::move(exchange)) {}
// The exchange lives on the heap, so the reference that `ReadAhead` holds to it stays valid when
// the stream moves.
HttpStream::HttpStream(HttpStream&&) noexcept = default;
HttpStream::~HttpStream() = default;

// The swaps leave the old parts to `other`, whose members die in reverse order: the read-ahead
// first, then the exchange it reads. Moving member by member would free the exchange first.
HttpStream& HttpStream::operator=(HttpStream other) noexcept {
    exchange_.swap(other.exchange_);
    readAhead_.swap(other.readAhead_);
    bytesRead_ = other.bytesRead_;
    return *this;
}

int HttpStream::status() const { return exchange_->head().status; }

void HttpStream::RequireSuccess() const {
    if (status() / 100 != 2) exchange_->Fail(HttpFailure::Status, fmt::format("The server answered {}", status()));
}

int64_t HttpStream::length() const { return exchange_->head().length; }

bool HttpStream::hasMarkedEnd() const { return length() >= 0 || exchange_->head().chunked; }

const std::string& HttpStream::contentType() const { return exchange_->head().contentType; }

size_t HttpStream::Read(std::span<uint8_t> buffer) {
    // With full reads of 64 KiB, the 16th brings the count to 1,048,576 and the 17th call starts
    // the thread.
    if (!readAhead_ && bytesRead_ >= kReadAheadFrom) readAhead_ = std::make_unique<ReadAhead>(*exchange_);
    const size_t count = readAhead_ ? readAhead_->Read(buffer) : exchange_->Read(buffer);
    bytesRead_ += count;
    return count;
}

void HttpStream::setStallSeconds(double seconds) { exchange_->stallSeconds = seconds; }

}  // namespace platform
