/*
 * Builds animation clips as JSON text, gives them to a player on a two-bone character and reads
 * the bones back after frames or direct samples. The character stays inactive until Wake has
 * configured the player, because activation is what parses the data and starts Stand. Bone
 * positions encode the frame number, so a pose tells which frame, or which blend of two, was
 * shown. The last two tests cover components that drive a player or an Animation by themselves.
 */
#include "shell/character/native_animation_player.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animation.h"
#include "platform/device/frame_time.h"
#include "platform/math/random.h"
#include "shell/character/preview_cycles.h"
#include "shell/register_types.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/near_vector.h"

namespace {

using namespace platform;
using shell::GVNativeAnimationPlayer;
using support::NearVector;
using support::RunFrames;
using testing::ElementsAre;

/// A clip whose bone `bone` stands at (k, 10k, 100k) in frame k and turns about y by 10k degrees.
std::string ClipJson(const std::string& name, int frames, float fps, bool loop, bool lock, int bone = 0,
                     int positionsCut = 0, const char* skills = "[]") {
    std::string positions, rotations;
    for (int frame = 0; frame < frames; ++frame) {
        const Quaternion turn = Quaternion::Euler({0, 10.0f * frame, 0});
        // A cut leaves out the last positions but keeps every rotation, so the two lists of the
        // track disagree about the number of frames.
        if (frame < frames - positionsCut) {
            positions += fmt::format("{}{},{},{}", positions.empty() ? "" : ",", frame, 10 * frame, 100 * frame);
        }
        rotations += fmt::format("{}{},{},{},{}", rotations.empty() ? "" : ",", turn.x, turn.y, turn.z, turn.w);
    }
    return fmt::format(R"({{"name": "{}", "action": 3, "fps": {}, "frameCount": {}, "lockPositions": {}, "loop": {},
                           "pcSkillIds": {}, "tracks": [{{"index": {}, "positions": [{}], "rotations": [{}]}}]}})",
                       name, fps, frames, lock, loop, skills, bone, positions, rotations);
}

// Wraps the clips in the given order, which tests rely on when they pick a clip by its index.
std::string Source(std::initializer_list<std::string> clips) {
    std::string joined;
    for (const std::string& clip : clips) joined += (joined.empty() ? "" : ",") + clip;
    return R"({"clips": [)" + joined + "]}";
}

class NativeAnimation : public testing::Test {
protected:
    void SetUp() override {
        support::StartDrivenPlatform();
        keln::RegisterShellTypes();
        RunFrames(1);
        character = SceneObject::Create("Hero");
        // Adding the player to an active character would wake it before it has data or bones.
        character->SetActive(false);
        for (int bone = 0; bone < 2; ++bone) {
            bones.push_back(SceneObject::Create(fmt::format("bone{}", bone), character->transform())->transform());
        }
        player = character->AddComponent<GVNativeAnimationPlayer>();
    }

    // Call once the data is complete: the bones and text are set first, then activation makes the
    // player read them.
    void Wake(const std::string& json) {
        player->Configure(Create<TextAsset>(json), bones);
        character->SetActive(true);
    }

    Ref<SceneObject> character;
    std::vector<Ref<Transform>> bones;
    Ref<GVNativeAnimationPlayer> player;
    support::LogCapture log;
};

TEST_F(NativeAnimation, WakingParsesTheDataAndPlaysStand) {
    // Stand comes second and moves bone 1, while Run moves bone 0, so movement of bone 1 shows
    // that Stand was picked by name and not by position.
    Wake(Source({ClipJson("Run", 4, 10, true, false), ClipJson("Stand", 4, 10, true, false, 1)}));
    ASSERT_TRUE(player->currentClip());
    EXPECT_EQ(player->currentClip()->name, "Stand");
    EXPECT_EQ(player->currentClip()->action, 3);
    EXPECT_THAT(bones[1]->localPosition(), NearVector({0, 0, 0}));
    RunFrames(10, 0.01);
    // 0.1 s at 10 frames a second: frame 1.
    EXPECT_THAT(bones[1]->localPosition(), NearVector({1, 10, 100}, 1e-3f));
    EXPECT_TRUE(player->HasClip("Run"));
    // Clip names are compared with case.
    EXPECT_FALSE(player->HasClip("run"));
    EXPECT_EQ(player->FrameCount("Run"), 4);
    EXPECT_EQ(player->FrameCount("Walk"), 0);
}

TEST_F(NativeAnimation, LoopsWrapToTheirFirstFrameUnlessPositionsAreLocked) {
    Wake(Source({ClipJson("Loop", 10, 10, true, false), ClipJson("Locked", 10, 10, true, true),
                 ClipJson("Once", 10, 10, false, false)}));
    // A free loop also spends time going from its last frame back to the first, so 10 frames at 10
    // a second last 1 s. The other two have only 9 intervals and last 0.9 s.
    EXPECT_FLOAT_EQ(player->DurationSeconds("Loop"), 1.0f);
    EXPECT_FLOAT_EQ(player->DurationSeconds("Locked"), 0.9f);
    EXPECT_FLOAT_EQ(player->DurationSeconds("Once"), 0.9f);
    const GVNativeAnimationPlayer::Clip& loop = player->source->clips[0];
    // Halfway between frame 9 and frame 0: x is the mean of 9 and 0, and the turn is the middle of
    // 90 and 0 degrees.
    player->Sample(loop, 9.5f);
    EXPECT_THAT(bones[0]->localPosition(), NearVector({4.5f, 45, 450}, 1e-3f));
    EXPECT_NEAR(bones[0]->localEulerAngles().y, 45, 1e-2f);
    // Past the cycle of 10 frames, 10.25 wraps to 0.25.
    player->Sample(loop, 10.25f);
    EXPECT_THAT(bones[0]->localPosition(), NearVector({0.25f, 2.5f, 25}, 1e-3f));

    // Locked: bone 0 keeps the x and z of frame 0, and the cycle of 9 frames ends on frame 9.
    const GVNativeAnimationPlayer::Clip& locked = player->source->clips[1];
    player->Sample(locked, 8.5f);
    EXPECT_THAT(bones[0]->localPosition(), NearVector({0, 85, 0}, 1e-3f));
    // The locked cycle is 9 frames long, so 9.25 wraps to 0.25 and y becomes 2.5.
    player->Sample(locked, 9.25f);
    EXPECT_THAT(bones[0]->localPosition(), NearVector({0, 2.5f, 0}, 1e-3f));

    // Not looping: the last frame holds.
    player->Play("Once");
    RunFrames(64 * 3);
    EXPECT_THAT(bones[0]->localPosition(), NearVector({9, 90, 900}, 1e-3f));
}

TEST_F(NativeAnimation, AShortTrackIsSkippedAndBadRatesStartFromTheFirstFrame) {
    // Three positions against four rotations make this track unusable.
    const std::string shortTrack = ClipJson("Short", 4, 10, false, false, 0, 1);
    std::string both = shortTrack;
    // A second, whole track for bone 1 in the same clip.
    const std::string whole = ClipJson("Whole", 4, 10, false, false, 1);
    // The last bracket of a clip closes its track list. The second track is cut from its opening
    // brace up to that bracket and inserted before the same bracket of the first clip.
    both.insert(both.rfind(']'),
                "," + whole.substr(whole.find("{\"index\""), whole.rfind(']') - whole.find("{\"index\"")));
    Wake(Source({ClipJson("Stand", 4, -5, true, false), both, ClipJson("Far", 4, 10, false, false, 7),
                 ClipJson("Slow", 5, 0.5f, false, false)}));
    RunFrames(30);
    // A negative rate would look before the first frame.
    EXPECT_THAT(bones[0]->localPosition(), NearVector({0, 0, 0}));
    // A position that no clip contains, so an untouched bone can be told from one set to frame 0.
    bones[0]->setLocalPosition({-1, -1, -1});
    player->Sample(player->source->clips[1], 2);
    EXPECT_THAT(bones[0]->localPosition(), NearVector({-1, -1, -1}));
    EXPECT_THAT(bones[1]->localPosition(), NearVector({2, 20, 200}, 1e-3f));
    // This clip addresses bone 7 of a character with two bones; sampling it must simply pass.
    player->Sample(player->source->clips[2], 2);
    // Bone 1 stood at frame 2, so its return to zero shows that a time that is not a number is
    // taken as the first frame.
    player->Sample(player->source->clips[1], NAN);
    EXPECT_THAT(bones[1]->localPosition(), NearVector({0, 0, 0}));
    // Four intervals at half a frame a second would last 8 s; the result of 4 shows that the rate
    // counts as 1 here.
    EXPECT_FLOAT_EQ(player->DurationSeconds("Slow"), 4);
    // A name without a clip still gets a duration, 0.45 s.
    EXPECT_FLOAT_EQ(player->DurationSeconds("Nothing"), 0.45f);
}

TEST_F(NativeAnimation, PlayingAMissingClipWarnsOnceAndKeepsThePose) {
    Wake(Source({ClipJson("Stand", 4, 10, true, false)}));
    // After 0.15 s the clip is at frame 1.5, away from its start, so a restart caused by the
    // missing clip would change the pose.
    RunFrames(6, 0.025);
    const Vector3 pose = bones[0]->localPosition();
    player->Play("Jump");
    EXPECT_THAT(log.messages(LogType::Warning), ElementsAre("GV native animation missing: Jump"));
    EXPECT_EQ(player->currentClip()->name, "Stand");
    EXPECT_THAT(bones[0]->localPosition(), NearVector(pose));
}

TEST_F(NativeAnimation, AddedClipsKeepTheNamesThatArePresentAndSkillsFindTheirClip) {
    // The player has not woken and has no parsed data to add to, so nothing is added.
    EXPECT_EQ(player->AddClips(Create<TextAsset>(Source({ClipJson("Run", 4, 10, true, false)}))), 0);
    Wake(Source({ClipJson("Stand", 4, 10, true, false), ClipJson("Cut", 4, 10, false, false, 0, 0, "[7, 8]")}));
    EXPECT_EQ(player->AddClips(
                  Create<TextAsset>(Source({ClipJson("Stand", 2, 10, true, false), ClipJson("Run", 4, 10, true, false),
                                            ClipJson("Slash", 4, 10, false, false, 0, 0, "[8]")}))),
              2);
    // The clip already present, with four frames, wins over the added one with two.
    EXPECT_EQ(player->FrameCount("Stand"), 4);
    EXPECT_EQ(player->source->clips.size(), 4u);
    // Malformed text, empty text and no asset each add nothing and do not throw.
    EXPECT_EQ(player->AddClips(Create<TextAsset>("{not json")), 0);
    EXPECT_EQ(player->AddClips(Create<TextAsset>("")), 0);
    EXPECT_EQ(player->AddClips({}), 0);
    // Both Cut and Slash list skill 8; the clip that was there first is found.
    EXPECT_EQ(player->TryGetPcSkillClipName(8), "Cut");
    EXPECT_EQ(player->TryGetPcSkillClipName(9), std::nullopt);
    EXPECT_TRUE(player->TryPlayPcSkill(7));
    EXPECT_EQ(player->currentClip()->name, "Cut");
    EXPECT_FALSE(player->TryPlayPcSkill(1));
}

TEST_F(NativeAnimation, TheCycleStepsThroughStandRunAndAttack) {
    // The cycle keeps its deadlines in single precision: begin on a whole frame of 1/64 s, as the process's first test
    // does, so that they round the same wherever the clock stands.
    const double now = Time::time();
    // At 1.01 s, for example, 64.64 rounds up to 65, and a frame of 0.005625 s brings the clock to
    // 65/64. On a whole frame already, the step is zero.
    RunFrames(1, std::ceil(now * 64) / 64 - now);
    Wake(Source({ClipJson("Stand", 4, 10, true, false), ClipJson("Run", 4, 10, true, false),
                 ClipJson("Attack", 4, 10, true, false)}));
    const Ref<shell::GVNativeAnimationCycle> cycle = character->AddComponent<shell::GVNativeAnimationCycle>();
    cycle->standSeconds = 1;
    RunFrames(2);
    EXPECT_EQ(cycle->activeAction, "Stand");
    // 64 frames of 1/64 s make up the one second set for standing.
    RunFrames(64);
    EXPECT_EQ(cycle->activeAction, "Run");
    RunFrames(2 * 64);
    EXPECT_EQ(cycle->activeAction, "Attack");
    EXPECT_EQ(player->currentClip()->name, "Attack");
    const std::vector<std::string> lines = log.messages(LogType::Log);
    // The action is logged when it begins, not on each frame it lasts.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GV preview action: Run"), 1);
}

TEST_F(NativeAnimation, TheSceneStarterLoopsItsStatesAtDrawnSpeeds) {
    const Ref<SceneObject> prop = SceneObject::Create("Prop");
    // Kept inactive until the clips and the starter's fields are set, since the starter acts after
    // activation.
    prop->SetActive(false);
    const Ref<Animation> animation = prop->AddComponent<Animation>();
    animation->clips.push_back(Create<AnimationClip>());
    animation->clips.back()->setName("a");
    animation->clips.push_back(Create<AnimationClip>());
    animation->clips.back()->setName("b");
    const Ref<shell::sceneBuildAnimController> starter = prop->AddComponent<shell::sceneBuildAnimController>();
    starter->isRandomSpeed = true;
    starter->RandomRange = {0.5f, 1.5f};
    double place = 0;
    // The draws are 0.5 and then 1.0, which the range from 0.5 to 1.5 turns into speeds of 1.0 and
    // 1.5.
    SharedRandom::SetSource([&] { return place += 0.5; });
    prop->SetActive(true);
    RunFrames(1);
    // The source refers to a local variable, so it is taken out before an assertion can leave the
    // test.
    SharedRandom::SetSource({});
    ASSERT_EQ(animation->states().size(), 2u);
    EXPECT_FLOAT_EQ(animation->states()[0]->speed, 1.0f);
    EXPECT_FLOAT_EQ(animation->states()[1]->speed, 1.5f);
    EXPECT_EQ(animation->states()[0]->wrapMode, AnimationWrapMode::Loop);
    // The starter's own field keeps the speed drawn last.
    EXPECT_FLOAT_EQ(starter->speed, 1.5f);
}

}  // namespace
