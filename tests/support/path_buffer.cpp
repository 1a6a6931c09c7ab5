/*
 * Decodes path buffers by cutting values off the front of a span that shrinks as it is read. Both
 * decoders read their own head and leave the rest to ReadTail, which insists that nothing remains.
 */
#include "tests/support/path_buffer.h"

#include <cstring>
#include <stdexcept>

namespace support {
namespace {

using Bytes = std::span<const uint8_t>;

// A negative length from the buffer becomes a huge size_t here and so throws as well.
Bytes Take(Bytes& rest, size_t count) {
    if (count > rest.size()) throw std::runtime_error("The path buffer ends too early");
    const Bytes taken = rest.first(count);
    rest = rest.subspan(count);
    return taken;
}

// The comma fold reads the values in argument order, and memcpy allows them to lie unaligned.
template <typename... Values>
void Read(Bytes& rest, Values&... values) {
    (std::memcpy(&values, Take(rest, sizeof values).data(), sizeof values), ...);
}

void ExpectEnd(Bytes rest) {
    if (!rest.empty()) throw std::runtime_error("The path buffer has bytes left over");
}

/// What both kinds of buffer share: the tags and the points, up to the end.
void ReadTail(Bytes rest, DecodedPart& part) {
    int32_t count;
    Read(rest, part.from, part.to, count);
    for (int32_t i = 0; i < count; ++i) {
        cpp_vector3 point{0, 0, 0, -1};
        uint8_t hasAnim;
        Read(rest, point.x, point.y, point.z, hasAnim);
        part.points.push_back(point);
        auto& anim = part.anims.emplace_back();
        // The empty entry is already stored, which keeps anims in step with points. Such a point
        // takes 13 bytes; one with animations takes 53.
        if (!hasAnim) continue;
        Read(rest, anim.emplace().enabled);
        for (AnimSet::Phase& phase : anim->phases) Read(rest, phase.hash, phase.mode, phase.duration, phase.loop);
    }
    ExpectEnd(rest);
}

}  // namespace

std::vector<DecodedPart> DecodePath(Bytes bytes) {
    std::vector<DecodedPart> parts;
    int32_t count;
    for (Read(bytes, count); count > 0; --count) {
        int32_t length;
        Read(bytes, length);
        // Confines the part to its stated length, so its points cannot run into the next part.
        Bytes body = Take(bytes, length);
        DecodedPart& part = parts.emplace_back();
        Read(body, part.id, part.type);
        ReadTail(body, part);
    }
    ExpectEnd(bytes);
    return parts;
}

DecodedPart DecodeJumpPath(Bytes bytes) {
    DecodedPart part;
    Read(bytes, part.type, part.direction);
    ReadTail(bytes, part);
    return part;
}

}  // namespace support
