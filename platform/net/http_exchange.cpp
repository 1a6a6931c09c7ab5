#include "platform/net/http_exchange.h"

#include <fmt/core.h>
#include <openssl/ssl.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scope_exit.h"
#include "platform/device/clock.h"

namespace platform {
namespace {

constexpr long kConnectSeconds = 15;
/// One turn of libcurl reads the socket up to a hundred times, so this bounds what is held of a body.
constexpr long kSocketReadSize = 16 * 1024;
/// How often a wait looks at `Clock`, which a test may move at any moment.
constexpr int kClockCheckMilliseconds = 50;

bool HookAccepts(CertificateHook& hook, X509* certificate) {
    uint8_t* der = nullptr;
    const int size = i2d_X509(certificate, &der);
    const ScopeExit release([&] { OPENSSL_free(der); });
    bool accepted = false;
    if (size > 0) Log::Guard(nullptr, [&] { accepted = hook.ValidateCertificate(ByteSpan(der, size)); });
    return accepted;
}

int VerifyWithHook(X509_STORE_CTX* chain, void* hook) {
    const bool accepted = HookAccepts(*static_cast<CertificateHook*>(hook), X509_STORE_CTX_get0_cert(chain));
    X509_STORE_CTX_set_error(chain, accepted ? X509_V_OK : X509_V_ERR_CERT_REJECTED);
    return accepted;
}

bool IsControl(unsigned char byte) { return byte < ' ' || byte == 0x7F; }

/// A line break in either part would begin a header, or a request, of the sender's choosing.
bool IsWellFormedHeader(std::string_view name, std::string_view value) {
    return !name.empty() && name.find_first_of(" :;") == name.npos && std::ranges::none_of(name, IsControl) &&
           std::ranges::none_of(value, IsControl);
}

}  // namespace

HttpExchange::HttpExchange(const Url& url, const HttpCall& call, std::stop_token stop)
    : stallSeconds(call.stallSeconds),
      authority_(url.authority()),
      deadline_(call.deadline),
      certificateHook_(call.certificateHook),
      multi_(HttpSession::LeaseConnections()),
      onStop_(std::move(stop), AbortOnStop{this}),
      onShutdown_(HttpSession::shutdownToken(), AbortOnStop{this}) {
    if (!easy_) throw std::bad_alloc();
    SetTransport(url);
    SetRequest(call);
    SetTrust();
}

HttpExchange::~HttpExchange() { curl_multi_remove_handle(multi_.get(), easy_.get()); }

template <class Value>
void HttpExchange::Set(CURLoption option, Value value) {
    const CURLcode code = curl_easy_setopt(easy_.get(), option, value);
    if (code != CURLE_OK) Fail(HttpFailure::Refused, curl_easy_strerror(code));
}

void HttpExchange::SetTransport(const Url& url) {
    Set(CURLOPT_URL, url.ToString().c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    // An empty proxy is what keeps libcurl from reading the environment's.
    Set(CURLOPT_PROXY, "");
    // A connection carries one transfer at a time here, so HTTP/2 would only add its buffers.
    Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    Set(CURLOPT_BUFFERSIZE, kSocketReadSize);
    Set(CURLOPT_NOSIGNAL, 1L);
    // A name lookup cannot be interrupted. With this an abort leaves it behind instead of waiting for it.
    Set(CURLOPT_QUICK_EXIT, 1L);
    Set(CURLOPT_HEADERFUNCTION, &OnHeadLine);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &OnBody);
    Set(CURLOPT_WRITEDATA, this);
}

void HttpExchange::SetRequest(const HttpCall& call) {
    for (const auto& [name, value] : call.headers) AddHeader(name, value);
    if (call.verb == HttpVerb::Head) Set(CURLOPT_NOBODY, 1L);
    if (call.verb == HttpVerb::Post) {
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
        Set(CURLOPT_COPYPOSTFIELDS, call.body.empty() ? "" : AsText(call.body).data());
        // An empty value takes away a header that libcurl would add.
        for (const char* name : {"Expect", "Content-Type"}) {
            if (!call.headers.contains(name)) AddHeader(name, "");
        }
    }
    Set(CURLOPT_HTTPHEADER, headers_.get());
}

void HttpExchange::AddHeader(const std::string& name, const std::string& value) {
    if (!IsWellFormedHeader(name, value)) Fail(HttpFailure::Refused, "A header of the request is malformed");
    curl_slist* list = curl_slist_append(headers_.get(), fmt::format("{}: {}", name, value).c_str());
    if (!list) throw std::bad_alloc();
    if (!headers_) headers_.reset(list);
}

void HttpExchange::SetTrust() {
    // The system's authorities come from its hashed folder, one by one as they are needed. Its bundle holds the same
    // ones and would be parsed whole for every connection, so the extra file takes the bundle's place.
    const std::string extra = HttpSession::extraCaFile();
    Set(CURLOPT_CAINFO, extra.empty() ? nullptr : extra.c_str());
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_CTX_FUNCTION, &OnTlsContext);
    Set(CURLOPT_SSL_CTX_DATA, certificateHook_.get());
    if (!certificateHook_) return;

    // The hook is asked in a full handshake only, and its verdict must serve no other request.
    Set(CURLOPT_SSL_VERIFYHOST, 0L);
    Set(CURLOPT_FRESH_CONNECT, 1L);
    Set(CURLOPT_FORBID_REUSE, 1L);
    Set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
}

CURLcode HttpExchange::OnTlsContext(CURL*, void* context, void* hook) {
    auto* tls = static_cast<SSL_CTX*>(context);
    // libcurl would write the session keys to a file that the environment names.
    SSL_CTX_set_keylog_callback(tls, nullptr);
    if (hook) SSL_CTX_set_cert_verify_callback(tls, &VerifyWithHook, hook);
    return CURLE_OK;
}

size_t HttpExchange::OnHeadLine(char* line, size_t, size_t size, void* self) {
    auto& exchange = *static_cast<HttpExchange*>(self);
    // Interim replies (1xx) end with an empty line too.
    if (Trim({line, size}, "\r\n").empty() && exchange.CurrentStatus() >= 200) exchange.headComplete_ = true;
    return size;
}

size_t HttpExchange::OnBody(char* bytes, size_t, size_t size, void* self) {
    Bytes& received = static_cast<HttpExchange*>(self)->received_;
    const ByteSpan piece = AsBytes({bytes, size});
    return Log::Guard(nullptr, [&] { received.insert(received.end(), piece.begin(), piece.end()); }) ? size : 0;
}

void HttpExchange::Advance() {
    int count = 0;
    const CURLMcode code = curl_multi_perform(multi_.get(), &count);
    if (code != CURLM_OK) Fail(HttpFailure::Connection, curl_multi_strerror(code));
    if (const CURLMsg* ending = curl_multi_info_read(multi_.get(), &count)) result_ = ending->data.result;
}

void HttpExchange::Abort() {
    aborted_ = true;
    curl_multi_wakeup(multi_.get());
}

void HttpExchange::FailIfAborted() const {
    if (aborted_) Fail(HttpFailure::Aborted, "The request was aborted");
}

void HttpExchange::CheckStillWanted() const {
    FailIfAborted();
    if (deadline_ && !result_ && Clock::realTime() >= *deadline_) Fail(HttpFailure::Timeout, "The request timed out");
}

template <class Condition>
void HttpExchange::WaitUntil(Condition ready) {
    CheckStillWanted();
    if (ready() || result_) return;

    const double began = Clock::realTime();
    for (Advance(); !ready() && !result_; Advance()) {
        if (Clock::realTime() - began > stallSeconds) Fail(HttpFailure::Timeout, "The server has stalled");
        curl_multi_poll(multi_.get(), nullptr, 0, kClockCheckMilliseconds, nullptr);
        CheckStillWanted();
    }
}

void HttpExchange::Send() {
    const CURLMcode code = curl_multi_add_handle(multi_.get(), easy_.get());
    if (code != CURLM_OK) Fail(HttpFailure::Connection, curl_multi_strerror(code));
    WaitUntil([&] { return headComplete_; });
    if (!headComplete_) FailWithResult();
    head_ = ReadHead();
}

size_t HttpExchange::Read(std::span<uint8_t> buffer) {
    if (handedOut_ == received_.size()) {
        received_.clear();
        handedOut_ = 0;
    }
    WaitUntil([&] { return !received_.empty(); });
    if (received_.empty() && result_ != CURLE_OK) FailWithResult();

    const size_t count = std::min(buffer.size(), received_.size() - handedOut_);
    std::copy_n(received_.begin() + handedOut_, count, buffer.begin());
    handedOut_ += count;
    return count;
}

int HttpExchange::CurrentStatus() const {
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

HttpHead HttpExchange::ReadHead() const {
    curl_off_t length = -1;
    curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return {.status = CurrentStatus(),
            .length = length,
            .chunked = ContainsIgnoreCase(Header("Transfer-Encoding"), "chunked"),
            .contentType = Header("Content-Type"),
            .location = Header("Location")};
}

std::string HttpExchange::Header(const char* name) const {
    curl_header* header = nullptr;
    return curl_easy_header(easy_.get(), name, 0, CURLH_HEADER, -1, &header) == CURLHE_OK ? header->value : "";
}

void HttpExchange::FailWithResult() const {
    if (headComplete_) Fail(HttpFailure::Cut, "The reply was cut short");
    if (result_ == CURLE_OK) Fail(HttpFailure::Connection, "The reply ended within its head");
    // The fixed text of the code, not libcurl's detailed one, which may quote the address or the reply.
    Fail(result_ == CURLE_OPERATION_TIMEDOUT ? HttpFailure::Timeout : HttpFailure::Connection,
         curl_easy_strerror(*result_));
}

void HttpExchange::Fail(HttpFailure failure, std::string_view reason) const {
    throw HttpError(failure, fmt::format("{} ({})", reason, authority_));
}

}  // namespace platform
