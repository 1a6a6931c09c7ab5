#include "platform/media/audio_source.h"

#include <gmock/gmock.h>

#include "platform/media/audio_device.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::RunFrames;
using testing::ElementsAre;

constexpr double kFrame = 1.0 / 64;

/// Notes what it is told, as "start clip", "stop 1" and the latest mix of each voice.
class RecordingDevice final : public AudioDevice {
public:
    std::vector<std::string> calls;
    std::map<int64_t, std::pair<float, float>> mixes;

    int64_t Start(const AudioClip& clip, bool loop) override {
        calls.push_back("start " + clip.name() + (loop ? " looped" : ""));
        return ++last;
    }
    void Stop(int64_t voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void SetMix(int64_t voice, float volume, float pan) override { mixes[voice] = {volume, pan}; }
    void Forget(const AudioClip& clip) override { calls.push_back("forget " + clip.name()); }

    int64_t last = 0;
};

/// A second of sound at 1000 samples a second.
Ref<AudioClip> Clip(std::string name, int64_t samples = 1000) {
    const Ref<AudioClip> clip = Create<AudioClip>(
        Bytes(), AudioFacts{.encoding = AudioEncoding::Wav, .frequency = 1000, .channels = 1, .samples = samples});
    clip->setName(std::move(name));
    return clip;
}

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        support::StartDrivenPlatform();
        RunFrames(1);
        AudioDevice::Install(&device);
        object = SceneObject::Create("Speaker");
        source = object->AddComponent<AudioSource>();
        source->clip = Clip("voice");
    }
    // The speaker goes before its device, and the listener's volume is the process's.
    ~AudioSourceTest() override {
        if (object) DestroyImmediate(object);
        AudioDevice::Install(nullptr);
        AudioListener::setVolume(listenerVolume);
    }

    const float listenerVolume = AudioListener::volume();
    RecordingDevice device;
    Ref<SceneObject> object;
    Ref<AudioSource> source;
};

TEST_F(AudioSourceTest, PlaysItsClipToTheEndAndNoFurther) {
    source->Play();
    EXPECT_THAT(device.calls, ElementsAre("start voice"));
    EXPECT_TRUE(source->isPlaying());
    RunFrames(32, kFrame);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    RunFrames(32, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_THAT(device.calls, ElementsAre("start voice", "stop 1"));
}

TEST_F(AudioSourceTest, ADelayInSamplesWaitsBeforeTheSoundStarts) {
    source->Play(250);
    EXPECT_TRUE(source->isPlaying());
    RunFrames(15, kFrame);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(source->time(), 0);
    RunFrames(1, kFrame);
    EXPECT_THAT(device.calls, ElementsAre("start voice"));
    source->PlayDelayed(1);
    EXPECT_THAT(device.calls, ElementsAre("start voice", "stop 1"));
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopEndsThemAll) {
    source->loop = true;
    source->Play();
    source->PlayOneShot(Clip("click", 100), 0.5f);
    source->PlayOneShot(Clip("bell"));
    RunFrames(8, kFrame);
    EXPECT_THAT(device.calls, ElementsAre("start voice looped", "start click", "start bell", "stop 2"));
    EXPECT_FLOAT_EQ(device.mixes[3].first, 1);
    source->volume = 0.5f;
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(device.mixes[1].first, 0.5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_THAT(device.calls,
                ElementsAre("start voice looped", "start click", "start bell", "stop 2", "stop 1", "stop 3"));
}

TEST_F(AudioSourceTest, WithoutADeviceTimeRunsSilently) {
    AudioDevice::Install(nullptr);
    source->Play();
    RunFrames(40, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 40 / 64.0f);
    RunFrames(40, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundInSpaceFallsWithDistanceAndComesFromItsSide) {
    const Ref<AudioListener> ear = SceneObject::Create("Ear")->AddComponent<AudioListener>();
    source->spatialBlend = 1;
    source->minDistance = 2;
    source->loop = true;
    object->transform()->setPosition({8, 0, 0});
    source->Play();
    EXPECT_FLOAT_EQ(device.mixes[1].first, 0.25f);
    EXPECT_FLOAT_EQ(device.mixes[1].second, 1);
    object->transform()->setPosition({-600, 0, 0});
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(device.mixes[1].first, 0);
    source->spatialBlend = 0;
    source->mute = true;
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(device.mixes[1].first, 0);
    source->mute = false;
    AudioListener::setVolume(0.5f);
    RunFrames(1, kFrame);
    EXPECT_EQ(device.mixes[1], std::pair(0.5f, 0.0f));
    DestroyImmediate(ear->sceneObject());
}

TEST_F(AudioSourceTest, EachRolloffHasItsOwnFall) {
    const Ref<AudioListener> ear = SceneObject::Create("Ear")->AddComponent<AudioListener>();
    source->spatialBlend = 1;
    source->minDistance = 10;
    source->maxDistance = 110;
    source->loop = true;
    object->transform()->setPosition({0, 0, 60});
    source->Play();
    struct Case {
        AudioRolloffMode mode;
        float volume;
    };
    source->customRolloffCurve = Curve::Linear(0, 1, 1, 0.5f);
    for (const Case& c : {Case{AudioRolloffMode::Logarithmic, 1 / 6.0f}, Case{AudioRolloffMode::Linear, 0.5f},
                          Case{AudioRolloffMode::Custom, 1 - 0.5f * 60 / 110}}) {
        source->rolloffMode = c.mode;
        RunFrames(1, kFrame);
        EXPECT_FLOAT_EQ(device.mixes[1].first, c.volume) << static_cast<int>(c.mode);
    }
    AudioListener::setVolume(0.5f);
    source->ignoreListenerVolume = true;
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(device.mixes[1].first, 1 - 0.5f * 60 / 110);
    DestroyImmediate(ear->sceneObject());
}

TEST_F(AudioSourceTest, AClipPlayedAtAPointTakesItsObjectAlongWhenItEnds) {
    const Ref<AudioSource> shot = AudioSource::PlayClipAtPoint(Clip("boom", 500), {1, 2, 3}, 0.8f);
    EXPECT_EQ(shot->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(shot->sceneObject()->name(), "One shot audio");
    RunFrames(33, kFrame);
    EXPECT_FALSE(shot);
    EXPECT_THAT(device.calls, ElementsAre("start boom", "stop 1"));
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
    source->Play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    const support::LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_THAT(log.messages(LogType::Warning), ElementsAre("A disabled audio source cannot play"));
}

TEST_F(AudioSourceTest, AClipThatGoesIsForgottenByTheDevice) {
    DestroyImmediate(source->clip);
    EXPECT_THAT(device.calls, ElementsAre("forget voice"));
}

}  // namespace
}  // namespace platform
