#include "framework/runtime/net/load_queue.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <stdexcept>

#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/device/frame_time.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// How one attempt of a scripted request goes.
struct Attempt {
    int frames = 0;
    bool error = false;
    bool fatal = false;
    bool throws = false;
};

class ScriptedRunner final : public ILoadRunner {
public:
    explicit ScriptedRunner(Attempt attempt) : _attempt(attempt) {}

    Routine Start() override { return Run(_attempt); }
    bool error() const override { return _attempt.error; }
    bool fatal() const override { return _attempt.fatal; }
    int64_t byteLoaded() const override { return 0; }
    int64_t byteTotal() const override { return 1; }
    void Dispose() override { ++disposed; }

    int disposed = 0;

private:
    static Routine Run(Attempt attempt) {
        for (int frame = 0; frame < attempt.frames; ++frame) co_yield Wait::Frame();
        if (attempt.throws) throw std::runtime_error("a broken runner");
    }

    Attempt _attempt;
};

/// A request whose attempts follow a script; the last entry repeats.
class ScriptedRequest final : public RequestOf<int, ScriptedRequest> {
public:
    explicit ScriptedRequest(std::string address, std::vector<Attempt> attempts = {{}}) : _script(std::move(attempts)) {
        url = std::move(address);
    }

    std::shared_ptr<ILoadRunner> CreateRunner() override {
        starts.push_back(Time::unscaledTime());
        const Attempt attempt = _script[std::min(starts.size(), _script.size()) - 1];
        auto runner = std::make_shared<ScriptedRunner>(attempt);
        runners.push_back(runner);
        return runner;
    }

    std::vector<double> starts;
    std::vector<std::shared_ptr<ScriptedRunner>> runners;

private:
    std::vector<Attempt> _script;
};

class LoadQueueTest : public testing::Test {
protected:
    LoadQueueTest() {
        support::StartDrivenPlatform();
        FileTools::Start();
        // Takes in how far the clock moved since an earlier test's last frame.
        Time::BeginFrame();
    }
    // The time scale is the process's.
    ~LoadQueueTest() override { Time::setTimeScale(1); }

    /// One frame of `seconds`, with the tasks stepped and the log printed.
    static void Frame(double seconds = 0.1) {
        Clock::Advance(seconds);
        Time::BeginFrame();
        CoroutineTask::Update();
        GlobalLogger::Release();
    }

    static std::shared_ptr<ScriptedRequest> Scripted(std::string url, std::vector<Attempt> attempts = {{}}) {
        return std::make_shared<ScriptedRequest>(std::move(url), std::move(attempts));
    }

    support::LogCapture log;
};

TEST_F(LoadQueueTest, ASecondRequestForAWaitingOrRunningUrlJoinsTheFirst) {
    const auto queue = LoadQueue::Create(1);
    std::vector<std::string> heard;
    const auto first = Scripted("http://a/1", {{.frames = 2}});
    EXPECT_EQ(queue->Load<ScriptedRequest>(first), first);
    const auto second = Scripted("http://a/1");
    const auto joined = queue->Load<int, ScriptedRequest>(
        second, [&](std::shared_ptr<ScriptedRequest>) { heard.push_back("second's callback"); }, false);
    EXPECT_EQ(joined, first);
    EXPECT_EQ(queue->waiting().ToString(), "waiting [1]");

    queue->Start();
    EXPECT_EQ(queue->running().ToString(), "runnig [1/1]");
    EXPECT_EQ(queue->idles().ToString(), "idles [0/1]");
    // Running now: a third joins it too.
    EXPECT_EQ(queue->Load<ScriptedRequest>(Scripted("http://a/1")), first);
    // Of another kind: nothing to give, or an error.
    EXPECT_EQ(queue->Load<Req_Bytes>(Scripted("http://a/1")), nullptr);
    EXPECT_THROW((queue->Load<Bytes, Req_Bytes>(Scripted("http://a/1"), nullptr, false)), ConversionError);

    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(first->starts.size(), 1u);
    EXPECT_TRUE(queue->Empty());
}

TEST_F(LoadQueueTest, APostSharesOnlyWithTheSamePost) {
    const auto post = [](std::string body) {
        auto request = Scripted("http://a/login", {{.frames = 3}});
        request->method = HttpMethod::Post;
        request->form = Json::Object({{"user", std::move(body)}});
        return request;
    };
    const auto queue = LoadQueue::Create(1);
    const auto get = Scripted("http://a/login");
    queue->Load<ScriptedRequest>(get);
    const auto alice = post("alice");
    EXPECT_EQ(queue->Load<ScriptedRequest>(alice), alice);
    const auto bob = post("bob");
    EXPECT_EQ(queue->Load<ScriptedRequest>(bob), bob);
    EXPECT_EQ(queue->Load<ScriptedRequest>(post("alice")), alice);
    EXPECT_EQ(queue->waiting().count(), 3);

    queue->Start();
    // A post that runs is shared with its twin alone.
    const auto queue2 = LoadQueue::Create(1);
    const auto running = post("carol");
    queue2->Load<ScriptedRequest>(running, true);
    EXPECT_EQ(queue2->Load<ScriptedRequest>(post("carol")), running);
    EXPECT_NE(queue2->Load<ScriptedRequest>(Scripted("http://a/login")), running);
}

TEST_F(LoadQueueTest, UnitsStartInArrivalOrderAndEachReleaseStartsTheOldestWaiting) {
    const auto queue = LoadQueue::Create(20);
    std::vector<std::shared_ptr<ScriptedRequest>> requests;
    for (int index = 0; index < 25; ++index) {
        requests.push_back(Scripted(fmt::format("http://a/{}", index), {{.frames = 1 + index % 2}}));
        queue->Load<ScriptedRequest>(requests.back(), true);
    }
    const auto started = [&] {
        int count = 0;
        for (const auto& request : requests) count += request->starts.empty() ? 0 : 1;
        return count;
    };
    EXPECT_EQ(started(), 20);
    EXPECT_TRUE(requests[19]->starts.size() == 1 && requests[20]->starts.empty());
    Frame();  // the ten one-frame requests end, and five of the waiting start
    EXPECT_EQ(started(), 25);
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_TRUE(queue->Empty());
    for (const auto& request : requests) EXPECT_EQ(request->runners.at(0)->disposed, 1);
}

TEST_F(LoadQueueTest, AFailedAttemptIsRepeatedAfterOneSecondOfUnscaledTime) {
    Time::setTimeScale(0);
    const auto queue = LoadQueue::Create(2);
    const auto request = Scripted("http://a/flaky", {{.error = true}, {.error = true}, {}});
    std::vector<LoadResult> heard;
    queue->Load<int, ScriptedRequest>(
        request, [&](std::shared_ptr<ScriptedRequest> done) { heard.push_back(done->result); }, true);
    for (int frame = 0; frame < 40; ++frame) Frame(0.1);

    ASSERT_EQ(request->starts.size(), 3u);
    EXPECT_GE(request->starts[1] - request->starts[0], 1.0);
    EXPECT_LT(request->starts[1] - request->starts[0], 1.3);
    EXPECT_GE(request->starts[2] - request->starts[1], 1.0);
    EXPECT_THAT(log.messages(LogType::Warning), ElementsAre(HasSubstr("Loading warn: retry=1\r\nurl=http://a/flaky"),
                                                            HasSubstr("Loading warn: retry=2\r\nurl=http://a/flaky")));
    EXPECT_TRUE(log.messages(LogType::Error).empty());
    // The scripted runner does not complete its request itself, so no listener heard of it; the unit is free.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(queue->Empty());
}

TEST_F(LoadQueueTest, AFatalOrThirdFailureEndsTheRequestInError) {
    const auto queue = LoadQueue::Create(2);
    const auto fatal = Scripted("http://a/fatal", {{.error = true, .fatal = true}});
    const auto broken = Scripted("http://a/broken", {{.error = true}});
    int errors = 0;
    const auto count = [&](std::shared_ptr<ScriptedRequest> done) { errors += done->error ? 1 : 0; };
    queue->Load<int, ScriptedRequest>(fatal, count, true);
    queue->Load<int, ScriptedRequest>(broken, count, true);
    for (int frame = 0; frame < 40; ++frame) Frame(0.1);

    EXPECT_EQ(fatal->starts.size(), 1u);
    EXPECT_EQ(broken->starts.size(), 3u);
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(fatal->isDone && fatal->result == LoadResult::Error);
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre(HasSubstr("Loading error: url=http://a/fatal, all retry complete"),
                            HasSubstr("Loading error: url=http://a/broken, all retry complete")));
    EXPECT_TRUE(queue->Empty());
}

TEST_F(LoadQueueTest, AUnitBetweenAttemptsEndsQuietlyOnceItsQueueIsGone) {
    auto queue = LoadQueue::Create(1);
    const auto request = Scripted("http://a/flaky", {{.frames = 1, .error = true}});
    std::vector<LoadResult> heard;
    queue->Load<int, ScriptedRequest>(
        request, [&](std::shared_ptr<ScriptedRequest> done) { heard.push_back(done->result); }, true);
    Frame();
    Frame();
    // The first attempt has failed; the unit waits for the second.
    ASSERT_EQ(request->starts.size(), 1u);
    const std::weak_ptr<LoadQueue> watched = queue;
    queue.reset();
    ASSERT_TRUE(watched.expired());
    for (int frame = 0; frame < 40; ++frame) Frame(0.1);

    EXPECT_EQ(request->starts.size(), 1u);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(request->isDone);
    EXPECT_TRUE(log.messages(LogType::Error).empty());
    EXPECT_EQ(request->runners[0]->disposed, 1);
}

TEST_F(LoadQueueTest, AThrowingRunnerOrListenerStillReleasesItsUnit) {
    const auto queue = LoadQueue::Create(1);
    queue->Load<ScriptedRequest>(Scripted("http://a/throws", {{.frames = 1, .throws = true}}), true);
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_TRUE(queue->Empty());

    const auto failing = Scripted("http://a/fails", {{.frames = 1, .error = true, .fatal = true}});
    queue->Load<int, ScriptedRequest>(
        failing, [](std::shared_ptr<ScriptedRequest>) { throw std::runtime_error("a broken listener"); }, true);
    const auto next = Scripted("http://a/next", {{.frames = 1}});
    queue->Load<ScriptedRequest>(next);
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_EQ(next->starts.size(), 1u);
    Frame();
    Frame();
    EXPECT_TRUE(queue->Empty());
}

TEST_F(LoadQueueTest, EmptyAndClearRequest) {
    const auto queue = LoadQueue::Create(1);
    EXPECT_TRUE(queue->Empty());
    const auto running = Scripted("http://a/1", {{.frames = 1}});
    const auto dropped = Scripted("http://a/2");
    queue->Load<ScriptedRequest>(running);
    EXPECT_FALSE(queue->Empty());
    queue->Start();
    queue->Load<ScriptedRequest>(dropped);
    queue->ClearRequest();
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_TRUE(queue->Empty());
    EXPECT_TRUE(dropped->starts.empty());
    EXPECT_FALSE(dropped->isDone);
}

/// An asset that is already in the cache.
struct CachedAsset final : IFileAsset {
    std::string id() const override { return path; }
    HashCode hashCode() const override { return HashCode(1, 2, 3, 4); }
    void setHashCode(HashCode) override {}
    int64_t version() const override { return 0; }
    void setVersion(int64_t) override {}
    int64_t fileSize() const override { return 1; }
    void setFileSize(int64_t) override {}
    AssetStorge storge() const override { return where; }
    void setStorge(AssetStorge value) override { where = value; }
    std::string filePath() const override { return path; }

    std::string path;
    AssetStorge where = AssetStorge::Persist;
};

TEST_F(LoadQueueTest, FiftyThousandCachedRequestsDrainInOneCallOnAFlatStack) {
    const auto queue = LoadQueue::Create(20);
    const auto catalogue = std::make_shared<StreamLoadCounter>();
    std::vector<std::shared_ptr<Req_AssetFile>> requests;
    uintptr_t deepest = UINTPTR_MAX, shallowest = 0;
    int heard = 0;
    const Req_AssetFile::Listener listener = [&](std::shared_ptr<Req_AssetFile>, LoadResult result) {
        // The frame itself: the sanitizer may keep locals elsewhere.
        const auto address = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        deepest = std::min(deepest, address);
        shallowest = std::max(shallowest, address);
        heard += result == LoadResult::OK ? 1 : 0;
    };
    for (int index = 0; index < 50'000; ++index) {
        auto asset = std::make_shared<CachedAsset>();
        asset->path = fmt::format("data/{}.bytes", index);
        requests.push_back(std::make_shared<Req_AssetFile>(asset, catalogue));
        queue->LoadAsset(requests.back(), listener);
    }
    queue->Start();
    EXPECT_EQ(heard, 50'000);
    EXPECT_LT(shallowest - deepest, 64u * 1024);
    EXPECT_TRUE(queue->Empty());
    // Already cached: not counted as new downloads.
    EXPECT_EQ(catalogue->streamLoaded, 0);
    EXPECT_TRUE(requests.back()->isDone);
}

}  // namespace
}  // namespace keln
