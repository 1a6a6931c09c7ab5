/*
 * Resets and stops node contexts, clearing the dirty flag before `Clean` so that a nested call
 * does not clean again.
 */
#include "framework/entity/core/bt_context.h"

namespace keln {

void BTContext::Reset() {
    if (_dirty) {
        _dirty = false;
        Clean();
    }
    _status = CompStatus::IDLE;
}

void BTContext::Stop() {
    if (_dirty) {
        _dirty = false;
        Clean();
    }
}

}  // namespace keln
