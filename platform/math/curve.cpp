/*
 * Sorts keyframes once on construction and evaluates the curve by finding the two keys around a
 * time and blending their values and slopes.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/error.h"

namespace platform {
namespace {

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent)) return from.value;
    const float duration = to.time - from.time;
    const float t = (time - from.time) / duration;
    const float rise = to.value - from.value;
    // The straight line between the keys, plus the bulge by which the tangents differ from it.
    const float leaving = from.outTangent * duration - rise;
    const float arriving = to.inTangent * duration - rise;
    // Keys (0, 0) and (1, 1) with flat tangents have leaving = arriving = -1, so t = 0.25 gives
    // 0.25 * (1 - 0.375) = 0.15625.
    return from.value + t * (rise + (1 - t) * (leaving * (1 - t) - arriving * t));
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    for (const Keyframe& key : keys_) {
        if (!std::isfinite(key.time)) throw ArgumentError("The time of a keyframe must be finite");
    }
    std::ranges::stable_sort(keys_, {}, &Keyframe::time);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Finds the first key later than `time`, so the stretch passed to Hermite never has zero
    // length, which would divide by zero. Among keys of one time, the last supplies the value at
    // that time.
    const auto next = std::ranges::upper_bound(keys_, time, {}, &Keyframe::time);
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    return Hermite(*(next - 1), *next, time);
}

}  // namespace platform
