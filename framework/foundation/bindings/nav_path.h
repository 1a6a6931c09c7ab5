#pragma once

#include <fmt/core.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/error.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

// The path classes into which script code reads the path buffers of the navigation engine. docs/navigation.md has the
// buffer layouts. Plain data, owned by whoever made it, on one thread.

namespace keln {

/// One phase of a point's animation set.
struct PathPointAnim {
    int32_t set = -1;
    int32_t phase = -1;
    float duration = 0;
    bool move = false;

    int32_t mask() const {
        return static_cast<int32_t>(static_cast<uint32_t>(phase) | static_cast<uint32_t>(set) << 16);
    }
    bool operator==(const PathPointAnim&) const = default;
};

/// One waypoint of a path. The readers take any byte reader with `ReadFloat`, `ReadInt`, `ReadShort` and `ReadBool`.
struct PathPoint {
    using Anim = PathPointAnim;

    static constexpr Anim defaultAnim{};
    /// The bytes of a point without an animation set, and with one.
    static constexpr int32_t kPlainSize = 13;
    static constexpr int32_t kAnimatedSize = 53;

    float x = 0, y = 0, z = 0;
    bool hasAnimSet = false;
    /// The set's first byte; read only with the set, and otherwise kept.
    bool block = false;
    Anim begin, anim, end;

    /// One point: position, then the animation set if it has one.
    template <class Reader>
    void Read(Reader& reader) {
        x = reader.ReadFloat();
        y = reader.ReadFloat();
        z = reader.ReadFloat();
        hasAnimSet = reader.ReadBool();
        if (!hasAnimSet) {
            begin = anim = end = defaultAnim;
            return;
        }
        block = reader.ReadBool();
        for (Anim* each : {&begin, &anim, &end}) {
            each->set = reader.ReadInt();
            each->phase = reader.ReadInt();
            each->duration = reader.ReadFloat();
            each->move = reader.ReadBool();
        }
    }

    bool hasPreset() const { return Plays(begin); }
    bool hasAnim() const { return Plays(anim); }
    bool hasEnd() const { return Plays(end); }

    Vector3 ToVec3() const { return {x, y, z}; }
    void Set(Vector3 position) {
        x = position.x;
        y = position.y;
        z = position.z;
    }
    /// "(x,y,z)".
    std::string ToString() const { return fmt::format("({0},{1},{2})", x, y, z); }

    int32_t byteSize() const { return hasAnimSet ? kAnimatedSize : kPlainSize; }

private:
    bool Plays(const Anim& phase) const { return hasAnimSet && phase.set != -1 && phase.phase != -1; }
};

/// One part of a found path: a walk (`jumpId` -1) or a jump link.
class NavCppPath {
public:
    virtual ~NavCppPath() = default;

    int32_t jumpId = 0;
    int32_t type = 0;
    int16_t srcLayer = 0;
    int16_t dstLayer = 0;
    std::vector<PathPoint> paths;

    /// The positions of the points, worked out on the first call; later calls give the same array.
    const std::vector<Vector3>& GetWaypoints();
    /// Appends the position of every point.
    void GetWaypoint(std::vector<Vector3>& to) const;
    /// The first point at least 1e-5 away from `start`; false, with `next` zero, when there is none.
    bool GetNextPoint(Vector3 start, Vector3& next) const;
    /// The last point; zero for none.
    Vector3 Destiny() const;
    /// Moves every point through `m`, with the divide by w. The waypoints, once worked out, stay as they were.
    void multiple(const Matrix4x4& m);

    /// The parts of a buffer that `nav_find_path_buffer` wrote, walks and jumps in turn. Throws `FormatError` when a
    /// part's length disagrees with its points.
    template <class Reader>
    static std::vector<std::shared_ptr<NavCppPath>> ReadPathBuffer(Reader& reader);

protected:
    /// The count, then the points; answers the bytes read.
    template <class Reader>
    int64_t ReadPoints(Reader& reader);

private:
    std::shared_ptr<std::vector<Vector3>> _waypoints;
};

/// A jump link, as `nav_get_jump_path_buffer` and `nav_find_jump_path_buffer` write it.
class NavCppJumPath : public NavCppPath {
public:
    int32_t pathId = 0;
    int32_t dir = 0;

    /// Another jump path of the same link and direction; false for null.
    bool IsSame(const NavCppJumPath* to) const { return to && to->pathId == pathId && to->dir == dir; }
    /// Link, type, direction and copies of the points; not the layers or the waypoints.
    std::shared_ptr<NavCppJumPath> Clone() const;
    /// Moves the first point to `v`, keeping its animations. Throws `InvalidOperationError` for a path without points.
    NavCppJumPath& SetHead(Vector3 v);

    /// The buffer of the link `id`, which the buffer itself does not hold. Throws `FormatError` when it is longer than
    /// its points.
    template <class Reader>
    static std::shared_ptr<NavCppJumPath> ReadJumpPathBuffer(Reader& reader, int32_t id, int32_t size);
};

template <class Reader>
int64_t NavCppPath::ReadPoints(Reader& reader) {
    const int32_t count = reader.ReadInt();
    int64_t read = 4;
    paths.clear();
    for (int32_t at = 0; at < count; ++at) {
        PathPoint& point = paths.emplace_back();
        point.Read(reader);
        read += point.byteSize();
    }
    return read;
}

template <class Reader>
std::vector<std::shared_ptr<NavCppPath>> NavCppPath::ReadPathBuffer(Reader& reader) {
    std::vector<std::shared_ptr<NavCppPath>> parts;
    const int32_t count = reader.ReadInt();
    for (int32_t at = 0; at < count; ++at) {
        const int32_t length = reader.ReadInt();
        const auto part = std::make_shared<NavCppPath>();
        part->jumpId = reader.ReadInt();
        part->type = reader.ReadInt();
        part->srcLayer = reader.ReadShort();
        part->dstLayer = reader.ReadShort();
        if (part->ReadPoints(reader) + 12 != length) {
            throw FormatError(fmt::format("Part {0} of a path buffer is not {1} bytes long", at, length));
        }
        parts.push_back(part);
    }
    return parts;
}

template <class Reader>
std::shared_ptr<NavCppJumPath> NavCppJumPath::ReadJumpPathBuffer(Reader& reader, int32_t id, int32_t size) {
    const auto path = std::make_shared<NavCppJumPath>();
    path->jumpId = path->pathId = id;
    path->type = reader.ReadInt();
    path->dir = reader.ReadInt();
    path->srcLayer = reader.ReadShort();
    path->dstLayer = reader.ReadShort();
    if (path->ReadPoints(reader) + 12 != size) {
        throw FormatError(fmt::format("A jump path buffer is not {0} bytes long", size));
    }
    return path;
}

}  // namespace keln
