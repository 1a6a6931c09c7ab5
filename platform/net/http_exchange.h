#pragma once

#include <curl/curl.h>

#include <atomic>
#include <stop_token>

#include "platform/net/http.h"
#include "platform/net/http_session.h"
#include "platform/net/url.h"

namespace platform {

struct HttpHead {
    int status = 0;
    int64_t length = -1;
    bool chunked = false;
    std::string contentType;
    std::string location;
};

/// One request to one server and its reply, with no redirect followed: the part of `HttpStream` that speaks libcurl.
/// It moves only while its owner waits in it, so a slow reader holds the server back instead of filling memory.
class HttpExchange {
public:
    /// Sends nothing yet. `url` stands in for the call's own.
    HttpExchange(const Url& url, const HttpCall& call, std::stop_token stop);
    ~HttpExchange();

    /// Sends the request and waits for the reply's head.
    void Send();
    size_t Read(std::span<uint8_t> buffer);

    /// The rest may be used on any thread, also while another reads.
    const HttpHead& head() const { return head_; }
    void Abort();
    void FailIfAborted() const;
    [[noreturn]] void Fail(HttpFailure failure, std::string_view reason) const;

    std::atomic<double> stallSeconds;

private:
    struct AbortOnStop {
        HttpExchange* exchange;
        void operator()() const { exchange->Abort(); }
    };

    template <class Value>
    void Set(CURLoption option, Value value);
    void SetTransport(const Url& url);
    void SetRequest(const HttpCall& call);
    void AddHeader(const std::string& name, const std::string& value);
    void SetTrust();

    static size_t OnHeadLine(char* line, size_t, size_t size, void* self);
    static size_t OnBody(char* bytes, size_t, size_t size, void* self);
    static CURLcode OnTlsContext(CURL*, void* context, void* hook);

    /// Returns when `ready` holds or the transfer has ended.
    template <class Condition>
    void WaitUntil(Condition ready);
    void Advance();
    void CheckStillWanted() const;
    int CurrentStatus() const;
    std::string Header(const char* name) const;
    HttpHead ReadHead() const;
    [[noreturn]] void FailWithResult() const;

    const std::string authority_;
    const std::optional<double> deadline_;
    const std::shared_ptr<CertificateHook> certificateHook_;

    const HttpSession::Lease multi_;
    std::atomic<bool> aborted_ = false;
    std::stop_callback<AbortOnStop> onStop_;
    std::stop_callback<AbortOnStop> onShutdown_;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_{nullptr, &curl_slist_free_all};
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{curl_easy_init(), &curl_easy_cleanup};

    bool headComplete_ = false;
    HttpHead head_;
    /// Set once the transfer has ended.
    std::optional<CURLcode> result_;
    Bytes received_;
    size_t handedOut_ = 0;
};

}  // namespace platform
