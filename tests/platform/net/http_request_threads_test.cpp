#include <thread>

#include "platform/core/thread_pool.h"
#include "platform/net/http_request.h"
#include "tests/platform/net/http_probe.h"
#include "tests/support/driven_frames.h"
#include "tests/support/test_process.h"

namespace platform::net_test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Pair;

class HttpRequests : public testing::Test {
protected:
    HttpRequests() {
        support::StartDrivenPlatform();
        server.On("/silent", {ScriptedReply::Silence()});
    }

    static std::shared_ptr<HttpRequest> Send(HttpCall call) {
        auto request = std::make_shared<HttpRequest>(std::move(call), 6);
        request->Send();
        return request;
    }

    static std::shared_ptr<HttpRequest> Finish(std::shared_ptr<HttpRequest> request) {
        while (!request->isDone()) std::this_thread::yield();
        return request;
    }

    LoopbackServer server;
};

TEST_F(HttpRequests, KeepsAWholeBodyWhateverTheStatus) {
    const struct {
        ScriptedReply reply;
        std::string text;
        std::string error;
    } cases[] = {
        {{.body = "Xin chào \xff", .status = 201}, "Xin chào \uFFFD", ""},
        {{.body = R"({"detail":"Sai"})", .status = 401}, R"({"detail":"Sai"})", "The server answered 401"},
        {ScriptedReply::Redirect(302, "/elsewhere"), "", "The server answered 302"},
        {{.body = "half a reply", .fault = Fault::Cut, .faultAt = 4}, "", "The reply was cut short"},
    };
    for (const auto& [reply, text, error] : cases) {
        server.On("/", {reply});
        const auto request =
            Finish(Send({server.UrlOf("/"), HttpVerb::Post, {{"Content-Encoding", "gzip"}}, {0, 1}, 0}));
        request->Abort();
        EXPECT_EQ(request->succeeded(), error.empty());
        EXPECT_EQ(request->status(), reply.status);
        EXPECT_EQ(request->text(), text);
        EXPECT_THAT(request->error(), HasSubstr(error));
        EXPECT_EQ(server.requests().back().body, std::string("\0\1", 2));
        EXPECT_THAT(server.requests().back().headers, Contains(Pair("content-encoding", "gzip")));
    }
}

TEST_F(HttpRequests, ABadAddressIsAnOrdinaryFailure) {
    const auto request = Finish(Send({"/auth/login"}));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 0);
    EXPECT_THROW(request->Send(), InvalidOperationError);
}

TEST_F(HttpRequests, TheTimeOutCountsFromSend) {
    Clock::Advance(100);
    const auto inTime = Send({server.UrlOf("/silent")});
    server.WaitForStalls(1);
    Clock::Advance(5.9);
    EXPECT_FALSE(inTime->isDone());
    server.Resume();
    EXPECT_TRUE(Finish(inTime)->succeeded());

    const auto late = Send({server.UrlOf("/silent")});
    Clock::Advance(6);
    EXPECT_THAT(Finish(late)->error(), HasSubstr("timed out"));
}

TEST_F(HttpRequests, AbortEndsItAtOnceAndALateReplyChangesNothing) {
    // Shutting down is for good, so it happens in a launch of its own.
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const auto request = Send({server.UrlOf("/silent")});
        server.WaitForStalls(1);
        request->Abort();
        EXPECT_TRUE(request->isDone());
        server.Resume();
        Http::Shutdown();
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->status(), 0);
    });
}

// The clock stands still here, so only the shutdown can end these calls.
TEST_F(HttpRequests, ShutdownWaitsForNoServer) {
    support::InOwnProcess(support::TestProcess::paths(), [&] {
        const auto pending = Send({server.UrlOf("/silent")});
        std::optional<HttpFailure> workerFailure;
        ThreadPool::Run([&] { workerFailure = FailureOf({server.UrlOf("/silent")}); });
        server.WaitForStalls(2);

        Engine::Shutdown();
        EXPECT_THAT(pending->error(), HasSubstr("aborted"));
        EXPECT_EQ(workerFailure, HttpFailure::Aborted);
        EXPECT_THAT(Send({server.UrlOf("/silent")})->error(), HasSubstr("aborted"));
        EXPECT_EQ(server.connectionCount(), 2);
    });
}

TEST(HttpRequestAtExit, APendingOneNeitherDelaysNorOutlivesTheProcess) {
    const auto exitWhileSending = [] {
        Clock::Drive(0);
        // The server outlasts the exit handlers, so it never ends the call for us.
        static auto* server = new LoopbackServer;
        static HttpRequest request({server->UrlOf("/")}, 6);
        server->On("/", {ScriptedReply::Silence()});
        std::atexit([] { std::_Exit(request.isDone() ? 0 : 1); });
        request.Send();
        server->WaitForStalls(1);
        std::exit(2);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileSending(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::net_test
