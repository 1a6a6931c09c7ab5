#include "platform/net/http_request.h"

#include <array>
#include <atomic>

#include "platform/core/utf.h"
#include "platform/device/clock.h"
#include "platform/net/http_session.h"
#include "platform/net/http_stream.h"

namespace platform {
namespace {

Bytes ReadToEnd(HttpStream& stream) {
    Bytes body;
    std::array<uint8_t, 16 * 1024> piece;
    while (const size_t count = stream.Read(piece)) body.insert(body.end(), piece.begin(), piece.begin() + count);
    return body;
}

}  // namespace

struct HttpRequest::Outcome {
    void Fetch(const HttpCall& call, std::stop_token stop) {
        try {
            HttpStream stream = HttpStream::OpenAnyStatus(call, std::move(stop));
            status = stream.status();
            body = ReadToEnd(stream);
            stream.RequireSuccess();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        done = true;
    }

    int status = 0;
    Bytes body;
    std::string error;
    std::atomic<bool> done = false;
};

HttpRequest::HttpRequest(HttpCall call, double timeoutSeconds)
    : call(std::move(call)), timeoutSeconds(timeoutSeconds) {}

HttpRequest::~HttpRequest() { abort_.request_stop(); }

void HttpRequest::Send() {
    if (outcome_) throw InvalidOperationError("The request has already been sent or aborted");
    const auto outcome = std::make_shared<Outcome>();
    call.deadline = Clock::realTime() + timeoutSeconds;
    HttpSession::RunInBackground([outcome, sent = call, stop = abort_.get_token()] { outcome->Fetch(sent, stop); });
    outcome_ = outcome;
}

void HttpRequest::Abort() {
    if (isDone()) return;
    abort_.request_stop();
    // The thread keeps the old outcome to itself, so nobody has to wait for it.
    outcome_ = std::make_shared<Outcome>();
    outcome_->error = "The request was aborted";
    outcome_->done = true;
}

bool HttpRequest::isDone() const { return outcome_ && outcome_->done; }

bool HttpRequest::succeeded() const { return isDone() && outcome_->error.empty(); }

const HttpRequest::Outcome& HttpRequest::outcome() const {
    static const Outcome pending;
    return isDone() ? *outcome_ : pending;
}

const std::string& HttpRequest::error() const { return outcome().error; }

int HttpRequest::status() const { return outcome().status; }

const Bytes& HttpRequest::body() const { return outcome().body; }

std::string HttpRequest::text() const { return RepairUtf8(AsText(body())); }

}  // namespace platform
