/*
 * Turns progress along a whole path into a point on it. `setWaypoints` measures the segments and
 * stores each one's share of the total length; `Sample` then walks the shares to find the segment
 * for a progress, `Local` rescales the progress to that segment, and `Interpolate` evaluates the
 * line or curve there.
 */
#include "framework/runtime/tween/path_interpolator.h"

#include <cmath>

#include "platform/core/error.h"

namespace keln {
namespace {

float Distance(Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// With alpha 0.5 this is p1 at t = 0 and p2 at t = 1. Alpha scales the whole result, so another
// value would move the curve off its waypoints.
float CurveComponent(float p0, float p1, float p2, float p3, float t, float alpha) {
    return alpha * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                    (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

// Straight pieces per curved segment when its length is measured; more of them come closer to the
// true length at a higher cost per `setWaypoints`.
constexpr int32_t kChords = 20;

}  // namespace

void PathInterpolator::setWaypoints(Waypoints points) {
    if (points && points->empty()) throw OutOfRangeError("A path needs at least one waypoint. (Parameter 'waypoints')");
    waypoints_ = std::move(points);
    if (!waypoints_) return;
    const std::vector<Vector3>& p = *waypoints_;
    const int32_t n = count();
    // The buffer only grows. After a shorter list, entries past `n` keep old shares, which
    // `Sample` does not reach because it stops at the current count.
    if (static_cast<int32_t>(weights_.size()) < n) weights_.assign(static_cast<size_t>(n), 0);
    // Two waypoints need no chords: with its end points repeated, the curve stays on the straight
    // line between them.
    const bool curved = pathType != EasePathType::LINE && n > 2;
    float total = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        float length = 0;
        if (curved) {
            // The missing neighbours at both ends repeat the end waypoint, as `Interpolate` does
            // through `Range`; the measured curve and the travelled one must agree.
            const Vector3 p0 = p[static_cast<size_t>(i == 0 ? 0 : i - 1)];
            const Vector3 p1 = p[static_cast<size_t>(i)];
            const Vector3 p2 = p[static_cast<size_t>(i + 1)];
            const Vector3 p3 = p[static_cast<size_t>(i + 2 < n ? i + 2 : n - 1)];
            Vector3 previous = calmullrom(p0, p1, p2, p3, 0, 0.5f);
            for (int32_t k = 0; k <= kChords; ++k) {
                const Vector3 point = calmullrom(p0, p1, p2, p3, static_cast<float>(k) / kChords, 0.5f);
                length += Distance(previous, point);
                previous = point;
            }
        } else {
            length = Distance(p[static_cast<size_t>(i)], p[static_cast<size_t>(i + 1)]);
        }
        weights_[static_cast<size_t>(i)] = length;
        total += length;
    }
    totalDistance_ = total;
    // A path of no length has no shares; its segments all take none, and the point stays at the first waypoint.
    const float scale = total > 0 ? 1 / total : 0;
    // Lengths 3 and 1 become the shares 0.75 and 0.25.
    for (int32_t i = 0; i + 1 < n; ++i) weights_[static_cast<size_t>(i)] *= scale;
    weights_[static_cast<size_t>(n - 1)] = 0;
}

const std::vector<Vector3>& PathInterpolator::Points() const {
    // Empty is tested here too, since a holder of the shared list may have emptied it after it was
    // measured.
    if (!waypoints_ || waypoints_->empty()) throw MissingObjectError("The path has no waypoints.");
    return *waypoints_;
}

Vector3 PathInterpolator::Point(int32_t index) const { return (*waypoints_)[static_cast<size_t>(index)]; }

Vector3 PathInterpolator::start() const { return Points().front(); }

Vector3 PathInterpolator::destiny() const { return Points().back(); }

void PathInterpolator::Sample(float t, int32_t& idx, float& w) const {
    const int32_t n = count();
    idx = 0;
    w = 0;
    if (n < 2) return;
    float acc = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        // The weights may have been measured on a longer list than the one there is now.
        const float weight = i < static_cast<int32_t>(weights_.size()) ? weights_[static_cast<size_t>(i)] : 0;
        const float c = acc + weight;
        // With shares 0.75 and 0.25, t = 0.8 passes the first segment and gives idx 1, w 0.75. The
        // strict comparison puts a t exactly on a waypoint into the next segment and skips
        // segments of no length.
        if (c > t) {
            idx = i;
            w = acc;
            return;
        }
        // The last share is left out, so that for t at or past the end `w` is still the start of
        // the last segment and `Local` gives 1 or more.
        if (i + 2 < n) acc = c;
    }
    idx = n - 2;
    w = acc;
}

void PathInterpolator::Sample(float t, int32_t& idx) const {
    float w = 0;
    Sample(t, idx, w);
}

float PathInterpolator::Local(float time, int32_t index, float share) const {
    const float weight = index < static_cast<int32_t>(weights_.size()) ? weights_[static_cast<size_t>(index)] : 0;
    return weight > 0 ? (time - share) / weight : 0;
}

void PathInterpolator::Sample(float t, int32_t& idx, Vector3& p) const {
    // `Points` throws when there are no waypoints, which must happen before `Point` dereferences
    // the list.
    const int32_t n = static_cast<int32_t>(Points().size());
    float share = 0;
    Sample(t, idx, share);
    const float u = Local(t, idx, share);
    const Vector3 a = Point(Range(idx, n - 1));
    const Vector3 b = Point(Range(idx + 1, n - 1));
    p = a + (b - a) * u;
}

Vector3 PathInterpolator::Interpolate(Vector3, Vector3, float time) {
    const int32_t n = static_cast<int32_t>(Points().size());
    int32_t i = 0;
    float share = 0;
    Sample(time, i, share);
    pathIndex_ = i;
    const float u = Local(time, i, share);
    if (pathType != EasePathType::CATMULLROM) {
        const Vector3 a = Point(Range(i, n - 1));
        const Vector3 b = Point(Range(i + 1, n - 1));
        return a + (b - a) * u;
    }
    return calmullrom(Point(Range(i - 1, n - 1)), Point(Range(i, n - 1)), Point(Range(i + 1, n - 1)),
                      Point(Range(i + 2, n - 1)), u, 0.5f);
}

Vector3 PathInterpolator::Interpolate(float time) {
    const std::vector<Vector3>& points = Points();
    return Interpolate(points.front(), points.back(), time);
}

int32_t PathInterpolator::Range(int32_t t, int32_t max) {
    if (t < 0 || max <= 0) return 0;
    return t > max ? max : t;
}

Vector3 PathInterpolator::calmullrom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, float alpha) {
    return {CurveComponent(p0.x, p1.x, p2.x, p3.x, t, alpha), CurveComponent(p0.y, p1.y, p2.y, p3.y, t, alpha),
            CurveComponent(p0.z, p1.z, p2.z, p3.z, t, alpha)};
}

}  // namespace keln
