#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "platform/core/error.h"
#include "platform/media/video_player.h"
#include "platform/scene/scene_object.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::RunFrames;

constexpr double kFrame = 1.0 / 64;

/// Four pictures of 2 x 1 pixels at 8 a second; picture i is grey i.
class CountingStream final : public VideoStream {
public:
    int32_t width() const override { return 2; }
    int32_t height() const override { return 1; }
    double length() const override { return 0.5; }
    double frameRate() const override { return 8; }
    bool Next(VideoFrame& frame) override {
        if (next_ == 4) return false;
        if (next_ == damagedAt) throw Error("Damaged picture");
        frame = {.time = next_ / 8.0, .width = 2, .height = 1, .pixels = Bytes(8, static_cast<uint8_t>(next_))};
        ++next_;
        return true;
    }
    void Rewind() override { next_ = 0; }

    static inline int damagedAt = -1;

private:
    int next_ = 0;
};

class CountingDecoding final : public VideoDecoding {
public:
    std::unique_ptr<VideoStream> Open(const std::string& url) override {
        if (url != "intro.mp4") throw Error("No such video");
        return std::make_unique<CountingStream>();
    }
};

class VideoPlayerTest : public testing::Test {
protected:
    VideoPlayerTest() {
        support::StartDrivenPlatform();
        RunFrames(1);
        VideoDecoding::Install(&decoding);
        player = SceneObject::Create("Screen")->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        player->loopPointReached.AddListener([this](Ref<VideoPlayer>) { ++ends; });
        player->setUrl("intro.mp4");
    }
    // The player goes before its decoding, and the damage that a test asked for stays in it.
    ~VideoPlayerTest() override {
        if (player) DestroyImmediate(player->sceneObject());
        VideoDecoding::Install(nullptr);
        CountingStream::damagedAt = -1;
    }

    /// Runs empty frames until the open on another thread has been taken up, or five seconds have passed.
    template <class Done>
    static void Await(Done done) {
        for (int wait = 0; wait < 5000 && !done(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunFrames(1, 0);
        }
    }
    void AwaitPrepared() {
        Await([this] { return player->isPrepared(); });
        ASSERT_TRUE(player->isPrepared());
    }

    int shown() const { return player->texture().As<PixelTexture>()->GetPixel(0, 0).r * 255 + 0.5f; }

    CountingDecoding decoding;
    Ref<VideoPlayer> player;
    int ends = 0;
};

TEST_F(VideoPlayerTest, PlaysItsPicturesInTimeAndTellsOfTheEnd) {
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    AwaitPrepared();
    EXPECT_EQ(player->width(), 2);
    EXPECT_EQ(shown(), 0);
    RunFrames(8, kFrame);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(player->frame(), 1);
    RunFrames(16, kFrame);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(ends, 0);
    // The last picture lasts an eighth of a second too.
    RunFrames(8, kFrame);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(shown(), 3);
}

TEST_F(VideoPlayerTest, ALoopingVideoStartsOverAtItsEnd) {
    player->isLooping = true;
    player->Play();
    AwaitPrepared();
    RunFrames(32, kFrame);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(shown(), 0);
    RunFrames(8, kFrame);
    EXPECT_EQ(shown(), 1);
}

TEST_F(VideoPlayerTest, ALateFrameShowsOnlyTheLatestPictureThatIsDue) {
    player->Play();
    AwaitPrepared();
    RunFrames(1, 0.4);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(player->frame(), 3);
}

TEST_F(VideoPlayerTest, ADamagedVideoStopsWhereItIs) {
    CountingStream::damagedAt = 2;
    std::vector<std::string> errors;
    player->errorReceived.AddListener([&](Ref<VideoPlayer>, std::string message) { errors.push_back(message); });
    player->isLooping = true;
    player->Play();
    AwaitPrepared();
    const support::LogCapture log;
    RunFrames(40, kFrame);
    EXPECT_THAT(errors, testing::ElementsAre("Damaged picture"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerTest, PrepareAloneShowsTheFirstPictureAndWaits) {
    int prepared = 0;
    player->prepareCompleted.AddListener([&](Ref<VideoPlayer>) { ++prepared; });
    player->Prepare();
    AwaitPrepared();
    EXPECT_EQ(prepared, 1);
    RunFrames(16, kFrame);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(player->isPlaying());
    player->Stop();
    EXPECT_FALSE(player->texture());
    EXPECT_FALSE(player->isPrepared());
}

TEST_F(VideoPlayerTest, AVideoThatCannotBeOpenedIsReported) {
    const support::LogCapture log;
    std::vector<std::string> errors;
    player->errorReceived.AddListener([&](Ref<VideoPlayer>, std::string message) { errors.push_back(message); });
    player->setUrl("missing.mp4");
    player->Play();
    Await([&] { return !errors.empty(); });
    EXPECT_THAT(errors, testing::ElementsAre("No such video"));
    EXPECT_THAT(log.messages(LogType::Error), testing::ElementsAre("missing.mp4: No such video"));
    EXPECT_FALSE(player->isPrepared());

    VideoDecoding::Install(nullptr);
    player->setUrl("intro.mp4");
    player->Prepare();
    EXPECT_THAT(errors, testing::ElementsAre("No such video", "No video can be played on this device"));
}

}  // namespace
}  // namespace platform
