#include "framework/foundation/math/audio_source_extentions.h"

#include "platform/media/audio_source.h"

namespace keln::AudioSourceExtentions {

void CopyTo(Ref<AudioSource> src, Ref<AudioSource> dst) {
    AudioSource& from = *src;
    AudioSource& to = *dst;
    to.loop = from.loop;
    to.maxDistance = from.maxDistance;
    to.minDistance = from.minDistance;
    to.mute = from.mute;
    to.panStereo = from.panStereo;
    to.pitch = from.pitch;
    to.priority = from.priority;
    to.spatialBlend = from.spatialBlend;
    to.volume = from.volume;
}

}  // namespace keln::AudioSourceExtentions
