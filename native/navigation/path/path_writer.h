#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "native/navigation/mesh/height_map.h"
#include "native/navigation/mesh/nav_jump.h"

namespace tarnvek::Nav {

/// One stretch of a found path. A walk keeps the four -1; a jump has its link's values.
struct PathPart {
    int32_t id = -1;
    int32_t type = -1;
    int16_t from = -1, to = -1;
    std::span<const NavPoint> points;
};

/// Lays out a path buffer or a jump path buffer (see docs/navigation.md), so that the caller's memory is written only
/// when all of it fits. Kept between calls for its storage; one thread at a time.
class PathWriter {
public:
    PathWriter();

    /// Starts a path buffer with no parts.
    void BeginPath();

    /// Adds a part, with its points at the height map's heights and without those that repeat the one before.
    void AddPart(const PathPart& part, const HeightMap& heightMap);

    /// Becomes the jump path buffer of a link, with the points as they are stored.
    void JumpBytes(const JumpRoute& route);

    /// `size` is the capacity of `buffer`, and changes only on success, to the length written.
    NavError::Code WriteBuffer(uint8_t* buffer, int32_t& size) const;

private:
    /// Returns the offset of the value.
    template <typename T>
    size_t Write(T value);
    void Write(const NavPoint& point);
    void Write(const NavAnimSet& set);
    void Patch(size_t offset, size_t count);

    std::vector<uint8_t> bytes_;
    size_t partCount_ = 0;
};

}  // namespace tarnvek::Nav
