/*
 * Offers a rectangle packer to callers that hold it as an integer handle. The handle is the
 * object's address, not a table entry, so nothing can tell a stale one from a live one. The caller
 * owns the packer from rectpack_create until rectpack_delete and must not use the handle
 * afterwards. A handle of 0 is answered without touching anything.
 */
#include "native/rectpack/rect_pack.h"
#include "native/tarnvek.h"

using tarnvek::RectPack;

namespace {

constexpr int32_t kNoPacker = -1;
constexpr int32_t kDone = 1;

RectPack* FromHandle(intptr_t packer) { return reinterpret_cast<RectPack*>(packer); }

}  // namespace

intptr_t rectpack_create(int32_t width, int32_t height, int32_t padding) {
    return reinterpret_cast<intptr_t>(new RectPack(width, height, padding));
}

int32_t rectpack_delete(intptr_t packer) {
    if (packer == 0) return kNoPacker;
    delete FromHandle(packer);
    return kDone;
}

int32_t rectpack_reset(intptr_t packer, int32_t width, int32_t height, int32_t padding) {
    if (packer == 0) return kNoPacker;
    FromHandle(packer)->Reset(width, height, padding);
    return kDone;
}

int32_t rectpack_clear(intptr_t packer) {
    if (packer == 0) return kNoPacker;
    FromHandle(packer)->Clear();
    return kDone;
}

int32_t rectpack_getpacksize(intptr_t packer, int32_t* width, int32_t* height) {
    if (packer == 0) return kNoPacker;
    *width = FromHandle(packer)->packedWidth();
    *height = FromHandle(packer)->packedHeight();
    return kDone;
}

int32_t rectpack_pack(intptr_t packer, TextureArea* items, const int32_t* count) {
    if (packer == 0) return kNoPacker;
    // Null items or a count of 0 or less become an empty span. `count` is not read when there are
    // no items.
    const size_t size = items != nullptr && *count > 0 ? *count : 0;
    return FromHandle(packer)->Pack({items, size}) ? 1 : 0;
}

int32_t rectpack_removeblock(intptr_t packer, IntRect* block) {
    if (packer == 0) return kNoPacker;
    return FromHandle(packer)->Remove(*block) ? 1 : 0;
}

int32_t rectpack_setmethod(intptr_t packer, int32_t method) {
    if (packer == 0) return kNoPacker;
    FromHandle(packer)->method = static_cast<RectPackMethod>(method);
    return kDone;
}

// Without a packer the answer is 0, not -1 as in the other calls.
int32_t rectpack_getcount(intptr_t packer) { return packer != 0 ? FromHandle(packer)->count() : 0; }
