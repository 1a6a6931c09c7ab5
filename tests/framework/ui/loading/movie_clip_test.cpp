/*
 * Sprite animations are played over an image with frames of fixed length, and the tests check the
 * frame shown, the order of events and the state left behind. `MakeFrames` builds the collection,
 * `MakeClip` lays a clip over a new image and collects its events, and `RunFrames` moves time on
 * by a count of steps of a given length. Expected indices therefore follow from elapsed time
 * multiplied by the frame rate.
 */
#include "framework/ui/loading/movie_clip.h"

#include "framework/ui/images/plain_image.h"
#include "framework/ui/loading/icon.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

class Frames final : public SpriteCollection_Dll {};
class Clip final : public PMovieClip_Dll {};
class Icon final : public PIcon_Dll {};
class Picture final : public PImage_Dll {};

class MovieClip : public ImageFixture {
protected:
    Ref<Frames> MakeFrames(int32_t count, int32_t rate) {
        const Ref<Frames> frames = Create<Frames>();
        frames->frameRate = rate;
        for (int32_t i = 0; i < count; ++i) {
            auto info = std::make_shared<SpriteInfo>();
            // Each sprite is cut one pixel further along, so comparing sprites tells which frame
            // is shown.
            info->sprite = Cut({static_cast<float>(i), 0, 1, 1});
            frames->sprites.push_back(info);
        }
        return frames;
    }
    /// A clip over a sprite image, recording its events.
    Ref<Clip> MakeClip(Ref<Frames> frames) {
        image = Add<Picture>(canvas, {0, 0, 10, 10});
        const Ref<Clip> clip = Attach<Clip>(image);
        clip->setAsset(frames);
        clip->AddListener(Delegate<void(MovieEvent)>([this](MovieEvent event) { events.push_back(event); }));
        return clip;
    }

    Ref<Picture> image;
    std::vector<MovieEvent> events;
};

TEST_F(MovieClip, LoopsAreCountedAndCompleteFollowsTheLast) {
    const Ref<Frames> frames = MakeFrames(10, 10);
    const Ref<Clip> clip = MakeClip(frames);
    clip->maxLoops = 2;
    clip->autoHide = true;
    clip->Play();
    EXPECT_TRUE(clip->playing());
    EXPECT_EQ(image->sprite(), frames->sprites[0]->sprite);
    // 18 steps are 0.5625 s, or 0.53125 s if the first has no length; at 10 frames a second both
    // fall in frame 5. The step counts below leave the same slack past 1 s and 2 s.
    support::RunFrames(18, 1.0 / 32);  // just past half a second
    EXPECT_EQ(clip->frameIndex(), 5);
    EXPECT_EQ(image->sprite(), frames->sprites[5]->sprite);
    EXPECT_TRUE(events.empty());
    support::RunFrames(16, 1.0 / 32);
    EXPECT_EQ(events, std::vector{MovieEvent::Loop});
    support::RunFrames(33, 1.0 / 32);
    EXPECT_EQ(events, (std::vector{MovieEvent::Loop, MovieEvent::Loop, MovieEvent::Complete}));
    EXPECT_FALSE(clip->playing());
    EXPECT_FALSE(clip->sceneObject()->activeSelf());
    // The last frame stays on the image after completion, although the clip's object is now
    // inactive.
    EXPECT_EQ(image->sprite(), frames->sprites[9]->sprite);
}

TEST_F(MovieClip, EventsFallOnExactFrameBoundaries) {
    const Ref<Frames> frames = MakeFrames(10, 10);
    const Ref<Clip> clip = MakeClip(frames);
    clip->maxLoops = 2;
    clip->autoHide = false;
    support::RunFrames(1);  // the process's first frame has no length
    clip->Play();
    support::RunFrames(5, 0.1);
    EXPECT_EQ(clip->frameIndex(), 5);
    support::RunFrames(4, 0.1);
    EXPECT_TRUE(events.empty());
    // Ten additions of 0.1 as doubles give slightly less than 1, so a clock that compared such a
    // sum with the loop's length would report the loop a step late.
    support::RunFrames(1, 0.1);  // 1 s
    EXPECT_EQ(events, std::vector{MovieEvent::Loop});
    EXPECT_EQ(clip->frameIndex(), 0);
    support::RunFrames(10, 0.1);  // 2 s
    EXPECT_EQ(events, (std::vector{MovieEvent::Loop, MovieEvent::Loop, MovieEvent::Complete}));
}

TEST_F(MovieClip, NoLoopsCompletesDuringPlayAndASlowRateRunsAtThreeFrames) {
    const Ref<Clip> clip = MakeClip(MakeFrames(4, 1));
    clip->maxLoops = 0;
    clip->autoHide = false;
    clip->Play();
    // No frame has run since `Play`, so the event was sent from inside that call.
    EXPECT_EQ(events, std::vector{MovieEvent::Complete});
    EXPECT_FALSE(clip->playing());
    EXPECT_TRUE(clip->sceneObject()->activeSelf());

    clip->maxLoops = -1;
    clip->Play();
    // At the stored rate of 1 the second frame would take a whole second. At three frames a second
    // it is due after 0.333 s, and even 11 counted steps make 0.344 s.
    support::RunFrames(12, 1.0 / 32);  // a third of a second and a little
    EXPECT_EQ(clip->frameIndex(), 1);
    clip->SetValue(3);
    EXPECT_EQ(clip->GetValue(), 3);
}

TEST_F(MovieClip, ClearingAnIconLeavesItsObjectActiveAndStillsTheClip) {
    const Ref<Frames> frames = MakeFrames(4, 10);
    const Ref<Clip> clip = MakeClip(frames);
    clip->Play();
    const Ref<Icon> icon = Attach<Icon>(image);
    // The placeholder, an empty key and an unknown key in turn; none of them may deactivate the
    // object or leave the clip running.
    icon->setIcon("NullIcon");
    icon->setIcon("");
    icon->setIcon("no such icon");
    support::RunFrames(8);
    EXPECT_TRUE(icon->sceneObject()->activeSelf());
    EXPECT_FALSE(clip->playing());
    EXPECT_FALSE(clip->enabled());
    EXPECT_FALSE(clip->asset());
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(image->sprite());
}

}  // namespace
}  // namespace keln
