#include <gmock/gmock.h>

#include "platform/animation/animator.h"
#include "platform/media/audio_clip.h"
#include "platform/register_types.h"
#include "tests/support/bundle_of.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::BundleOf;

/// A WAV header of one channel at 8 kHz, with 800 samples of 16 bits.
std::string Wav() {
    std::string file = "RIFF....WAVEfmt ";
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file += static_cast<char>(value >> (8 * i));
    };
    put(16, 4);
    put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    file += "data";
    put(1600, 4);
    return file + std::string(1600, '\0');
}

TEST(AnimationAssets, ClipsControllersAndSoundsLoadFromBundles) {
    RegisterTypes();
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
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    ASSERT_EQ(clip->curves().size(), 1u);
    EXPECT_EQ(clip->curves()[0].path, "Arm");

    const Ref<AnimatorController> controller = bundle->Load<AnimatorController>("hero/hero.controller");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->parameters[0].type, AnimatorParameterType::Trigger);
    EXPECT_EQ(controller->layers[0].states[1].clip, clip);

    const Ref<AudioClip> ping = bundle->Load<AudioClip>("sounds/ping.WAV");
    ASSERT_TRUE(ping);
    EXPECT_FLOAT_EQ(ping->length(), 0.1f);
    EXPECT_EQ(ping->name(), "ping");
}

TEST(AnimationAssets, FaultsNameTheFile) {
    RegisterTypes();
    const Ref<Bundle> bundle =
        BundleOf({{"bad.controller", R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "B"}]}]})"},
                  {"bad.anim", R"({"curves": [{"channel": "Colour"}]})"},
                  {"bad.ogg", "OggS but nothing more"}},
                 "faults");
    for (const auto& [path, fault] : std::vector<std::pair<std::string, std::string>>{
             {"bad.controller", "has no state \"B\""}, {"bad.anim", "Colour"}, {"bad.ogg", "cut short"}}) {
        const support::LogCapture log;
        EXPECT_FALSE(bundle->Load<Object>(path));
        ASSERT_EQ(log.lines().size(), 1u) << path;
        EXPECT_THAT(log.lines()[0].message, testing::AllOf(testing::HasSubstr(path), testing::HasSubstr(fault)));
    }
}

}  // namespace
}  // namespace platform
