#include "platform/net/url.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/peer.h"

namespace platform {
namespace {

using namespace std::string_literals;

TEST(Url, IsTakenApart) {
    const Url url = Url::TryParse(" HTTPS://me:pw@Api.Example.COM:8443/a/../tệp 1%2F?x=1&y#top\n").value();
    EXPECT_EQ(url.scheme, "https");
    EXPECT_TRUE(url.hasUserInfo);
    EXPECT_EQ(url.user, "me");
    EXPECT_EQ(url.host, "api.example.com");
    EXPECT_EQ(url.port, 8443);
    EXPECT_EQ(url.query, "x=1&y");
    EXPECT_EQ(url.fragment, "top");
    EXPECT_EQ(url.ToString(), "https://api.example.com:8443/t%E1%BB%87p%201%2F?x=1&y#top");

    const Url bare = Url::TryParse("https://example.com:443").value();
    EXPECT_FALSE(bare.hasUserInfo || bare.user || bare.port || bare.query || bare.fragment);
    EXPECT_EQ(bare.ToString(), "https://example.com/");

    EXPECT_TRUE(Url::TryParse("https://example.com/?").value().query);
    EXPECT_TRUE(Url::TryParse("https://example.com/#").value().fragment);
    EXPECT_EQ(Url::TryParse("https://trusted.com@other.com/").value().user, "trusted.com");
    EXPECT_EQ(Url::TryParse("https://Ann%20Le@example.com/").value().user, "Ann%20Le");
    const Url passwordOnly = Url::TryParse("https://:pw@example.com/").value();
    EXPECT_TRUE(passwordOnly.hasUserInfo);
    EXPECT_NE(passwordOnly.user, "pw");
}

TEST(Url, TellsAddressesFromNames) {
    for (const std::string host : {"10.0.0.1", "[::1]", "[2001:DB8::7]:8443", "0x7f.1", "2130706433"}) {
        EXPECT_TRUE(Url::TryParse("https://" + host + "/").value().hasIpHost()) << host;
    }
    for (const std::string host : {"localhost", "10.0.0.1.example.com", "300.1.1.1", "10.0.0.1@example.com"}) {
        EXPECT_FALSE(Url::TryParse("https://" + host + "/").value().hasIpHost()) << host;
    }
}

TEST(Url, OnlyHttpsOrLoopbackIsTrustedToSteer) {
    for (const char* url : {"https://example.com/", "https://10.0.0.1/", "http://127.0.0.1:8080/", "http://127.9.9.9/",
                            "http://0x7f.1/", "http://[::1]/", "http://[0:0:0:0:0:0:0:1]/", "http://LOCALHOST/"}) {
        EXPECT_TRUE(Url::TryParse(url).value().isSecureOrLoopback()) << url;
    }
    for (const char* url :
         {"http://example.com/", "http://128.0.0.1/", "http://10.0.0.1/", "http://[::2]/", "http://[::ffff:127.0.0.1]/",
          "http://localhost.example.com/", "http://127.0.0.1.nip.io/", "ftp://127.0.0.1/"}) {
        EXPECT_FALSE(Url::TryParse(url).value().isSecureOrLoopback()) << url;
    }
}

TEST(Url, RefusesWhatIsNotAbsoluteOrWellFormed) {
    for (const std::string& text : {""s, "/android/res/a"s, "example.com/a"s, "localhost:80/a"s, "//example.com"s,
                                    "https://"s, "file:///etc/passwd"s, "https://a b/"s, "https://a:99999/"s,
                                    "https://[::1/"s, "https://a/b\r\nX: y"s, "https://a\0.b/"s}) {
        EXPECT_FALSE(Url::TryParse(text)) << text;
    }
}

TEST(Url, EscapesEveryByteAsPythonDoes) {
    std::string bytes(256, 0);
    std::iota(bytes.begin(), bytes.end(), 0);
    EXPECT_EQ(EscapeUriData(bytes),
              support::RunPython("import sys, urllib.parse\n"
                                 "print(urllib.parse.quote(sys.stdin.buffer.read(), safe=''), end='')",
                                 bytes));
}

}  // namespace
}  // namespace platform
