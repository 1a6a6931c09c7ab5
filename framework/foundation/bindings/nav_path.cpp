/*
 * Turns the points of a found path into positions, finds the next point to head for, and copies or
 * edits paths in place. `GetWaypoints` fills a cache once and returns it from then on.
 */
#include "framework/foundation/bindings/nav_path.h"

namespace keln {

const std::vector<Vector3>& NavCppPath::GetWaypoints() {
    // Null means not worked out yet, so a path without points also gets its empty array just once.
    if (!_waypoints) {
        _waypoints = std::make_shared<std::vector<Vector3>>();
        GetWaypoint(*_waypoints);
    }
    return *_waypoints;
}

void NavCppPath::GetWaypoint(std::vector<Vector3>& to) const {
    for (const PathPoint& point : paths) to.push_back(point.ToVec3());
}

bool NavCppPath::GetNextPoint(Vector3 start, Vector3& next) const {
    for (const PathPoint& point : paths) {
        const Vector3 position = point.ToVec3();
        // Compares squares to avoid a root: 1e-5 squared is 1e-10.
        if ((position - start).sqrMagnitude() >= 1e-10f) {
            next = position;
            return true;
        }
    }
    next = {};
    return false;
}

Vector3 NavCppPath::Destiny() const { return paths.empty() ? Vector3() : paths.back().ToVec3(); }

void NavCppPath::multiple(const Matrix4x4& m) {
    for (PathPoint& point : paths) point.Set(m.MultiplyPoint(point.ToVec3()));
}

std::shared_ptr<NavCppJumPath> NavCppJumPath::Clone() const {
    const auto copy = std::make_shared<NavCppJumPath>();
    copy->jumpId = jumpId;
    copy->type = type;
    copy->pathId = pathId;
    copy->dir = dir;
    // The waypoint cache is not shared, so the copy works out its own from these points.
    copy->paths = paths;
    return copy;
}

NavCppJumPath& NavCppJumPath::SetHead(Vector3 v) {
    if (paths.empty()) throw InvalidOperationError("A jump path without points has no head");
    paths.front().Set(v);
    return *this;
}

}  // namespace keln
