#include "platform/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/frame_players.h"
#include "platform/device/frame_time.h"
#include "platform/math/scalar.h"
#include "platform/media/audio_device.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

struct Listeners {
    float volume = 1;
    std::vector<Ref<AudioListener>> enabled;
};

Listeners& GetListeners() {
    static Listeners listeners;
    return listeners;
}

FramePlayers<AudioSource>& Players() {
    static FramePlayers<AudioSource> players([](AudioSource& source) { source.Advance(); });
    return players;
}

double Now() { return Time::unscaledTime(); }

}  // namespace

float AudioListener::volume() { return GetListeners().volume; }

void AudioListener::setVolume(float volume) { GetListeners().volume = Clamp01(volume); }

Ref<AudioListener> AudioListener::Current() {
    const auto& enabled = GetListeners().enabled;
    return enabled.empty() ? nullptr : enabled.front();
}

void AudioListener::OnEnable() { GetListeners().enabled.push_back(this); }

void AudioListener::OnDisable() { std::erase(GetListeners().enabled, Ref<AudioListener>(this)); }

void AudioSource::Play(uint64_t delaySamples) {
    const int32_t frequency = clip ? clip->frequency() : 0;
    PlayDelayed(frequency > 0 ? static_cast<float>(static_cast<double>(delaySamples) / frequency) : 0);
}

void AudioSource::PlayDelayed(float delay) {
    EndAll(true);
    if (!clip) return;
    Begin({.clip = clip, .startsAt = Now() + std::max(delay, 0.0f), .loop = loop, .isMain = true});
}

void AudioSource::PlayOneShot(Ref<AudioClip> shot, float volumeScale) {
    if (shot) Begin({.clip = shot, .startsAt = Now(), .volumeScale = volumeScale});
}

void AudioSource::Begin(Voice voice) {
    if (!isActiveAndEnabled()) {
        Log::Warning("A disabled audio source cannot play", this);
        return;
    }
    voices_.push_back(std::move(voice));
    Players().Add(this);
    // Without a delay the sound starts now rather than with the next frame.
    Advance();
}

void AudioSource::Stop() { EndAll(false); }

void AudioSource::EndAll(bool mainOnly) {
    for (Voice& voice : voices_) {
        if (!mainOnly || voice.isMain) End(voice);
    }
    std::erase_if(voices_, [&](const Voice& voice) { return !mainOnly || voice.isMain; });
}

void AudioSource::End(Voice& voice) {
    if (voice.deviceVoice != 0) {
        if (AudioDevice* device = AudioDevice::Installed()) device->Stop(voice.deviceVoice);
        voice.deviceVoice = 0;
    }
}

float AudioSource::time() const {
    for (const Voice& voice : voices_) {
        if (!voice.isMain || !voice.started) continue;
        const double played = Now() - voice.startsAt;
        const float length = voice.clip ? voice.clip->length() : 0;
        return voice.loop && length > 0 ? Repeat(static_cast<float>(played), length) : static_cast<float>(played);
    }
    return 0;
}

std::pair<float, float> AudioSource::Mix(float volumeScale) const {
    float gain = mute ? 0 : Clamp01(volume * volumeScale) * AudioListener::volume();
    float pan = Clamp(panStereo, -1.0f, 1.0f);
    const Ref<AudioListener> ear = AudioListener::Current();
    if (spatialBlend > 0 && ear) {
        const Vector3 toSource = transform()->position() - ear->transform()->position();
        const float distance = toSource.magnitude();
        const float nearby = std::max(minDistance, 1e-4f);
        const float fall = distance >= maxDistance ? 0 : distance <= nearby ? 1 : nearby / distance;
        const float side = distance > 1e-4f ? Dot(toSource / distance, ear->transform()->right()) : 0;
        const float blend = Clamp01(spatialBlend);
        gain *= LerpUnclamped(1, fall, blend);
        pan = LerpUnclamped(pan, side, blend);
    }
    return {gain, pan};
}

void AudioSource::Advance() {
    AudioDevice* device = AudioDevice::Installed();
    const double now = Now();
    for (Voice& voice : voices_) {
        if (!voice.started && now >= voice.startsAt) {
            voice.started = true;
            voice.startsAt = now;
            if (device) voice.deviceVoice = device->Start(*voice.clip, voice.loop);
        }
        const bool over = voice.started && !voice.loop && (!voice.clip || now - voice.startsAt >= voice.clip->length());
        if (over) {
            End(voice);
            voice.clip = nullptr;
        } else if (device && voice.deviceVoice != 0) {
            const auto [gain, pan] = Mix(voice.volumeScale);
            device->SetMix(voice.deviceVoice, gain, pan);
        }
    }
    std::erase_if(voices_, [](const Voice& voice) { return !voice.clip; });
    if (!voices_.empty()) return;
    Players().Remove(this);
    if (destroyWhenDone_) Destroy(sceneObject());
}

Ref<AudioSource> AudioSource::PlayClipAtPoint(Ref<AudioClip> played, Vector3 position, float volume) {
    if (!played) return nullptr;
    const Ref<SceneObject> object = SceneObject::Create("One shot audio");
    object->transform()->setPosition(position);
    const Ref<AudioSource> source = object->AddComponent<AudioSource>();
    source->clip = played;
    source->volume = volume;
    source->spatialBlend = 1;
    source->destroyWhenDone_ = true;
    source->Play();
    return source;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Players().Remove(this);
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
