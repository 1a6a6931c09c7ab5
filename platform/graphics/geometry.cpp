/*
 * Hands out revisions by counting up from 1, which keeps 0 free.
 */
#include "platform/graphics/geometry.h"

namespace platform {

uint64_t Geometry::NewRevision() {
    static uint64_t last = 0;
    return ++last;
}

}  // namespace platform
