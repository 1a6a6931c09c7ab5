#include "platform/crypto/byte_text.h"
#include "platform/crypto/digest.h"
#include "tests/platform/net/http_probe.h"
#include "tests/support/log_capture.h"

namespace platform::net_test {
namespace {

using testing::ElementsAre;

struct Pin : CertificateHook {
    explicit Pin(const TestCertificate& certificate) : digest(certificate.sha256()) {}
    bool ValidateCertificate(ByteSpan certificate) override {
        ++asked;
        return ToHex(Sha256(certificate)) == digest;
    }

    std::string digest;
    int asked = 0;
};

class Tls : public testing::Test {
protected:
    Tls() { server.Serve("/", "secure"); }
    // The certificate's file goes with the test, and the process's calls trust what they trusted before.
    ~Tls() override {
        Http::SetExtraCaFile({});
        unsetenv("SSL_CERT_FILE");
        unsetenv("CURL_CA_BUNDLE");
    }

    static HttpCall Login(const std::string& url, std::shared_ptr<CertificateHook> hook) {
        return {.url = url, .verb = HttpVerb::Post, .body = {'p', 'w'}, .certificateHook = std::move(hook)};
    }

    const TestCertificate certificate;
    LoopbackServer server{certificate};
};

TEST_F(Tls, ACertificateMustBeTrustedAndNameTheHost) {
    setenv("SSL_CERT_FILE", certificate.file().c_str(), 1);
    setenv("CURL_CA_BUNDLE", certificate.file().c_str(), 1);
    EXPECT_EQ(FailureOf({server.UrlOf("/")}), HttpFailure::Connection);
    EXPECT_EQ(server.bytesReceived(), 0);

    Http::SetExtraCaFile(certificate.file());
    EXPECT_EQ(Fetch({server.UrlOf("/")}), "secure");
    EXPECT_EQ(Fetch({server.UrlOf("/")}), "secure");
    EXPECT_EQ(server.connectionCount(), 2);

    const TestCertificate misnamed("DNS:elsewhere.example");
    const LoopbackServer impostor(misnamed);
    Http::SetExtraCaFile(misnamed.file());
    EXPECT_EQ(FailureOf({impostor.UrlOf("/")}), HttpFailure::Connection);
    EXPECT_EQ(impostor.bytesReceived(), 0);
    EXPECT_EQ(FailureOf({server.UrlOf("/")}), HttpFailure::Connection) << "an open connection outlived its trust";
    EXPECT_THROW(Http::SetExtraCaFile(certificate.file() + ".missing"), IoError);
}

TEST_F(Tls, APinReplacesTheChainAndTheNameForItsOwnCallOnly) {
    const TestCertificate misnamed("DNS:elsewhere.example");
    LoopbackServer pinned(misnamed);
    pinned.Serve("/", "pinned");
    const auto pin = std::make_shared<Pin>(misnamed);
    EXPECT_EQ(Fetch(Login(pinned.UrlOf("/"), pin)), "pinned");
    EXPECT_EQ(Fetch(Login(pinned.UrlOf("/"), pin)), "pinned");
    EXPECT_EQ(pin->asked, 2);

    const int64_t received = pinned.bytesReceived();
    EXPECT_EQ(FailureOf({pinned.UrlOf("/")}), HttpFailure::Connection);
    EXPECT_EQ(FailureOf(Login(pinned.UrlOf("/"), std::make_shared<Pin>(certificate))), HttpFailure::Connection);
    EXPECT_EQ(pinned.bytesReceived(), received);
}

TEST_F(Tls, AnotherCertificateOfThePinnedKeyGetsNoRequestBytes) {
    const TestCertificate twin(certificate, TestCertificate::kLoopbackNames);
    const HttpCall login = Login(server.UrlOf("/"), std::make_shared<Pin>(twin));
    Http::SetExtraCaFile(certificate.file());
    EXPECT_EQ(FailureOf(login), HttpFailure::Connection);
    EXPECT_EQ(server.bytesReceived(), 0);

    // This leaves an open connection and a session behind, either of which would skip the handshake.
    EXPECT_EQ(Fetch({server.UrlOf("/")}), "secure");
    const int64_t received = server.bytesReceived();
    EXPECT_EQ(FailureOf(login), HttpFailure::Connection);
    EXPECT_EQ(server.bytesReceived(), received);
}

TEST_F(Tls, APinCannotBeGotRound) {
    const auto pin = std::make_shared<Pin>(certificate);
    const LoopbackServer plain;
    EXPECT_EQ(FailureOf(Login(plain.UrlOf("/"), pin)), HttpFailure::Refused);

    const TestCertificate trusted;
    const LoopbackServer other(trusted);
    Http::SetExtraCaFile(trusted.file());
    server.On("/away", {ScriptedReply::Redirect(307, other.UrlOf("/"))});
    EXPECT_EQ(FailureOf(Login(server.UrlOf("/away"), pin)), HttpFailure::Connection);

    struct Broken : CertificateHook {
        bool ValidateCertificate(ByteSpan) override { throw Error("no digest"); }
    };
    const support::LogCapture log;
    EXPECT_EQ(FailureOf(Login(other.UrlOf("/"), std::make_shared<Broken>())), HttpFailure::Connection);
    EXPECT_THAT(log.messages(LogType::Exception), ElementsAre("no digest"));
    EXPECT_EQ(plain.connectionCount() + other.bytesReceived(), 0);
}

TEST_F(Tls, ARedirectNeverLeadsDownToHttpOrToAFile) {
    Http::SetExtraCaFile(certificate.file());
    LoopbackServer plain;
    plain.On("/up", {ScriptedReply::Redirect(302, server.UrlOf("/"))});
    plain.On("/up-and-down", {ScriptedReply::Redirect(302, server.UrlOf("/down"))});
    plain.On("/file", {ScriptedReply::Redirect(302, "file://" + certificate.keyFile())});
    server.On("/down", {ScriptedReply::Redirect(302, plain.UrlOf("/bottom"))});
    server.On("/file", {ScriptedReply::Redirect(302, "file://" + certificate.keyFile())});

    EXPECT_EQ(Fetch({plain.UrlOf("/up")}), "secure");
    for (const auto& url :
         {server.UrlOf("/down"), plain.UrlOf("/up-and-down"), server.UrlOf("/file"), plain.UrlOf("/file")}) {
        EXPECT_EQ(FailureOf({url}), HttpFailure::Refused) << url;
    }
    for (const auto& seen : plain.requests()) EXPECT_NE(seen.target, "/bottom");
}

}  // namespace
}  // namespace platform::net_test
