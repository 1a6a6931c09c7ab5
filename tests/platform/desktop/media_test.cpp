/*
 * Runs sound, video and particles through a real Desktop, with media that the ffmpeg command makes
 * in a temporary folder. The fixture starts the platform, and each test that needs a Desktop opens
 * its own afterwards. Engine time moves only by the steps given to RunFrames, so the moments at
 * which a clip or a video ends can be counted in frames. Sound is checked through the mixer's
 * count of busy channels, and pictures through their pixels.
 */
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/animation/particle_system.h"
#include "platform/desktop/av_video.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/media/audio_device.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using support::RunFrames;
using support::RunPeer;

/// Made by the system's encoder from one of its test sources.
std::string Encode(const support::TempFolder& folder, const std::string& name, const std::vector<std::string>& how) {
    // The lavfi format stands before the caller's arguments because ffmpeg applies an option to
    // the next file named: it describes the input that `how` begins with. Options after that input
    // belong to the output, whose container follows from the extension of `name`.
    std::vector<std::string> command = {"ffmpeg", "-v", "error", "-f", "lavfi"};
    command.insert(command.end(), how.begin(), how.end());
    command.push_back(folder.PathOf(name));
    RunPeer(command);
    return folder.PathOf(name);
}

Ref<AudioClip> Tone(const support::TempFolder& folder, const std::string& name) {
    const std::string path = Encode(folder, name, {"-i", "sine=frequency=440:sample_rate=22050:duration=0.25"});
    const std::string file = folder.Read(name);
    const Ref<AudioClip> clip = AudioClip::Decode(AsBytes(file));
    clip->setName(path);
    return clip;
}

class DesktopMedia : public testing::Test {
protected:
    DesktopMedia() { support::StartDrivenPlatform(); }

    support::TempFolder folder;
};

TEST_F(DesktopMedia, SoundOfEachKindPlaysOnTheDevice) {
    const Desktop desktop({.width = 16, .height = 16, .offscreen = true});
    ASSERT_NE(AudioDevice::Installed(), nullptr);
    const support::LogCapture log;
    const Ref<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    for (const char* name : {"tone.wav", "tone.ogg", "tone.mp3"}) {
        source->clip = Tone(folder, name);
        source->Play();
        // Channel -1 asks the mixer for the number of all channels that are playing.
        EXPECT_EQ(Mix_Playing(-1), 1) << name;
        source->Stop();
        EXPECT_EQ(Mix_Playing(-1), 0) << name;
    }
    // The looping sound keeps its channel busy, so the one-shot has to take a second one.
    // Destroying the clip that both of them use must then free the two.
    source->loop = true;
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_EQ(Mix_Playing(-1), 2);
    DestroyImmediate(source->clip);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_THAT(log.messages(LogType::Error), testing::IsEmpty());
}

TEST_F(DesktopMedia, WithNoSoundDeviceTheClientRunsSilently) {
    // The value is copied into a string before the variable is set, because setenv may invalidate
    // the pointer that getenv returned.
    const std::string kept = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "none_such", 1);
    // The capture starts before the Desktop opens, since the one warning expected below is about
    // the missing sound device.
    const support::LogCapture log;
    {
        const Desktop desktop({.width = 16, .height = 16, .offscreen = true});
        EXPECT_EQ(AudioDevice::Installed(), nullptr);
        const Ref<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = Tone(folder, "tone.wav");
        source->Play();
        // The tone lasts 0.25 seconds. Eight steps of 1/64 reach 0.125, where it must still count
        // as playing, and sixteen more reach 0.375, past its end. Without a device, engine time
        // alone has to end it.
        RunFrames(8, 1.0 / 64);
        EXPECT_TRUE(source->isPlaying());
        RunFrames(16, 1.0 / 64);
        EXPECT_FALSE(source->isPlaying());
    }
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    EXPECT_THAT(log.messages(LogType::Warning), testing::ElementsAre(testing::StartsWith("There is no sound: ")));
}

TEST_F(DesktopMedia, AShortGeneratedVideoReachesItsEndWithChangingFrames) {
    // Eight pictures that grow greener, with a red band along the top.
    const std::string video =
        Encode(folder, "short.mp4",
               {"-i",
                "color=c=black:s=32x16:r=8:d=1,format=yuv444p,geq=lum='0':cb='128':cr='128',format=rgb24,"
                "geq=r='if(lt(Y,8),255,0)':g='T*224':b='0'",
                "-c:v", "mpeg4", "-q:v", "2", "-pix_fmt", "yuv420p"});
    const Desktop desktop({.width = 16, .height = 16, .offscreen = true});
    const Ref<VideoPlayer> player = SceneObject::Create("Screen")->AddComponent<VideoPlayer>();
    int ends = 0;
    player->loopPointReached.AddListener([&](Ref<VideoPlayer>) { ++ends; });
    player->setUrl(video);
    player->Play();
    // Preparing takes real time, so the loop sleeps for a millisecond between frames, up to 5000
    // times. The frames advance engine time by 0, so the playback does not move on meanwhile.
    for (int wait = 0; wait < 5000 && !player->isPrepared(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RunFrames(1, 0);
    }
    ASSERT_TRUE(player->isPrepared());
    EXPECT_EQ(player->width(), 32);
    EXPECT_NEAR(player->length(), 1, 0.01);

    std::vector<int> greens;
    // Each picture lasts 8 steps of 1/64, and the video 64. The limit of 80 leaves some room and
    // still stops the loop if the end is never reported.
    for (int frame = 0; frame < 80 && ends == 0; ++frame) {
        RunFrames(1, 1.0 / 64);
        const Ref<PixelTexture> picture = player->texture().As<PixelTexture>();
        // Rows count from the bottom, so the red band is at the top of the texture.
        EXPECT_GT(picture->GetPixel(16, 12).r, 0.9f);
        EXPECT_LT(picture->GetPixel(16, 3).r, 0.1f);
        const int green = static_cast<int>(picture->GetPixel(16, 3).g * 255 + 0.5f);
        // Only changes are recorded, so eight ascending values mean that every picture was shown,
        // in order and without going back. The encoding loses some precision, hence the tolerance
        // of 8 around the last green.
        if (greens.empty() || greens.back() != green) greens.push_back(green);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), 7);
    ASSERT_EQ(greens.size(), 8u);
    EXPECT_TRUE(std::ranges::is_sorted(greens));
    EXPECT_NEAR(greens.back(), 196, 8);
}

TEST_F(DesktopMedia, ParticlesAreDrawnAsQuadsThatFaceTheCamera) {
    Desktop desktop({.width = 40, .height = 40, .offscreen = true});
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 2;
    camera->backgroundColor = Color::kBlack;
    camera->transform()->setPosition({0, 0, -10});

    const Ref<SceneObject> sparks = SceneObject::Create("Sparks");
    // The object stays inactive while it is set up, so the system first runs with these settings
    // and with its renderer and material in place.
    sparks->SetActive(false);
    const Ref<ParticleSystem> system = sparks->AddComponent<ParticleSystem>();
    system->shape.shapeType = ShapeType::Point;
    // With no speed, a point for a shape, no steady rate and a burst of one, a single particle
    // appears at time 0 and stays at the origin.
    system->main.startSpeed = MinMaxCurve::Of(0);
    system->emission.rateOverTime = MinMaxCurve::Of(0);
    system->emission.bursts = {{.time = 0, .count = 1}};
    system->main.startColor = desktop_test::kRed;
    // Seen from behind its own axis, so that only a quad that turns to the camera shows.
    sparks->transform()->setLocalEulerAngles({0, 90, 0});
    const Ref<ParticleSystemRenderer> renderer = sparks->AddComponent<ParticleSystemRenderer>();
    renderer->setSharedMaterial(Create<Material>(Shader::Find(BuiltInShaders::kUnlit)));
    sparks->SetActive(true);

    RunFrames(1);
    const Bitmap picture = desktop.Screenshot();
    desktop_test::OfferToLookAt(picture);
    // A quad of one unit is 10 pixels across, around the centre.
    EXPECT_THAT(picture.at(20, 20), desktop_test::LooksLike(desktop_test::kRed));
    // This pixel is close to a corner of the quad, which covers 15 to 24 both ways; the two black
    // checks lie just outside its left and upper sides.
    EXPECT_THAT(picture.at(16, 24), desktop_test::LooksLike(desktop_test::kRed));
    EXPECT_THAT(picture.at(13, 20), desktop_test::LooksLike(Color::kBlack));
    EXPECT_THAT(picture.at(20, 27), desktop_test::LooksLike(Color::kBlack));
}

TEST_F(DesktopMedia, VideosComeOnlyFromFilesAndWebAddresses) {
    AvVideo video;
    const std::string file = Encode(folder, "one.mp4", {"-i", "color=c=blue:s=16x16:r=1:d=1", "-c:v", "mpeg4"});
    EXPECT_EQ(video.Open(file)->width(), 16);
    // Each of these uses a protocol of the media library and not a plain path. The last two point
    // at the file that has just opened, so it is the form of the address that is refused and not a
    // missing file. The first is spelled out as a std::string so that the list has a single
    // element type.
    for (const std::string& refused :
         {std::string("pipe:0"), "concat:" + file + "|" + file, "subfile,,start,0,end,0,,:" + file}) {
        EXPECT_THAT(support::ErrorOf([&] { video.Open(refused); }), testing::StartsWith("The video ")) << refused;
    }
    EXPECT_THAT(support::ErrorOf([&] { video.Open(folder.PathOf("none.mp4")); }),
                testing::HasSubstr("No such file or directory"));
}

}  // namespace
}  // namespace platform
