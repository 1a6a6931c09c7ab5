#include <sys/resource.h>

#include <future>

#include "platform/crypto/digest.h"
#include "platform/device/clock.h"
#include "tests/platform/net/http_probe.h"
#include "tests/support/sample_bytes.h"

namespace platform::net_test {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Key;
using testing::Not;
using testing::Pair;

long PeakKilobytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class HttpStreams : public testing::Test {
protected:
    HttpCall To(const std::string& target) const { return {server.UrlOf(target)}; }

    LoopbackServer server;
};

TEST_F(HttpStreams, GetPostAndHeadShareOneConnection) {
    const std::string content(AsText(support::NoiseBytes(300'000)));
    server.On("/a%20b", {{.body = content, .headers = {{"content-TYPE", "text/plain; charset=utf-8"}}}});

    for (const HttpVerb verb : {HttpVerb::Get, HttpVerb::Post, HttpVerb::Head}) {
        HttpCall call{server.UrlOf("/a b?t=1#top"), verb, {{"X-Mark", "1"}}, support::NoiseBytes(2 << 20)};
        HttpStream reply = HttpStream::Open(call);
        EXPECT_EQ(reply.length(), 300'000);
        EXPECT_EQ(reply.contentType(), "text/plain; charset=utf-8");
        EXPECT_TRUE(BodyOf(std::move(reply)) == (verb == HttpVerb::Head ? "" : content));

        const support::ReceivedRequest seen = server.requests().back();
        EXPECT_EQ(seen.method, verb == HttpVerb::Get ? "GET" : verb == HttpVerb::Post ? "POST" : "HEAD");
        EXPECT_EQ(seen.target, "/a%20b?t=1");
        EXPECT_TRUE(seen.body == (verb == HttpVerb::Post ? AsText(call.body) : ""));
        EXPECT_THAT(seen.headers, AllOf(Contains(Pair("x-mark", "1")), Not(Contains(Key("expect"))),
                                        Not(Contains(Key("content-type")))));
    }
    Fetch({server.UrlOf("/a b"), HttpVerb::Post});
    EXPECT_THAT(server.requests().back().headers, Contains(Pair("content-length", "0")));
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(HttpStreams, ABodyEndsProperlyOrIsReportedCut) {
    const struct {
        ScriptedReply reply;
        int64_t length;
        std::string body;
        std::optional<HttpFailure> failure = {};
    } cases[] = {
        {{}, 0, ""},
        {{.body = "abc", .repeat = 2, .framing = Framing::Chunked}, -1, "abcabc"},
        {{.body = "abc", .framing = Framing::UntilClose}, -1, "abc"},
        {{.body = "abcdef", .fault = Fault::Cut, .faultAt = 4}, 6, "abcd", HttpFailure::Cut},
        {{.body = "abc", .framing = Framing::Chunked, .fault = Fault::Cut, .faultAt = 3}, -1, "abc", HttpFailure::Cut},
        {{.body = "abc", .claimedLength = "9000000000000000000"}, 9'000'000'000'000'000'000, "abc", HttpFailure::Cut},
        {{.body = std::string(3 << 20, 'x'), .fault = Fault::Cut, .faultAt = 2 << 20},
         3 << 20,
         std::string(2 << 20, 'x'),
         HttpFailure::Cut},
        // Last, since the surplus may be taken for the start of the next reply.
        {{.body = "abcdef", .claimedLength = "2"}, 2, "ab"},
    };
    for (const auto& [reply, length, expected, failure] : cases) {
        SCOPED_TRACE(expected.substr(0, 10));
        server.On("/", {reply});
        HttpStream stream = HttpStream::Open(To("/"));
        EXPECT_EQ(stream.length(), length);
        std::string body;
        EXPECT_EQ(FailureOf([&] { ReadInto(body, stream); }), failure);
        EXPECT_TRUE(body == expected);
    }
}

TEST_F(HttpStreams, FailuresAreToldApartAndQuoteNoCredentials) {
    server.On("/silent", {{.fault = Fault::Cut, .faultAt = ScriptedReply::kBeforeHead}});
    server.On("/negative", {{.body = "abc", .claimedLength = "-3"}});
    server.On("/moved", {ScriptedReply::Redirect(302, "ftp://me:hush@127.0.0.1/")});
    const std::string closed = LoopbackServer().UrlOf("/?token=hush", "me:hush@127.0.0.1");
    const std::pair<HttpCall, HttpFailure> cases[] = {
        {{server.UrlOf("/missing?token=hush", "me:hush@127.0.0.1")}, HttpFailure::Status},
        {{closed}, HttpFailure::Connection},
        {To("/silent"), HttpFailure::Connection},
        {To("/negative"), HttpFailure::Connection},
        {To("/moved"), HttpFailure::Refused},
        {{"me:hush@127.0.0.1/rootless"}, HttpFailure::Refused},
        {{"file://localhost/etc/passwd"}, HttpFailure::Refused},
        {{.url = server.UrlOf("/"), .headers = {{"Authorization", "hush\r\nX-Smuggled: 1"}}}, HttpFailure::Refused},
    };
    for (const auto& [call, failure] : cases) {
        EXPECT_EQ(FailureOf(call), failure) << call.url;
        EXPECT_THAT(ErrorOf([&] { Fetch(call); }), Not(HasSubstr("hush")));
    }
    for (const auto& seen : server.requests()) EXPECT_THAT(seen.headers, Not(Contains(Key("authorization"))));
}

TEST_F(HttpStreams, TakesNothingFromTheEnvironment) {
    const support::TempFolder home;
    home.Write(".netrc", "default login me password hush\n");
    const LoopbackServer proxy;
    setenv("HOME", home.path().c_str(), 1);
    for (const char* name : {"http_proxy", "all_proxy"}) setenv(name, proxy.UrlOf("").c_str(), 1);
    for (const char* name : {"no_proxy", "NO_PROXY"}) unsetenv(name);

    server.Serve("/", "direct");
    EXPECT_EQ(Fetch(To("/")), "direct");
    EXPECT_THAT(server.requests().at(0).headers, Not(Contains(Key("authorization"))));
}

TEST_F(HttpStreams, RedirectsKeepOnlyWhatTheyMay) {
    LoopbackServer other;
    for (LoopbackServer* each : {&server, &other}) each->Serve("/dir/end", "arrived");
    const struct {
        int status;
        LoopbackServer& target;
        std::string method;
    } cases[] = {
        {301, server, "GET"}, {302, other, "GET"}, {303, server, "GET"}, {307, server, "POST"}, {308, other, "POST"}};

    for (const auto& [status, target, method] : cases) {
        SCOPED_TRACE(status);
        const bool sameServer = &target == &server;
        server.On("/dir/start", {ScriptedReply::Redirect(status, sameServer ? "end" : other.UrlOf("/dir/end"))});
        EXPECT_EQ(Fetch({server.UrlOf("/dir/start"), HttpVerb::Post, {{"authorization", "key"}}, {'x'}}), "arrived");
        const support::ReceivedRequest seen = target.requests().back();
        EXPECT_EQ(seen.method, method);
        EXPECT_EQ(seen.body, method == "POST" ? "x" : "");
        EXPECT_EQ(seen.headers.contains("authorization"), sameServer);
    }
}

TEST_F(HttpStreams, ARedirectPastTheLimitIsTheReply) {
    server.On("/loop", {ScriptedReply::Redirect(302, "/loop")});
    EXPECT_EQ(HttpStream::OpenAnyStatus({.url = server.UrlOf("/loop"), .redirectLimit = 3}).status(), 302);
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(FailureOf(To("/loop")), HttpFailure::Status);
}

TEST_F(HttpStreams, AnotherThreadAbortsTheWaitForTheHeadOrTheBody) {
    Clock::Drive(0);
    int stalls = 0;
    for (const int64_t stallAt : {ScriptedReply::kBeforeHead, int64_t{2}, int64_t{32} << 20}) {
        server.On("/", {{.body = std::string(1 << 20, 'x'), .repeat = 33, .fault = Fault::Stall, .faultAt = stallAt}});
        std::stop_source abort;
        auto failure =
            std::async([&] { return FailureOf([&] { BodyOf(HttpStream::Open(To("/"), abort.get_token())); }); });
        server.WaitForStalls(++stalls);
        abort.request_stop();
        EXPECT_EQ(failure.get(), HttpFailure::Aborted);
    }
    server.Serve("/", "the next call is unharmed");
    EXPECT_EQ(Fetch(To("/")), "the next call is unharmed");
}

TEST_F(HttpStreams, TheStallLimitHoldsForEachReadAndNotForTheWhole) {
    Clock::Drive(0);
    server.On("/", {{.body = "abcd", .fault = Fault::Stall, .faultAt = 2}});
    HttpStream slow = HttpStream::Open(To("/"));
    server.WaitForStalls(1);
    Clock::Advance(1000);
    server.Resume();
    EXPECT_EQ(BodyOf(std::move(slow)), "abcd");

    HttpStream stalled = HttpStream::Open({.url = server.UrlOf("/"), .stallSeconds = 1e9});
    stalled.setStallSeconds(5);
    auto failure = std::async([&] { return FailureOf([&] { BodyOf(std::move(stalled)); }); });
    while (failure.wait_for(10ms) != std::future_status::ready) Clock::Advance(1);
    EXPECT_EQ(failure.get(), HttpFailure::Timeout);
    EXPECT_GT(Clock::realTime(), 1005);
}

TEST_F(HttpStreams, ALongBodyArrivesInOrderAndIsNeverHeldWhole) {
    constexpr int kCopies = 128;
    const Bytes block = support::NoiseBytes(1'000'003);
    server.On("/", {{.body = std::string(AsText(block)), .repeat = kCopies}});
    HttpStream stream = HttpStream::Open(To("/"));
    const long peakBefore = PeakKilobytes();

    Md5Hasher received, sent;
    for (uint8_t piece[512]; const size_t count = stream.Read(piece);) received.Update({piece, count});
    for (int copy = 0; copy < kCopies; ++copy) sent.Update(block);
    EXPECT_EQ(received.Finish(), sent.Finish());
    EXPECT_LT(PeakKilobytes() - peakBefore, 48 * 1024);
}

TEST_F(HttpStreams, ALongBodyCanBeDroppedHalfRead) {
    Clock::Drive(0);
    for (const Fault fault : {Fault::None, Fault::Stall}) {
        server.On("/", {{.body = std::string(1 << 20, 'x'), .repeat = 1000, .fault = fault, .faultAt = 2 << 20}});
        HttpStream stream = HttpStream::Open(To("/"));
        uint8_t piece[8192];
        for (size_t total = 0; total < 2 << 20;) total += stream.Read(piece);
        EXPECT_EQ(stream.length(), 1000 << 20);
    }
    server.Serve("/", "the next call is unharmed");
    EXPECT_EQ(Fetch(To("/")), "the next call is unharmed");
}

TEST_F(HttpStreams, ManyRunSideBySide) {
    constexpr int kCalls = 24;
    std::vector<std::future<std::string>> bodies;
    for (int call = 0; call < kCalls; ++call) {
        const std::string path = "/" + std::to_string(call);
        server.On(path, {{.body = path, .fault = Fault::Stall, .faultAt = 1}});
        bodies.push_back(std::async(&Fetch, To(path)));
    }
    server.WaitForStalls(kCalls);
    server.Resume();
    for (int call = 0; call < kCalls; ++call) EXPECT_EQ(bodies[call].get(), "/" + std::to_string(call));
}

}  // namespace
}  // namespace platform::net_test
