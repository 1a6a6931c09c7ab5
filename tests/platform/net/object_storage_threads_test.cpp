#include <ctime>
#include <future>

#include "platform/core/file.h"
#include "platform/device/clock.h"
#include "platform/net/object_storage.h"
#include "tests/platform/net/http_probe.h"
#include "tests/support/peer.h"

namespace platform::net_test {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// Answers that many requests: with the object's name when the date is the present and the signature fits, else with
/// a refusal that quotes the credentials, as real services do.
constexpr char kBucketServer[] = R"(
import http.server, os, ssl, sys, urllib.parse
root, certificate, key, port_file, count = sys.argv[1:]
sys.path.insert(0, root)
from sample.services import storage

class Bucket(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        host, date, given = self.headers['Host'], self.headers['Date'], self.headers['Authorization']
        name = urllib.parse.unquote(self.path)
        if '.store.' in host:
            name = '/' + host.split('.')[0] + name
        good = storage.is_signed(given, date, name, {'the-id': 'the-secret'})
        body = (name if good else given).encode()
        self.send_response(200 if good else 403, given)
        self.send_header('Content-Length', len(body))
        self.end_headers()
        self.wfile.write(body)

tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
tls.load_cert_chain(certificate, key)
server = http.server.HTTPServer(('127.0.0.1', 0), Bucket)
server.socket, server.timeout = tls.wrap_socket(server.socket, server_side=True), 10
with open(port_file + '.new', 'w') as file:
    file.write(str(server.server_port))
os.rename(port_file + '.new', port_file)
for _ in range(int(count)):
    server.handle_request()
)";

class Storage : public testing::Test {
protected:
    Storage() { Http::SetExtraCaFile(certificate.file()); }
    // The certificate's file goes with the test.
    ~Storage() override { Http::SetExtraCaFile({}); }

    static std::string Get(std::string endpoint, std::string_view bucket, std::string_view key,
                           std::string secret = "the-secret") {
        return BodyOf(ObjectStorage(std::move(endpoint), "the-id", std::move(secret)).GetObject(bucket, key));
    }

    const TestCertificate certificate;
};

TEST_F(Storage, APythonServerRecomputesTheSignature) {
    // The server takes only a signature of the present.
    Clock::Drive(static_cast<double>(std::time(nullptr)));
    const support::TempFolder folder;
    const auto server = std::async([&] {
        support::RunPython(kBucketServer, "",
                           {KELN_SOURCE_FOLDER, certificate.file(), certificate.keyFile(), folder.PathOf("port"), "5"});
    });
    while (!FileExists(folder.PathOf("port"))) ASSERT_EQ(server.wait_for(5ms), std::future_status::timeout);
    const std::string port = ":" + folder.Read("port");

    const std::string key = "android/res/bản đồ+1%?#.ab";
    for (const std::string& endpoint :
         {"127.0.0.1" + port, "localhost" + port, "http://localhost" + port + "/", "store.localhost" + port}) {
        EXPECT_EQ(Get(endpoint, "game-res", key), "/game-res/" + key);
    }
    EXPECT_THAT(ErrorOf([&] { Get("localhost" + port, "game-res", key, "a-wrong-secret"); }),
                AllOf(HasSubstr("403"), Not(HasSubstr("the-id")), Not(HasSubstr("secret"))));
}

TEST_F(Storage, ACutBodyOrARedirectFails) {
    LoopbackServer server(certificate);
    const auto get = [&] { Get(server.UrlOf(""), "res", "a"); };
    for (const Framing framing : {Framing::Length, Framing::Chunked, Framing::UntilClose}) {
        server.On("/res/a", {{.body = "abcd", .framing = framing, .fault = Fault::Cut, .faultAt = 2}});
        EXPECT_EQ(FailureOf(get), HttpFailure::Cut) << static_cast<int>(framing);
    }
    server.On("/res/a", {ScriptedReply::Redirect(307, "/res/b")});
    server.Serve("/res/b", "another object");
    EXPECT_EQ(FailureOf(get), HttpFailure::Status);
}

TEST_F(Storage, NoSettingCanSteerTheRequestElsewhere) {
    const LoopbackServer server(certificate);
    const std::string here = server.UrlOf("");
    const std::array<std::string, 3> cases[] = {{"", "res", "a"},  {here + "/path", "res", "a"},
                                                {here, "", "a"},   {"example.com", "localhost/", "a"},
                                                {here, "res", ""}, {here, "res", "../other/a"}};
    for (const auto& [endpoint, bucket, key] : cases) {
        EXPECT_EQ(FailureOf([&] { Get(endpoint, bucket, key); }), HttpFailure::Refused) << endpoint << bucket << key;
    }
    EXPECT_THAT(ErrorOf([&] { ObjectStorage(here, "the-id\r\nX: y", "s").GetObject("res", "a"); }),
                AllOf(HasSubstr("malformed"), Not(HasSubstr("the-id"))));
    EXPECT_EQ(server.connectionCount(), 0);
}

}  // namespace
}  // namespace platform::net_test
