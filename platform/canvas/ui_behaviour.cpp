/*
 * Reports a tree change even from an inactive object, but notifies behaviours only in an active
 * one.
 */
#include "platform/canvas/ui_behaviour.h"

#include "platform/core/log.h"

namespace platform {

void UiBehaviour::AnnounceToDescendants() {
    host().NoteTreeChange();
    if (!host().activeInHierarchy()) return;
    for (const Ref<UiBehaviour> behaviour : GetComponentsInChildren<UiBehaviour>()) {
        // An earlier handler can destroy or disable a later one, so each is checked at its turn.
        if (behaviour && behaviour->isActiveAndEnabled()) {
            Log::Guard(behaviour, [&] { behaviour->OnSurroundingsChanged(); });
        }
    }
}

}  // namespace platform
