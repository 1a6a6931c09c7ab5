#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <list>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace support {
namespace {

/// Ends the service of one connection.
struct ConnectionOver {};

using Framing = ScriptedReply::Framing;
using Fault = ScriptedReply::Fault;

ReceivedRequest ParseHead(const std::string& head) {
    ReceivedRequest request;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines >> request.method >> request.target, line);
    for (std::string name; std::getline(lines, name, ':') && std::getline(lines >> std::ws, line, '\r');) {
        std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::tolower(letter); });
        request.headers[name] = line;
        lines.ignore();
    }
    return request;
}

int64_t LengthOf(const ScriptedReply& reply) { return std::ssize(reply.body) * reply.repeat; }

std::string HeadOf(const ScriptedReply& reply) {
    std::ostringstream head;
    head << "HTTP/1.1 " << reply.status << " Scripted\r\n";
    for (const auto& [name, value] : reply.headers) head << name << ": " << value << "\r\n";
    if (reply.framing == Framing::Length) {
        head << "Content-Length: " << reply.claimedLength.value_or(std::to_string(LengthOf(reply))) << "\r\n";
    } else {
        head << (reply.framing == Framing::Chunked ? "Transfer-Encoding: chunked\r\n" : "Connection: close\r\n");
    }
    return head.str() + "\r\n";
}

/// Only the server's threads block the signal, so a client that let it through would still be found out.
void BlockBrokenPipeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

struct LoopbackServer::State {
    using Script = std::list<std::shared_ptr<const ScriptedReply>>;

    void Listen();
    void AcceptAll();
    std::shared_ptr<const ScriptedReply> RecordAndPickReply(const ReceivedRequest& request);
    void Stall();

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls{nullptr, &SSL_CTX_free};
    int listener = -1;
    int port = 0;
    std::jthread acceptor;

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Script> scripts;
    std::vector<ReceivedRequest> requests;
    std::set<int> openSockets;
    std::vector<std::jthread> servers;
    int64_t bytesReceived = 0;
    int stalls = 0;
    int resumedStalls = 0;
    bool stopping = false;
};

class LoopbackServer::Connection {
public:
    Connection(State& state, int socket)
        : state_(state), socket_(socket), tls_(state.tls ? SSL_new(state.tls.get()) : nullptr) {}

    ~Connection() {
        SSL_free(tls_);
        const std::lock_guard lock(state_.mutex);
        state_.openSockets.erase(socket_);
        close(socket_);
    }

    void Serve() try {
        if (tls_ && (!SSL_set_fd(tls_, socket_) || SSL_accept(tls_) != 1)) return;
        while (true) {
            const ReceivedRequest request = ReadRequest();
            Answer(*state_.RecordAndPickReply(request), request.method != "HEAD");
        }
    } catch (const ConnectionOver&) {
    }

private:
    void Receive() {
        char piece[16384];
        const ssize_t count = tls_ ? SSL_read(tls_, piece, sizeof piece) : read(socket_, piece, sizeof piece);
        if (count <= 0) throw ConnectionOver();
        unread_.append(piece, count);
        const std::lock_guard lock(state_.mutex);
        state_.bytesReceived += count;
    }

    std::string Take(size_t count) {
        while (unread_.size() < count) Receive();
        return std::exchange(unread_, unread_.substr(count)).substr(0, count);
    }

    ReceivedRequest ReadRequest() {
        while (unread_.find("\r\n\r\n") == unread_.npos) Receive();
        ReceivedRequest request = ParseHead(Take(unread_.find("\r\n\r\n") + 4));
        if (request.headers.contains("content-length")) request.body = Take(stoul(request.headers["content-length"]));
        return request;
    }

    void Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t count =
                tls_ ? SSL_write(tls_, bytes.data(), bytes.size()) : write(socket_, bytes.data(), bytes.size());
            if (count <= 0) throw ConnectionOver();
            bytes.remove_prefix(count);
        }
    }

    void SendBodyRange(const ScriptedReply& reply, int64_t from, int64_t to) {
        while (from < to) {
            const auto piece = std::string_view(reply.body).substr(from % reply.body.size(), to - from);
            if (reply.framing == Framing::Chunked)
                Send((std::ostringstream() << std::hex << piece.size() << "\r\n").str());
            Send(piece);
            if (reply.framing == Framing::Chunked) Send("\r\n");
            from += piece.size();
        }
    }

    void Suffer(Fault fault) {
        if (fault == Fault::Cut) throw ConnectionOver();
        if (fault == Fault::Stall) state_.Stall();
    }

    void Answer(const ScriptedReply& reply, bool withBody) {
        if (reply.faultAt == ScriptedReply::kBeforeHead) Suffer(reply.fault);
        Send(HeadOf(reply));
        if (!withBody) return;

        const int64_t faultAt = std::clamp<int64_t>(reply.faultAt, 0, LengthOf(reply));
        SendBodyRange(reply, 0, faultAt);
        if (reply.faultAt != ScriptedReply::kBeforeHead) Suffer(reply.fault);
        SendBodyRange(reply, faultAt, LengthOf(reply));
        if (reply.framing == Framing::Chunked) Send("0\r\n\r\n");
        if (reply.framing == Framing::UntilClose || reply.claimedLength) {
            if (tls_) SSL_shutdown(tls_);
            throw ConnectionOver();
        }
    }

    State& state_;
    const int socket_;
    SSL* const tls_;
    std::string unread_;
};

void LoopbackServer::State::Listen() {
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(listener, generic, size) != 0 || listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, generic, &size) != 0) {
        throw std::runtime_error("cannot listen on the loopback interface");
    }
    port = ntohs(address.sin_port);
    acceptor = std::jthread([this] { AcceptAll(); });
}

void LoopbackServer::State::AcceptAll() {
    BlockBrokenPipeSignal();
    for (int socket; (socket = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const std::lock_guard lock(mutex);
        openSockets.insert(socket);
        servers.emplace_back([this, socket] { Connection(*this, socket).Serve(); });
    }
}

std::shared_ptr<const ScriptedReply> LoopbackServer::State::RecordAndPickReply(const ReceivedRequest& request) {
    const std::lock_guard lock(mutex);
    requests.push_back(request);
    Script& script = scripts[request.target.substr(0, request.target.find('?'))];
    if (script.empty()) return std::make_shared<ScriptedReply>(ScriptedReply{.status = 404});
    const auto reply = script.front();
    if (script.size() > 1) script.pop_front();
    return reply;
}

void LoopbackServer::State::Stall() {
    std::unique_lock lock(mutex);
    const int number = ++stalls;
    changed.notify_all();
    changed.wait(lock, [&] { return stopping || resumedStalls >= number; });
    if (stopping) throw ConnectionOver();
}

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) { state_->Listen(); }

LoopbackServer::LoopbackServer(const TestCertificate& certificate) : state_(std::make_unique<State>()) {
    state_->tls.reset(SSL_CTX_new(TLS_server_method()));
    if (SSL_CTX_use_certificate_chain_file(state_->tls.get(), certificate.file().c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(state_->tls.get(), certificate.keyFile().c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("cannot load the test certificate");
    }
    state_->Listen();
}

LoopbackServer::~LoopbackServer() {
    shutdown(state_->listener, SHUT_RDWR);
    state_->acceptor.join();
    close(state_->listener);
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        for (const int socket : state_->openSockets) shutdown(socket, SHUT_RDWR);
        state_->changed.notify_all();
    }
    state_->servers.clear();
}

int LoopbackServer::port() const { return state_->port; }

std::string LoopbackServer::UrlOf(const std::string& target, const std::string& host) const {
    return (state_->tls ? "https://" : "http://") + host + ":" + std::to_string(port()) + target;
}

void LoopbackServer::On(const std::string& path, std::vector<ScriptedReply> replies) {
    State::Script script;
    for (ScriptedReply& reply : replies) script.push_back(std::make_shared<ScriptedReply>(std::move(reply)));
    const std::lock_guard lock(state_->mutex);
    state_->scripts[path] = std::move(script);
}

void LoopbackServer::Resume() {
    const std::lock_guard lock(state_->mutex);
    state_->resumedStalls = state_->stalls;
    state_->changed.notify_all();
}

std::vector<ReceivedRequest> LoopbackServer::requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int LoopbackServer::connectionCount() const {
    const std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->servers.size());
}

int64_t LoopbackServer::bytesReceived() const {
    const std::lock_guard lock(state_->mutex);
    return state_->bytesReceived;
}

void LoopbackServer::WaitForStalls(int count) const {
    std::unique_lock lock(state_->mutex);
    if (!state_->changed.wait_for(lock, std::chrono::seconds(30), [&] { return state_->stalls >= count; })) {
        throw std::runtime_error("the expected request never stalled");
    }
}

}  // namespace support
