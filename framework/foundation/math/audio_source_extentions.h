#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/core/ref.h"

namespace platform {
class AudioSource;
}

namespace keln::AudioSourceExtentions {

/// Copies the settings of `src` to `dst`: loop, distances, mute, stereo pan, pitch, priority, spatial blend and
/// volume, in that order. The clip and what plays stay as they are. Main thread only.
void CopyTo(Ref<AudioSource> src, Ref<AudioSource> dst);

}  // namespace keln::AudioSourceExtentions
