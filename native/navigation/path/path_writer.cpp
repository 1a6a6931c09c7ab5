/*
 * Builds a result in a private byte buffer and copies it out in one go. A path is started by
 * BeginPath and grown by AddPart, which goes back to fill in counts and lengths once they are
 * known; JumpBytes instead replaces the whole content. WriteBuffer can be called after either and
 * leaves the bytes in place.
 */
#include "native/navigation/path/path_writer.h"

#include <cstring>
#include <utility>

namespace tarnvek::Nav {
namespace {

/// Enough for several walks of the greatest length, so that the buffer hardly ever grows.
constexpr size_t kInitialCapacity = 16 * 1024;

}  // namespace

PathWriter::PathWriter() { bytes_.reserve(kInitialCapacity); }

template <typename T>
size_t PathWriter::Write(T value) {
    const size_t offset = bytes_.size();
    bytes_.resize(offset + sizeof value);
    // Values are packed without padding, so an offset may be unaligned; memcpy handles that where
    // a cast pointer would not. Callers keep offsets rather than pointers because growth can move
    // the buffer.
    std::memcpy(&bytes_[offset], &value, sizeof value);
    return offset;
}

void PathWriter::Write(const NavPoint& point) {
    const cpp_vector3 pos = point.pos.Export();
    for (const float coordinate : {pos.x, pos.y, pos.z}) Write<float>(coordinate);
    // The flag tells a reader whether an animation set follows. A point without one takes 3 * 4 +
    // 1 = 13 bytes.
    Write<uint8_t>(point.anim != nullptr);
    if (point.anim) Write(*point.anim);
}

void PathWriter::Write(const NavAnimSet& set) {
    Write<uint8_t>(set.enabled);
    for (const NavAnimSet::Slot& slot : set.slots) {
        Write<int32_t>(slot.hash);
        Write<int32_t>(slot.mode);
        Write<float>(slot.duration);
        Write<uint8_t>(slot.loop);
    }
}

void PathWriter::Patch(size_t offset, size_t count) {
    const auto value = static_cast<int32_t>(count);
    std::memcpy(&bytes_[offset], &value, sizeof value);
}

void PathWriter::BeginPath() {
    bytes_.clear();
    partCount_ = 0;
    // Holds the place of the part count at offset 0, which AddPart updates.
    Write<int32_t>(0);
}

void PathWriter::AddPart(const PathPart& part, const HeightMap& heightMap) {
    const size_t lengthOffset = Write<int32_t>(0);
    // The length counts from here and so leaves itself out. A walk of two points without
    // animations has 16 bytes of fields and 2 * 13 of points, giving 42.
    const size_t bodyOffset = Write<int32_t>(part.id);
    Write<int32_t>(part.type);
    Write<int16_t>(part.from);
    Write<int16_t>(part.to);
    const size_t countOffset = Write<int32_t>(0);

    size_t kept = 0;
    NVec last;
    for (const NavPoint& point : part.points) {
        const NVec pos = heightMap.Sample(point.pos);
        // Compared after sampling, with the last point kept rather than the last one seen, so many
        // tiny steps still add up to a new point. The limit is on the squared distance: 1e-6 means
        // 0.001 units. The first point is kept in any case.
        if (kept > 0 && (pos - last).Sqr() < 1e-6) continue;
        Write(NavPoint{pos, point.anim});
        last = pos;
        ++kept;
    }
    Patch(countOffset, kept);
    Patch(lengthOffset, bytes_.size() - bodyOffset);
    // Updated after each part, so the buffer is complete whenever the caller stops adding.
    Patch(0, ++partCount_);
}

void PathWriter::JumpBytes(const JumpRoute& route) {
    const auto [jump, direction] = route;
    const std::vector<NavPoint>& points = jump->Points(direction);
    bytes_.clear();
    Write<int32_t>(jump->type);
    Write<int32_t>(direction);
    Write<int16_t>(jump->DepartureTag(direction));
    Write<int16_t>(jump->ArrivalTag(direction));
    Write(static_cast<int32_t>(points.size()));
    for (const NavPoint& point : points) Write(point);
}

NavError::Code PathWriter::WriteBuffer(uint8_t* buffer, int32_t& size) const {
    // `cmp_less` compares by value, so a negative `size` counts as too small. A plain `<` would
    // turn -1 into a huge unsigned number and allow the copy.
    if (!buffer || std::cmp_less(size, bytes_.size())) return NavError::ERR_INSUFFICENT_BUFFER;
    std::memcpy(buffer, bytes_.data(), bytes_.size());
    size = static_cast<int32_t>(bytes_.size());
    return NavError::OK;
}

}  // namespace tarnvek::Nav
