#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/media/audio_source.h"

namespace keln {

/// The one audio source that widget sounds play through, once script code has set it. Main thread only.
namespace UIManager {

/// None until script code sets it.
Ref<AudioSource> uiAudioSource();
void setUiAudioSource(Ref<AudioSource> source);

/// Plays `src`'s clip through the shared source when there is one, else on `src` itself. Nothing when `src` is none
/// or has no clip.
void PlaySound(Ref<AudioSource> src);

}  // namespace UIManager
}  // namespace keln
