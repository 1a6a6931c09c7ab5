#pragma once

#include <curl/curl.h>

#include <stop_token>

#include "platform/net/http.h"
#include "platform/net/http_session.h"
#include "platform/net/url.h"

namespace platform {

/// One request to one server and its reply, with no redirect followed: the part of `HttpStream` that speaks libcurl.
/// It moves only while its owner waits in it, so a slow reader holds the server back instead of filling memory.
class HttpExchange {
public:
    /// Sends nothing yet. `url` stands in for the call's own.
    HttpExchange(const Url& url, const HttpCall& call, std::stop_token stop);
    ~HttpExchange();

    /// Sends the request and waits for the reply's head.
    void Send();
    int status() const;
    int64_t length() const;
    std::string Header(const char* name) const;
    size_t Read(std::span<uint8_t> buffer);

    [[noreturn]] void Fail(HttpFailure failure, std::string_view reason) const;

    double stallSeconds;

private:
    struct Wake {
        CURLM* multi;
        void operator()() const { curl_multi_wakeup(multi); }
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
    [[noreturn]] void FailWithResult() const;

    const std::string authority_;
    const std::optional<double> deadline_;
    const std::shared_ptr<CertificateHook> certificateHook_;
    const std::stop_token stop_;
    const std::stop_token shutdown_;

    const HttpSession::Lease multi_;
    std::stop_callback<Wake> wakeOnStop_;
    std::stop_callback<Wake> wakeOnShutdown_;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_{nullptr, &curl_slist_free_all};
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{curl_easy_init(), &curl_easy_cleanup};

    bool headComplete_ = false;
    /// Set once the transfer has ended.
    std::optional<CURLcode> result_;
    Bytes received_;
    size_t handedOut_ = 0;
};

}  // namespace platform
