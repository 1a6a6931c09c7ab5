#pragma once

#include <vector>

namespace platform {

/// A point of a curve and the slopes, in value per unit of time, with which the curve arrives and leaves.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value, float inTangent = 0, float outTangent = 0)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    constexpr bool operator==(const Keyframe&) const = default;
};

/// A function of time drawn through keyframes, cubic (Hermite) between each two. An infinite tangent at either end
/// of a stretch makes it a step: the earlier value holds until the later key. Any thread may evaluate.
class Curve {
public:
    Curve() = default;
    /// The keys may come in any order; those of one time keep theirs. Throws `ArgumentError` for a time that is not
    /// finite.
    explicit Curve(std::vector<Keyframe> keys);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);

    /// Sorted by time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    /// The first and last values hold outside the keys. A curve without keys is 0.
    float Evaluate(float time) const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace platform
