#pragma once

#include <cstdint>

namespace platform {

class AudioClip;

/// Whatever makes sound of clips. Sources decide when a voice starts and ends, so a device only mixes. With none
/// installed, sources play silently and keep their times all the same. Main thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    static AudioDevice* Installed();
    /// The caller keeps it alive until it installs another, or null.
    static void Install(AudioDevice* device);

    /// Starts the clip from its beginning. Gives a voice, or 0 when the clip cannot be played; it logs why.
    virtual int64_t Start(const AudioClip& clip, bool loop) = 0;
    /// A voice that has ended is ignored.
    virtual void Stop(int64_t voice) = 0;
    /// `volume` from 0 to 1; `pan` from -1 (left) to 1 (right).
    virtual void SetMix(int64_t voice, float volume, float pan) = 0;
    /// The clip is going: let go of what was made of it.
    virtual void Forget(const AudioClip& clip) = 0;
};

}  // namespace platform
