#include "framework/entity/scene/fx_audio.h"

#include "platform/core/numeric.h"

namespace keln {

void FxAudio_Dll::Play() {
    if (!audioSource || !audioSource->clip) return;
    // The engine counts the delay in samples of the clip.
    audioSource->Play(SaturatingCast<uint64_t>(static_cast<double>(delay) * audioSource->clip->frequency()));
    _playing = true;
}

void FxAudio_Dll::OnDisable() {
    if (_playing && audioSource) audioSource->Stop();
    _playing = false;
}

}  // namespace keln
