#include "platform/register_types.h"

#include "platform/content/asset_kind.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

/// Read on the loading thread, so that the main thread only wraps it.
struct SoundFile {
    Bytes bytes;
    AudioFacts facts;
};

SoundFile DecodeSound(ByteSpan bytes) {
    const AudioFacts facts = ReadAudioFacts(bytes);
    return {Bytes(bytes.begin(), bytes.end()), facts};
}

void BuildSound(AssetEntry& entry, SoundFile sound) {
    AllowOnlyKeys(entry.settings(), {});
    entry.Add(Create<AudioClip>(std::move(sound.bytes), sound.facts));
}

void RegisterAudio(Module& module) {
    RegisterEnum<AudioEncoding>(
        module, "platform.AudioEncoding",
        {{"Wav", AudioEncoding::Wav}, {"Ogg", AudioEncoding::Ogg}, {"Mp3", AudioEncoding::Mp3}});
    RegisterClass<AudioClip, Object>(module, "platform.AudioClip")
        .Property("encoding", &AudioClip::encoding)
        .Property("frequency", &AudioClip::frequency)
        .Property("channels", &AudioClip::channels)
        .Property("samples", &AudioClip::samples)
        .Property("length", &AudioClip::length)
        .StaticMethod("Decode", &AudioClip::Decode);
    RegisterClass<AudioListener, Behaviour>(module, "platform.AudioListener")
        .StaticProperty("volume", &AudioListener::volume, &AudioListener::setVolume)
        .StaticMethod("Current", &AudioListener::Current);
    RegisterClass<AudioSource, Behaviour>(module, "platform.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("panStereo", &AudioSource::panStereo)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("priority", &AudioSource::priority)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time)
        .Method("Play", [](AudioSource& self) { self.Play(); })
        .Method("Play", [](AudioSource& self, uint64_t delaySamples) { self.Play(delaySamples); })
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("PlayOneShot",
                [](AudioSource& self, Ref<AudioClip> clip, std::optional<float> volumeScale) {
                    self.PlayOneShot(clip, volumeScale.value_or(1));
                })
        .Method("Stop", &AudioSource::Stop)
        .StaticMethod("PlayClipAtPoint", [](Ref<AudioClip> clip, Vector3 position, std::optional<float> volume) {
            return AudioSource::PlayClipAtPoint(clip, position, volume.value_or(1));
        });
}

void RegisterVideo(Module& module) {
    RegisterEnum<VideoSource>(module, "platform.VideoSource",
                              {{"VideoClip", VideoSource::VideoClip}, {"Url", VideoSource::Url}});
    RegisterClass<VideoPlayer, Behaviour>(module, "platform.VideoPlayer")
        .Field("source", &VideoPlayer::source)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .Field("loopPointReached", &VideoPlayer::loopPointReached)
        .Field("prepareCompleted", &VideoPlayer::prepareCompleted)
        .Field("errorReceived", &VideoPlayer::errorReceived)
        .Property("url", &VideoPlayer::url, &VideoPlayer::setUrl, kStored)
        .Property("isPrepared", &VideoPlayer::isPrepared)
        .Property("isPlaying", &VideoPlayer::isPlaying)
        .Property("texture", &VideoPlayer::texture)
        .Property("time", &VideoPlayer::time)
        .Property("frame", &VideoPlayer::frame)
        .Property("width", &VideoPlayer::width)
        .Property("height", &VideoPlayer::height)
        .Property("length", &VideoPlayer::length)
        .Property("frameRate", &VideoPlayer::frameRate)
        .Method("Prepare", &VideoPlayer::Prepare)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

}  // namespace

void RegisterMediaTypes(Module& module) {
    RegisterAudio(module);
    RegisterVideo(module);
    RegisterAssetKind({".wav", ".ogg", ".mp3"}, &DecodeSound, &BuildSound);
}

}  // namespace platform
