#pragma once

#include <string>
#include <vector>

#include "platform/math/curve.h"
#include "platform/scene/data_object.h"

namespace platform {

class SceneObject;
class Transform;

/// What a clip does at its end. `Default` defers to the clip, and a clip's `Default` plays once.
enum class AnimationWrapMode : int32_t { Default, Once, Loop, PingPong, ClampForever };

/// The member of a transform that one curve drives, written as in "localPosition.x".
enum class TransformChannel : int32_t {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    RotationX,
    RotationY,
    RotationZ,
    RotationW,
    ScaleX,
    ScaleY,
    ScaleZ,
};

/// One curve of a clip: the transform at `path` below the animated object ("" for the object itself), and its member.
struct ClipCurve {
    std::string path;
    TransformChannel channel = TransformChannel::PositionX;
    Curve curve;
};

/// Curves that move the transforms of an object and its descendants over time, in seconds. Shared by every component
/// that plays it. Main thread only.
class AnimationClip : public DataObject {
public:
    AnimationClip() = default;

    float frameRate = 60;
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;
    /// Played by an `Animation` component rather than an animator. Nothing checks it; content keeps it.
    bool legacy = true;

    /// The time of the last key of any curve.
    float length() const;
    const std::vector<ClipCurve>& curves() const { return curves_; }
    /// A path and member may appear once; a later one wins.
    void setCurves(std::vector<ClipCurve> curves);

    /// Replaces the curve of that path and member, or adds it. An empty curve removes it. Throws `ArgumentError` for a
    /// member that is not one of "localPosition", "localEulerAngles", "localRotation" and "localScale" with ".x", ".y",
    /// ".z" (and ".w" for the rotation).
    void SetCurve(std::string path, std::string_view member, Curve curve);
    void ClearCurves() { curves_.clear(); }

    /// Writes the pose at `time` into `root` and its descendants. Paths that lead nowhere are skipped.
    void SampleAnimation(Ref<SceneObject> root, float time) const;

    static TransformChannel ParseChannel(std::string_view member);

private:
    std::vector<ClipCurve> curves_;
};

/// Where in a clip of that length a state stands after `time` seconds of play.
float WrapTime(float time, float length, AnimationWrapMode mode);

/// Blends the poses of several clips before they are written, so that a transition writes each transform once.
class PoseMix {
public:
    /// A weight of 0 adds nothing.
    void Add(const AnimationClip& clip, Transform& root, float time, float weight);
    /// Each member driven by any clip takes the weighted mean of the clips that drive it.
    void Write();
    bool empty() const { return samples_.empty(); }

private:
    struct Sample {
        Transform* transform;
        TransformChannel channel;
        float sum;
        float weight;
    };
    std::vector<Sample> samples_;
};

}  // namespace platform
