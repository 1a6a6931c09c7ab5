#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/media/audio_source.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// Plays a sound after a delay, and stops it when disabled. Main thread only.
class FxAudio_Dll : public Behaviour {
public:
    Ref<AudioSource> audioSource;
    /// Seconds; a negative delay plays at once.
    float delay = 0;

    /// Nothing without a source and a clip.
    void Play();
    bool playing() const { return _playing; }

protected:
    FxAudio_Dll() = default;
    void OnDisable() override;

private:
    friend struct SceneRegistration;
    bool _playing = false;
};

}  // namespace keln
