#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/runtime/tween/interpolator.h"

namespace keln {

enum class EasePathType : int32_t { LINE = 0, CATMULLROM = 1 };

/// Moves a point along waypoints, on straight segments or on a Catmull-Rom curve, at a speed that is even along the
/// whole path: each segment takes the share of the progress that its length takes of the path.
///
/// One object per path, never shared, main thread only. The waypoints are shared with whoever gave them; the path
/// measures them once, when they are given, so set `pathType` first and give the waypoints again after changing them.
/// A list that shrinks afterwards is read only within its bounds.
class PathInterpolator final : public Interpolator<Vector3> {
public:
    using Waypoints = std::shared_ptr<const std::vector<Vector3>>;

    EasePathType pathType = EasePathType::LINE;

    const Waypoints& waypoints() const { return waypoints_; }
    /// Measures the path. An empty list is an `ArgumentError`, and the path keeps what it had; null is stored as it is.
    void setWaypoints(Waypoints points);

    float totalDistance() const { return totalDistance_; }
    void setTotalDistance(float distance) { totalDistance_ = distance; }
    int32_t pathIndex() const { return pathIndex_; }
    void setPathIndex(int32_t index) { pathIndex_ = index; }
    /// The share of the path each segment takes; the last waypoint's entry is 0. May hold more entries than there are
    /// waypoints.
    const std::vector<float>& weights() const { return weights_; }

    /// The first and the last waypoint. Without waypoints, a `MissingObjectError`.
    Vector3 start() const;
    Vector3 destiny() const;

    /// Returns `rhs`: a tween whose end is an offset follows the path unchanged.
    Vector3 Add(Vector3, Vector3 rhs) const override { return rhs; }
    /// The point at progress `time`; the start and end values are ignored. Sets `pathIndex`. A single waypoint is
    /// where the point stays; without waypoints, a `MissingObjectError`.
    Vector3 Interpolate(Vector3 startValue, Vector3 endValue, float time) override;
    Vector3 Interpolate(float time);

    /// The segment that holds `t`, and the share of the path before it.
    void Sample(float t, int32_t& idx, float& w) const;
    void Sample(float t, int32_t& idx) const;
    /// The segment and the point on its straight line, whatever the path type. Leaves `pathIndex` alone.
    void Sample(float t, int32_t& idx, Vector3& p) const;

    /// 0 for t < 0 or max ≤ 0, max for t > max, else t.
    static int32_t Range(int32_t t, int32_t max);
    /// The curve point, per component; alpha 0.5 gives the uniform spline through p1 (t = 0) and p2 (t = 1).
    static Vector3 calmullrom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, float alpha);

private:
    int32_t count() const { return waypoints_ ? static_cast<int32_t>(waypoints_->size()) : 0; }
    const std::vector<Vector3>& Points() const;
    Vector3 Point(int32_t index) const;
    /// The local parameter of `time` in segment `index`; a segment of no length is at its start.
    float Local(float time, int32_t index, float share) const;

    Waypoints waypoints_;
    std::vector<float> weights_;
    float totalDistance_ = 0;
    int32_t pathIndex_ = 0;
};

}  // namespace keln
