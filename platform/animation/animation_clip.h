#pragma once

#include <string>
#include <vector>

#include "platform/math/curve.h"
#include "platform/scene/data_object.h"

namespace platform {

class Component;
class SceneObject;
class Transform;
class Type;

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

/// One curve of a clip: the object at `path` below the animated object ("" for the object itself), and what it drives
/// there. Without a `type` that is a member of the object's transform, `channel`. With one (a registered full name,
/// "keln.ui.UIColorGroup_Dll") it is `member` of the object's first component of that type: a field or property by
/// its registered name, and a part of it after a dot where the member is a record ("color.a", "offset.x"). Whatever
/// the member holds in the end is a number.
struct ClipCurve {
    std::string path;
    TransformChannel channel = TransformChannel::PositionX;
    Curve curve;
    std::string type;
    std::string member;
};

/// Components whose members clips drive: after a frame's animation has written some of a component's members, its
/// registered method "OnAnimationApplied", when it has one, is called once.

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
    /// A path and member may appear once; a later one wins. A component's member is checked as `SetCurve` checks it
    /// when its type is registered.
    void setCurves(std::vector<ClipCurve> curves);

    /// Replaces the curve of that path and member, or adds it. An empty curve removes it. Throws `ArgumentError` for a
    /// member that is not one of "localPosition", "localEulerAngles", "localRotation" and "localScale" with ".x", ".y",
    /// ".z" (and ".w" for the rotation).
    void SetCurve(std::string path, std::string_view member, Curve curve);
    /// The same for `member` of a component of `type`, by registered full name (the transform's own type takes the
    /// transform's members above). Throws `ArgumentError` for a type that is not a registered component, or a member
    /// that does not lead to a writable number.
    void SetCurve(std::string path, std::string type, std::string member, Curve curve);
    void ClearCurves() { curves_.clear(); }

    /// Writes the pose at `time` into `root` and its descendants. Paths that lead nowhere are skipped.
    void SampleAnimation(Ref<SceneObject> root, float time) const;

    static TransformChannel ParseChannel(std::string_view member);

private:
    std::vector<ClipCurve> curves_;
};

/// Where in a clip of that length a state stands after `time` seconds of play.
float WrapTime(float time, float length, AnimationWrapMode mode);

/// Blends the poses of several clips before they are written, so that a transition writes each transform once. A
/// player keeps one, so that its frames allocate nothing once it has seen its clips.
class PoseMix {
public:
    PoseMix();
    ~PoseMix();
    PoseMix(PoseMix&&) noexcept;
    PoseMix& operator=(PoseMix&&) noexcept;

    /// A weight of 0 adds nothing.
    void Add(const AnimationClip& clip, Transform& root, float time, float weight);
    /// Each member driven by any clip takes the weighted mean of the clips that drive it. Then it is empty again.
    void Write();
    bool empty() const { return samples_.empty() && members_.empty(); }

private:
    struct Sample {
        Transform* transform;
        TransformChannel channel;
        float sum;
        float weight;
    };
    struct Pose;
    /// A member of a component that one or more clips drive this frame.
    struct MemberSample {
        Component* component;
        const Type* type;
        const std::string* member;
        float sum;
        float weight;
    };
    void AddMember(const ClipCurve& curve, Transform& target, float value, float weight);
    void WriteMembers();

    std::vector<Sample> samples_;
    std::vector<Pose> poses_;
    std::vector<MemberSample> members_;
};

}  // namespace platform
