/*
 * Keeps the shared audio source in a function-local static and sends widget sounds through it.
 */
#include "framework/ui/core/ui_manager.h"

namespace keln::UIManager {
namespace {

Ref<AudioSource>& shared() {
    static Ref<AudioSource> source;
    return source;
}

}  // namespace

Ref<AudioSource> uiAudioSource() { return shared(); }
void setUiAudioSource(Ref<AudioSource> source) { shared() = source; }

void PlaySound(Ref<AudioSource> src) {
    if (!src || !src->clip) return;
    if (const Ref<AudioSource> source = shared()) {
        // Only the clip is carried over, not the other settings of `src`; the shared source keeps
        // it afterwards.
        source->clip = src->clip;
        source->Play();
    } else {
        src->Play();
    }
}

}  // namespace keln::UIManager
