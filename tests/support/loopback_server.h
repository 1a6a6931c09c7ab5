#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_certificate.h"

namespace support {

struct ReceivedRequest {
    std::string method;
    /// The path and the query, as they were sent.
    std::string target;
    /// By lower-case name.
    std::map<std::string, std::string> headers;
    std::string body;
};

struct ScriptedReply {
    enum class Framing { Length, Chunked, UntilClose };
    /// A stall lasts until `LoopbackServer::Resume`.
    enum class Fault { None, Cut, Stall };
    static constexpr int64_t kBeforeHead = -1;

    static ScriptedReply Redirect(int status, std::string location) {
        return {.status = status, .headers = {{"Location", std::move(location)}}};
    }
    static ScriptedReply Silence() { return {.fault = Fault::Stall, .faultAt = kBeforeHead}; }

    std::string body = {};
    int status = 200;
    std::map<std::string, std::string> headers = {};
    /// The body is sent this many times over, so that a huge one takes no memory.
    int64_t repeat = 1;
    Framing framing = Framing::Length;
    /// The Content-Length to announce in place of the true one.
    std::optional<std::string> claimedLength = {};
    Fault fault = Fault::None;
    /// How many bytes of the body are sent before the fault.
    int64_t faultAt = 0;
};

/// An HTTP/1.1 server on a free port of 127.0.0.1 that answers as it is told, and keeps what it receives. It uses none
/// of our own network code. Any thread; it closes its connections and ends its threads when it goes.
///
///     LoopbackServer server;
///     server.On("/file", {{.status = 500}, {.body = "second try"}});
class LoopbackServer {
public:
    LoopbackServer();
    /// Speaks TLS.
    explicit LoopbackServer(const TestCertificate& certificate);
    ~LoopbackServer();

    int port() const;
    std::string UrlOf(const std::string& target, const std::string& host = "127.0.0.1") const;

    /// The replies for a path, whatever the method and the query: one for each request in turn, and then the last one
    /// again. Other paths get 404.
    void On(const std::string& path, std::vector<ScriptedReply> replies);
    void Serve(const std::string& path, std::string body) { On(path, {{.body = std::move(body)}}); }
    /// Lets the replies that have stalled so far go on.
    void Resume();

    std::vector<ReceivedRequest> requests() const;
    int connectionCount() const;
    /// Of requests, whole or not. A TLS handshake does not count.
    int64_t bytesReceived() const;
    /// Until that many replies have stalled since the start. Throws after 30 s.
    void WaitForStalls(int count) const;

private:
    class Connection;
    struct State;

    std::unique_ptr<State> state_;
};

}  // namespace support
