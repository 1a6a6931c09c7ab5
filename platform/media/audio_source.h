#pragma once

#include <optional>

#include "platform/media/audio_clip.h"
#include "platform/scene/behaviour.h"

namespace platform {

/// The ear of the scene: sources are heard from the first enabled listener's place. Main thread only.
class AudioListener : public Behaviour {
public:
    /// Of everything, from 0 to 1.
    static float volume();
    static void setVolume(float volume);
    /// The first enabled one, or none.
    static Ref<AudioListener> Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Plays clips from its object. Its own clip plays through `Play`, and any number of others at once through
/// `PlayOneShot`. Times run on the frame's unscaled clock, so a paused game does not cut a sound short. Main thread
/// only.
class AudioSource : public Behaviour {
public:
    Ref<AudioClip> clip;
    /// From 0 to 1.
    float volume = 1;
    /// Kept for content that sets it. Clips play at their own rate, whatever it says.
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    /// From -1 (left) to 1 (right), for what is not heard in space.
    float panStereo = 0;
    /// 0 is heard the same everywhere, 1 from the object's place alone.
    float spatialBlend = 0;
    /// Within it the sound is at full volume; beyond it, it falls with distance, and beyond `maxDistance` it is silent.
    float minDistance = 1;
    float maxDistance = 500;
    int32_t priority = 128;

    /// Starts `clip` from its beginning, after `delay` seconds, ending what `Play` started before.
    void Play() { PlayDelayed(0); }
    /// The delay is counted in samples of the clip.
    void Play(uint64_t delaySamples);
    void PlayDelayed(float delay);
    /// Plays another clip on top of what plays already, once, at `volumeScale` times the volume.
    void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1);
    /// Ends everything that it plays or is about to play.
    void Stop();

    /// True from `Play` or `PlayOneShot`, through a delay, until the last sound has ended.
    bool isPlaying() const { return !voices_.empty(); }
    /// Seconds into the clip that `Play` started, 0 while it waits.
    float time() const;

    /// Makes an object at `position` that plays `clip` once in space, and is destroyed when it has ended.
    static Ref<AudioSource> PlayClipAtPoint(Ref<AudioClip> clip, Vector3 position, float volume = 1);

    /// For the frame: starts, mixes and ends the voices.
    void Advance();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        Ref<AudioClip> clip;
        double startsAt = 0;
        float volumeScale = 1;
        bool loop = false;
        bool isMain = false;
        int64_t deviceVoice = 0;
        bool started = false;
    };

    void Begin(Voice voice);
    void End(Voice& voice);
    void EndAll(bool mainOnly);
    /// The volume and pan that the listener hears.
    std::pair<float, float> Mix(float volumeScale) const;

    std::vector<Voice> voices_;
    bool destroyWhenDone_ = false;
};

}  // namespace platform
