/*
 * Provides a real resource site for the network tests: a Python server that runs on a worker
 * thread and serves a temporary folder, an asset record to ask for, and a loop that runs frames
 * until a condition holds. The site reports its port through a file in a second folder, and C++
 * talks to it over HTTP afterwards. Driven time moves frame by frame, while the server and the
 * workers need real time, so the loop supplies both.
 */
#pragma once

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/file_asset.h"
#include "framework/runtime/tasks/coroutine_task.h"
#include "platform/core/file.h"
#include "platform/device/clock.h"
#include "platform/device/frame_time.h"
#include "platform/json/json.h"
#include "platform/net/http.h"
#include "platform/net/http_stream.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_certificate.h"

namespace keln::net_test {

/// A resource site and bucket in Python, over HTTP or TLS, serving the files of a folder. The first step of a path
/// says how: "ok" serves the file, "cut" closes after half of it, "stall" stops after half until the end, "flaky"
/// fails twice with 500 before it serves, and "bucket" is an object-storage bucket named so, which wants a signed
/// request. POST "/echo" answers with the body and the Content-Type it got. "/count" tells how often each path was
/// asked for.
constexpr char kSiteServer[] = R"(
import http.server, json, os, ssl, sys, threading, time, urllib.parse
root, port_file, certificate, key = sys.argv[1:]
counts, lock = {}, threading.Lock()

# A test process that ends without its destructors (a launch of its own ends so) takes its site with it.
def orphaned(parent=os.getppid()):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)
threading.Thread(target=orphaned, daemon=True).start()

class Site(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args): pass
    def head(self, status, length, kind='application/octet-stream'):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(length))
        self.end_headers()
    def reply(self, status, body, kind='application/octet-stream'):
        self.head(status, len(body), kind)
        self.wfile.write(body)
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.reply(200, json.dumps({'type': self.headers.get('Content-Type'), 'body': body.decode()}).encode())
    def do_HEAD(self): self.serve(True)
    def do_GET(self): self.serve(False)
    def serve(self, head_only):
        path = urllib.parse.unquote(self.path.split('?')[0])
        with lock:
            counts[path] = counts.get(path, 0) + 1
            seen = counts[path]
        if path == '/quit':
            self.reply(200, b'bye')
            threading.Thread(target=self.server.shutdown).start()
            return
        if path == '/count':
            return self.reply(200, json.dumps(counts).encode())
        mode, _, name = path[1:].partition('/')
        if mode == 'bucket' and not self.headers.get('Authorization', '').startswith('OSS the-id:'):
            return self.reply(403, b'unsigned')
        file = os.path.join(root, name)
        if not os.path.isfile(file):
            return self.reply(404, b'')
        if mode == 'flaky' and seen <= 2:
            return self.reply(500, b'')
        data = open(file, 'rb').read()
        self.head(200, len(data))
        if head_only:
            return
        if mode in ('cut', 'stall'):
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            if mode == 'stall':
                time.sleep(120)
            self.close_connection = True
            return
        self.wfile.write(data)

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Site)
server.daemon_threads = True
if certificate:
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(certificate, key)
    server.socket = tls.wrap_socket(server.socket, server_side=True)
with open(port_file + '.new', 'w') as out:
    out.write(str(server.server_port))
os.rename(port_file + '.new', port_file)
server.serve_forever()
)";

// Owns the server for its own lifetime: the constructor returns once the port is known, and the
// destructor asks the script to quit and waits for it. The future member and the declared
// destructor mean that an object can be neither copied nor moved.
class ResourceSite {
public:
    explicit ResourceSite(const support::TestCertificate* certificate = nullptr)
        : _scheme(certificate ? "https" : "http") {
        // Has to come before the first https request, since the site's certificate is the test's
        // own. The requests of CountOf and of the destructor depend on it too.
        if (certificate) Http::SetExtraCaFile(certificate->file());
        const std::string portFile = _control.PathOf("port");
        // The script unpacks its arguments into exactly four names, so the places for certificate
        // and key are passed even when no certificate was given.
        const std::vector<std::string> arguments = {_files.path(), portFile, certificate ? certificate->file() : "",
                                                    certificate ? certificate->keyFile() : ""};
        // RunPython keeps this thread until the script ends, so a ready future means that the site
        // is gone. The arguments are captured by value because the thread outlives the
        // constructor.
        _server = std::async(std::launch::async, [arguments] { support::RunPython(kSiteServer, "", arguments); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The script binds to port 0, which lets the system choose, then writes the number to a
        // file beside this one and renames it. Once the file exists, the number in it is therefore
        // complete.
        while (!FileExists(portFile)) {
            // The wait doubles as the pause of the loop. If the script has already ended, get()
            // rethrows its error at once, which tells more than the timeout after 20 s.
            if (_server.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready) _server.get();
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the site did not start");
        }
        _port = _control.Read("port");
    }
    // The script answers "/quit" first and then shuts its server down, which lets RunPython return
    // and get() finish. Exceptions are swallowed because one that leaves a destructor ends the
    // process.
    ~ResourceSite() {
        try {
            Get("/quit");
            _server.get();
        } catch (const std::exception&) {
        }
    }

    /// Where the resource folder "android/res" is found in that mode.
    std::string RootOf(const std::string& mode) const {
        return fmt::format("{}://127.0.0.1:{}/{}", _scheme, _port, mode);
    }
    // Host and port without a scheme, unlike RootOf.
    std::string endpoint() const { return "127.0.0.1:" + _port; }
    /// A resource file, as the site holds it.
    std::string Put(const std::string& name, const std::string& content) const {
        // The script reads a file anew for each request, so files may be put or replaced while it
        // runs. Put("a.txt", ...) is then found at "/ok/android/res/a.txt".
        return _files.Write("android/res/" + name, content);
    }
    // The path is the one the site saw: with its leading slash and mode, unescaped and without a
    // query, as in "/flaky/android/res/a.txt". HEAD and GET requests are counted together.
    int CountOf(const std::string& path) const { return Json::Parse(Get("/count"))[path].AsInt32(); }

private:
    // Reads pieces until one comes back with 0 bytes. The status is not looked at, so an error's
    // body is returned like any other.
    std::string Get(const std::string& path) const {
        HttpStream reply = HttpStream::Open({.url = fmt::format("{}://127.0.0.1:{}{}", _scheme, _port, path)});
        std::string body;
        uint8_t piece[4096];
        while (const size_t count = reply.Read(piece)) body.append(reinterpret_cast<const char*>(piece), count);
        return body;
    }

    std::string _scheme;
    // Root of the served files. The folder below holds just the port file, so that it cannot be
    // asked for as a resource.
    support::TempFolder _files;
    support::TempFolder _control;
    // Declared after the folders so that it is destroyed before them: a future from std::async
    // waits for its thread in its destructor, and the folders must last as long as the script.
    std::future<void> _server;
    std::string _port;
};

/// A file-backed record, as the catalogue would hold it.
struct TestAsset final : IFileAsset {
    TestAsset(std::string file, HashCode hash, int64_t size) : path(std::move(file)), hashValue(hash), bytes(size) {}

    // The path serves as both id and file path, so two records with the same path cannot be told
    // apart by id.
    std::string id() const override { return path; }
    HashCode hashCode() const override { return hashValue; }
    void setHashCode(HashCode value) override { hashValue = value; }
    int64_t version() const override { return 1; }
    // The version is fixed at 1 and a new one is dropped, while hash, size and storage place can
    // be changed.
    void setVersion(int64_t) override {}
    int64_t fileSize() const override { return bytes; }
    void setFileSize(int64_t value) override { bytes = value; }
    AssetStorge storge() const override { return where; }
    void setStorge(AssetStorge value) override { where = value; }
    std::string filePath() const override { return path; }

    std::string path;
    HashCode hashValue;
    int64_t bytes;
    AssetStorge where = AssetStorge::Remote;
};

/// Runs frames of `seconds` of driven time until `done`, giving the workers and the site real time between them.
inline bool RunFramesUntil(const std::function<bool()>& done, double seconds = 0.01) {
    // Measured on the steady clock, since driven time moves on with each frame and would run out
    // too early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is asked before the deadline, so nothing runs if it already holds, and a
    // success in the last frame still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Real time for the workers and the server. A frame takes at least 1 ms and moves the
        // clock by 10 ms by default, so driven time can run up to ten times as fast as real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The clock moves before the frame begins, so the frame and the tasks stepped in it see
        // the new time. The log is released last and so includes what the tasks wrote.
        Clock::Advance(seconds);
        Time::BeginFrame();
        CoroutineTask::Update();
        GlobalLogger::Release();
    }
    return true;
}

}  // namespace keln::net_test
