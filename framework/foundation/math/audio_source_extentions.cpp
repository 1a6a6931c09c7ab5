#include "framework/foundation/math/audio_source_extentions.h"

#include "platform/media/audio_source.h"

namespace keln::AudioSourceExtentions {

void CopyTo(Ref<AudioSource> src, Ref<AudioSource> dst) {
    AudioSource& from = *src;
    AudioSource& to = *dst;
    // In the order of the full list of settings; those this engine's source lacks have no place here.
    to.ignoreListenerVolume = from.ignoreListenerVolume;
    to.loop = from.loop;
    to.maxDistance = from.maxDistance;
    to.minDistance = from.minDistance;
    to.mute = from.mute;
    to.panStereo = from.panStereo;
    to.pitch = from.pitch;
    to.priority = from.priority;
    to.rolloffMode = from.rolloffMode;
    to.spatialBlend = from.spatialBlend;
    to.volume = from.volume;
    to.customRolloffCurve = from.customRolloffCurve;
}

}  // namespace keln::AudioSourceExtentions
