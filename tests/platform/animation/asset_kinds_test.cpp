/*
 * Loads animations, controllers, sounds and templates from bundles built in memory and checks what
 * arrives in the objects. Each test registers the platform's types, builds a bundle from pairs of
 * path and content, and loads by path. References between files are followed too, so a controller
 * or template has to end up with the same clip object that a direct load returns. Broken files are
 * expected to give an empty result and one log line that names the file and the fault.
 */
#include <gmock/gmock.h>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"
#include "platform/register_types.h"
#include "platform/scene/instantiate.h"
#include "tests/support/bundle_of.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::BundleOf;

/// A WAV header of one channel at 8 kHz, with 800 samples of 16 bits.
std::string Wav() {
    // The dots fill the four bytes where the size of the whole file belongs; the test expects the
    // sound to load with that filler in place.
    std::string file = "RIFF....WAVEfmt ";
    const auto put = [&](uint32_t value, int bytes) {
        // Writes the lowest byte first, as WAV requires: 8000 is 0x1F40, so four bytes become 40
        // 1F 00 00.
        for (int i = 0; i < bytes; ++i) file += static_cast<char>(value >> (8 * i));
    };
    put(16, 4);
    // In order: PCM format, one channel, 8000 samples a second, 16000 bytes a second (8000 * 2), 2
    // bytes per sample frame, 16 bits per sample. The sizes must agree with each other.
    put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    file += "data";
    // The data size in bytes, 800 samples of 2 bytes each; it must match the zeros appended below.
    put(1600, 4);
    return file + std::string(1600, '\0');
}

TEST(AnimationAssets, ClipsControllersAndSoundsLoadFromBundles) {
    // Types have to be registered before anything is loaded, as files name components and values
    // by their registered names.
    RegisterTypes();
    // The controller refers to the clip by its path in the bundle. The sound's extension is in
    // capitals on purpose, to show that case does not matter there.
    const Ref<Bundle> bundle = BundleOf({{"hero/wave.anim", R"({"wrapMode": "Loop", "curves": [
            {"path": "Arm", "channel": "EulerZ", "curve": {"keys": [[0, 0, 0, 0], [0.5, 90, 0, 0]]}}]})"},
                                         {"hero/hero.controller", R"({
            "parameters": [{"name": "Wave", "type": "Trigger"}],
            "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Wave", "clip": "hero/wave.anim"}],
                        "transitions": [{"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Wave"}]}]}]})"},
                                         {"sounds/ping.WAV", Wav()}});
    const Ref<AnimationClip> clip = bundle->Load<AnimationClip>("hero/wave.anim");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->wrapMode, AnimationWrapMode::Loop);
    // The length is the time of the last key.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    ASSERT_EQ(clip->curves().size(), 1u);
    EXPECT_EQ(clip->curves()[0].path, "Arm");

    const Ref<AnimatorController> controller = bundle->Load<AnimatorController>("hero/hero.controller");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->parameters[0].type, AnimatorParameterType::Trigger);
    // Compares references, not contents: loading the clip directly and through the controller must
    // give one shared object.
    EXPECT_EQ(controller->layers[0].states[1].clip, clip);

    const Ref<AudioClip> ping = bundle->Load<AudioClip>("sounds/ping.WAV");
    ASSERT_TRUE(ping);
    // 800 samples at 8000 a second last 0.1 s.
    EXPECT_FLOAT_EQ(ping->length(), 0.1f);
    // The name is the file's, without folder and extension.
    EXPECT_EQ(ping->name(), "ping");
}

TEST(AnimationAssets, TemplatesSetTheComponentsAndCopiesKeepThem) {
    RegisterTypes();
    // One template with four components. The values differ from what the tests elsewhere see as
    // defaults where possible, and the nested modules, curves and enum names each have to be read
    // in their own way.
    const Ref<Bundle> bundle = BundleOf({{"fx.prefab", R"({"components": [
            {"$type": "platform.ParticleSystem", "randomSeed": 9, "useAutoRandomSeed": false,"main": {"maxParticles": 5, "loop": false,
             "startLifetime": {"mode": "TwoConstants", "constantMin": 1, "constantMax": 2}},
             "emission": {"bursts": [{"time": 0, "count": 3}]}, "textureSheetAnimation": {"numTilesX": 4}},
            {"$type": "platform.Animation", "clip": "spin.anim", "wrapMode": "PingPong", "playAutomatically": false},
            {"$type": "platform.AudioSource", "clip": "ping.wav", "loop": true, "rolloffMode": "Linear"},
            {"$type": "platform.VideoPlayer", "url": "intro.mp4", "isLooping": true, "playOnAwake": false}]})"},
                                         {"spin.anim", R"({"curves": [{"channel": "EulerY", "curve":
            {"keys": [[0, 0, 0, 0], [1, 360, 0, 0]]}}]})"},
                                         {"ping.wav", Wav()}},
                                        "templates");
    const Ref<SceneObject> original = bundle->Load<SceneObject>("fx.prefab");
    ASSERT_TRUE(original);
    // All checks below look at the copy, so a member lost either in loading or in `Instantiate`
    // makes the test fail.
    const Ref<SceneObject> copy = Instantiate(original);
    const Ref<ParticleSystem> system = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(system->randomSeed, 9u);
    EXPECT_EQ(system->main.maxParticles, 5);
    EXPECT_FALSE(system->main.loop);
    EXPECT_EQ(system->main.startLifetime.mode, CurveMode::TwoConstants);
    EXPECT_EQ(system->main.startLifetime.constantMax, 2);
    EXPECT_EQ(system->emission.bursts.size(), 1u);
    EXPECT_EQ(system->textureSheetAnimation.numTilesX, 4);
    const Ref<Animation> animation = copy->GetComponent<Animation>();
    // The copy shares the clip with the bundle instead of owning a duplicate.
    EXPECT_EQ(animation->clip, bundle->Load<AnimationClip>("spin.anim"));
    EXPECT_EQ(animation->wrapMode(), AnimationWrapMode::PingPong);
    // The template turns `playAutomatically` off, so being copied must not start the clip.
    EXPECT_FALSE(animation->isPlaying());
    const Ref<AudioSource> source = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_EQ(source->clip, bundle->Load<AudioClip>("ping.wav"));
    EXPECT_EQ(copy->GetComponent<VideoPlayer>()->url(), "intro.mp4");
    EXPECT_TRUE(copy->GetComponent<VideoPlayer>()->isLooping);
}

TEST(AnimationAssets, FaultsNameTheFile) {
    RegisterTypes();
    const Ref<Bundle> bundle =
        BundleOf({{"bad.controller", R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "B"}]}]})"},
                  {"bad.anim", R"({"curves": [{"channel": "Colour"}]})"},
                  {"bad.ogg", "OggS but nothing more"}},
                 "faults");
    // Pairs of a path and a piece of the expected message: a transition to a state that does not
    // exist, an unknown channel name, and a sound that ends too early.
    for (const auto& [path, fault] : std::vector<std::pair<std::string, std::string>>{
             {"bad.controller", "has no state \"B\""}, {"bad.anim", "Colour"}, {"bad.ogg", "cut short"}}) {
        // A new capture for each file, so the line count below belongs to this load alone.
        const support::LogCapture log;
        // A faulty file gives an empty reference and does not throw. Asking for a plain `Object`
        // leaves the kind to be decided by the file.
        EXPECT_FALSE(bundle->Load<Object>(path));
        ASSERT_EQ(log.lines().size(), 1u) << path;
        EXPECT_THAT(log.lines()[0].message, testing::AllOf(testing::HasSubstr(path), testing::HasSubstr(fault)));
    }
}

}  // namespace
}  // namespace platform
