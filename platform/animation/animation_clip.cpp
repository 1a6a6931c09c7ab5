/*
 * Stores a clip's curves, evaluates them at a time, and blends the results into transforms and
 * component members. Curves are checked against the transform channel names or the registered
 * types as they enter a clip. Playing goes through PoseMix in two phases: Add collects weighted
 * sums per driven member for any number of clips, then Write divides each sum by its weight,
 * writes the results and empties the mix. Between the two phases the mix holds bare pointers to
 * transforms, components and the clips' member names, so Write has to follow before any of these
 * go away.
 */
#include "platform/animation/animation_clip.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/math/scalar.h"
#include "platform/reflect/conversion.h"
#include "platform/reflect/member.h"
#include "platform/reflect/type.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

// The order has to match TransformChannel, because ParseChannel casts the index found here
// straight to the enum: index 3 is both "localEulerAngles.x" and EulerX.
constexpr std::array<std::string_view, 13> kChannelNames = {
    "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localRotation.x", "localRotation.y", "localRotation.z",    "localRotation.w",
    "localScale.x",       "localScale.y",    "localScale.z"};

// Relies on the enumerators of one vector standing next to each other.
bool IsIn(TransformChannel channel, TransformChannel first, TransformChannel last) {
    return channel >= first && channel <= last;
}

// The component index within a vector: RotationW (9) less RotationX (6) gives 3, the fourth part
// of a quaternion.
int32_t Offset(TransformChannel channel, TransformChannel first) {
    return static_cast<int32_t>(channel) - static_cast<int32_t>(first);
}

// Null when the path leads nowhere; Add then skips the curve.
Transform* Follow(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    const Ref<Transform> found = root.Find(path);
    return found ? found.get() : nullptr;
}

// A curve for a component carries a channel that means nothing, so the channel is compared only
// where both types are empty.
bool SameTarget(const ClipCurve& a, const ClipCurve& b) {
    if (a.path != b.path || a.type != b.type) return false;
    return a.type.empty() ? a.channel == b.channel : a.member == b.member;
}

/// The next name of a dotted member path, from `at` on; `at` moves past it.
std::string_view NextName(std::string_view path, size_t& at) {
    // Without a further dot the name runs to the end, and `at` becomes one more than the path's
    // size. That value, and no smaller one, tells the callers that the last name was taken. In
    // "color.a" (7 characters) `at` goes from 0 to 6 and then to 8.
    const size_t dot = std::min(path.find('.', at), path.size());
    const std::string_view name = path.substr(at, dot - at);
    at = dot + 1;
    return name;
}

/// The member that `path` leads to, checked to end in a writable number; throws `ArgumentError`.
void CheckMemberPath(const Type& type, std::string_view path) {
    const Type* owner = &type;
    size_t at = 0;
    while (true) {
        const std::string_view name = NextName(path, at);
        const Member* member = owner->FindMember(name);
        // Tested at each step and not only at the last, since SetMemberPath writes every record on
        // the way back into its holder.
        if (!member || member->isStatic || !member->isPublic || !member->canWrite()) {
            throw ArgumentError(fmt::format("A clip cannot animate \"{}\" of {}", path, type.fullName()));
        }
        if (at > path.size()) {
            const TypeKind kind = member->type->kind();
            if (kind != TypeKind::Float && kind != TypeKind::Integer && kind != TypeKind::Bool) {
                throw ArgumentError(
                    fmt::format("A clip cannot animate \"{}\" of {}: it is no number", path, type.fullName()));
            }
            return;
        }
        owner = member->type;
    }
}

// Fits a blended float to the member's kind. Any nonzero mean is true for a Bool, so a blend of on
// and off stays on until the off side has all the weight. Integers round ties to even: 2.5 gives 2
// and 3.5 gives 4.
Value NumberFor(const Type& type, float value) {
    switch (type.kind()) {
        case TypeKind::Bool:
            return value != 0;
        case TypeKind::Integer:
            return SaturatingCast<int64_t>(RoundHalfEven(value));
        default:
            return static_cast<double>(value);
    }
}

/// Writes `value` into the member that `path`, from `at` on, names inside `holder`; a record on the way is read,
/// changed and written back, so that the parts it does not name keep their present values.
void SetMemberPath(const Value& holder, const Type& owner, std::string_view path, size_t at, float value) {
    const std::string_view name = NextName(path, at);
    const Member* member = owner.FindMember(name);
    // Leaves the member alone instead of throwing, unlike CheckMemberPath: this runs in the middle
    // of a frame's writes.
    if (!member || !member->canWrite()) return;
    if (at > path.size()) {
        member->Set(holder, NumberFor(*member->type, value));
        return;
    }
    // For "color.a" this reads the color, the nested call changes `a` in that value, and the last
    // line stores the color back. Without that last step a member held by value would keep its old
    // content.
    const Value inner = member->Get(holder);
    SetMemberPath(inner, *member->type, path, at, value);
    member->Set(holder, inner);
}

/// The first component of `type` on the object, or null.
Component* ComponentOf(const SceneObject& object, const Type& type) {
    for (Component* component : object.components()) {
        if (component && type.FromObject(*component)) return component;
    }
    return nullptr;
}

}  // namespace

/// The members of one transform that a pose sets, each in its own place.
struct PoseMix::Pose {
    Transform* transform;
    Vector3 position;
    Vector3 euler;
    Quaternion rotation;
    Vector3 scale;
    bool positionSet = false, eulerSet = false, rotationSet = false, scaleSet = false;

    explicit Pose(Transform& transform) : transform(&transform) {}

    /// A member that a clip drives in part keeps the rest of its present value, read once.
    void Set(TransformChannel channel, float value) {
        using enum TransformChannel;
        if (IsIn(channel, PositionX, PositionZ)) {
            // The exchange yields the old flag, so the present value is read on the first channel
            // only and cannot overwrite channels set before. With a position of (1, 2, 3) and only
            // x driven to 5, the pose becomes (5, 2, 3).
            if (!std::exchange(positionSet, true)) position = transform->localPosition();
            position[Offset(channel, PositionX)] = value;
        } else if (IsIn(channel, EulerX, EulerZ)) {
            if (!std::exchange(eulerSet, true)) euler = transform->localEulerAngles();
            euler[Offset(channel, EulerX)] = value;
        } else if (IsIn(channel, RotationX, RotationW)) {
            if (!std::exchange(rotationSet, true)) rotation = transform->localRotation();
            float* parts[] = {&rotation.x, &rotation.y, &rotation.z, &rotation.w};
            *parts[Offset(channel, RotationX)] = value;
        } else {
            if (!std::exchange(scaleSet, true)) scale = transform->localScale();
            scale[Offset(channel, ScaleX)] = value;
        }
    }

    void Write() const {
        if (positionSet) transform->setLocalPosition(position);
        // A weighted mean of quaternions taken part by part is not of unit length: halfway between
        // (0, 0, 0, 1) and (0, 0, 1, 0) lies (0, 0, 0.5, 0.5), about 0.71 long.
        if (rotationSet) transform->setLocalRotation(Normalized(rotation));
        // Comes after the quaternion, so the Euler angles have the last word when clips drive
        // both.
        if (eulerSet) transform->setLocalEulerAngles(euler);
        if (scaleSet) transform->setLocalScale(scale);
    }
};

TransformChannel AnimationClip::ParseChannel(std::string_view member) {
    for (size_t i = 0; i < kChannelNames.size(); ++i) {
        if (kChannelNames[i] == member) return static_cast<TransformChannel>(i);
    }
    throw ArgumentError(fmt::format("A clip cannot animate \"{}\"", member));
}

// Takes the last key of each curve, which counts on keys being in order of time. Curves that end
// at 0.5 and 2 give 2; a clip without curves gives 0.
float AnimationClip::length() const {
    float last = 0;
    for (const ClipCurve& curve : curves_) {
        if (!curve.curve.empty()) last = std::max(last, curve.curve.keys().back().time);
    }
    return last;
}

void AnimationClip::SetCurve(std::string path, std::string_view member, Curve curve) {
    // An unknown member throws here, before the stored curves are touched.
    ClipCurve added{std::move(path), ParseChannel(member), std::move(curve), {}, {}};
    // A replaced curve goes to the end of the list, and the order of the list decides the order in
    // which targets are written.
    std::erase_if(curves_, [&](const ClipCurve& c) { return SameTarget(c, added); });
    if (!added.curve.empty()) curves_.push_back(std::move(added));
}

void AnimationClip::SetCurve(std::string path, std::string type, std::string member, Curve curve) {
    const Type* found = Type::Find(type);
    // Curves for the transform are stored by channel with an empty type, so they replace and blend
    // with those set through the other overload.
    if (found == &TypeOf<Transform>()) return SetCurve(std::move(path), member, std::move(curve));
    if (!found || !found->isEngineObject() || !found->Is(TypeOf<Component>())) {
        throw ArgumentError(fmt::format("A clip cannot animate {}: it is no registered component", type));
    }
    CheckMemberPath(*found, member);
    // The channel is only a filler; a nonempty type makes the readers use `member`.
    ClipCurve added{std::move(path), TransformChannel::PositionX, std::move(curve), std::move(type), std::move(member)};
    std::erase_if(curves_, [&](const ClipCurve& c) { return SameTarget(c, added); });
    if (!added.curve.empty()) curves_.push_back(std::move(added));
}

void AnimationClip::setCurves(std::vector<ClipCurve> curves) {
    // A stored curve for a type that is not registered yet is kept, and skipped while the type stays unknown.
    for (const ClipCurve& curve : curves) {
        if (const Type* type = curve.type.empty() ? nullptr : Type::Find(curve.type))
            CheckMemberPath(*type, curve.member);
    }
    // Reached only when every check has passed, so a throw leaves the old curves as they were.
    curves_.clear();
    for (ClipCurve& curve : curves) {
        // The erase also runs for an empty curve, which therefore removes an earlier one for the
        // same target.
        std::erase_if(curves_, [&](const ClipCurve& c) { return SameTarget(c, curve); });
        if (!curve.curve.empty()) curves_.push_back(std::move(curve));
    }
}

// Defaulted here and not in the header, because the vector of Pose needs the complete struct.
PoseMix::PoseMix() = default;
PoseMix::~PoseMix() = default;
PoseMix::PoseMix(PoseMix&&) noexcept = default;
PoseMix& PoseMix::operator=(PoseMix&&) noexcept = default;

// `time` goes to the curves as given, without WrapTime; a caller that wants looping wraps it
// first. `root` must not be null.
void AnimationClip::SampleAnimation(Ref<SceneObject> root, float time) const {
    PoseMix mix;
    mix.Add(*this, *root->transform(), time, 1);
    mix.Write();
}

float WrapTime(float time, float length, AnimationWrapMode mode) {
    // Keeps a clip without length away from Repeat with a period of 0.
    if (length <= 0) return 0;
    switch (mode) {
        case AnimationWrapMode::Loop:
            return Repeat(time, length);
        case AnimationWrapMode::PingPong: {
            // One period is there and back. For a length of 2, time 3 gives 2 - |3 - 2| = 1, on
            // the way back, and time 4.5 repeats to 0.5 and gives 0.5.
            const float t = Repeat(time, length * 2);
            return length - std::abs(t - length);
        }
        default:
            return Clamp(time, 0.0f, length);
    }
}

void PoseMix::Add(const AnimationClip& clip, Transform& root, float time, float weight) {
    // Weights of zero or less stop here, so they never reach the division in Write.
    if (weight <= 0) return;
    for (const ClipCurve& curve : clip.curves()) {
        Transform* target = Follow(root, curve.path);
        if (!target) continue;
        const float value = curve.curve.Evaluate(time);
        if (!curve.type.empty()) {
            AddMember(curve, *target, value, weight);
            continue;
        }
        const auto same = [&](const Sample& s) { return s.transform == target && s.channel == curve.channel; };
        if (const auto found = std::ranges::find_if(samples_, same); found != samples_.end()) {
            // Values 2 at weight 0.25 and 6 at 0.75 sum to 5 over a weight of 1. A member that
            // only one clip drives gets that clip's value in full, whatever its weight.
            found->sum += value * weight;
            found->weight += weight;
        } else {
            samples_.push_back({target, curve.channel, value * weight, weight});
        }
    }
}

void PoseMix::AddMember(const ClipCurve& curve, Transform& target, float value, float weight) {
    // A type that is not registered (its module is not loaded) or a component the object lacks is skipped, as a path
    // that leads nowhere is.
    const Type* type = Type::Find(curve.type);
    Component* component = type ? ComponentOf(*target.sceneObject(), *type) : nullptr;
    if (!component) return;
    const auto same = [&](const MemberSample& s) { return s.component == component && *s.member == curve.member; };
    if (const auto found = std::ranges::find_if(members_, same); found != members_.end()) {
        found->sum += value * weight;
        found->weight += weight;
    } else {
        // Keeps the address of the clip's own string, so the clip's curves must not change until
        // the mix is written.
        members_.push_back({component, type, &curve.member, value * weight, weight});
    }
}

void PoseMix::WriteMembers() {
    // Component by component, in the order in which the clips first named them, each hook once after its writes.
    for (size_t first = 0; first < members_.size(); ++first) {
        Component* component = members_[first].component;
        if (!component) continue;
        const Value self{Ref<Object>(component)};
        for (size_t i = first; i < members_.size(); ++i) {
            MemberSample& sample = members_[i];
            if (sample.component != component) continue;
            SetMemberPath(self, *sample.type, *sample.member, 0, sample.sum / sample.weight);
            // Marks the entry as done so that the outer loop passes over it. With entries for A,
            // B, A, the first pass writes both of A's and calls its hook, the second handles B,
            // and the third finds null.
            if (i != first) sample.component = nullptr;
        }
        const Type& type = *members_[first].type;
        if (!type.FindMethods("OnAnimationApplied").empty()) type.Call("OnAnimationApplied", self);
    }
    members_.clear();
}

void PoseMix::Write() {
    // Grouped by transform, so that each is written once, in the order in which the clips first named it.
    for (const Sample& sample : samples_) {
        auto pose = std::ranges::find_if(poses_, [&](const Pose& p) { return p.transform == sample.transform; });
        // Present values are read while the poses fill, before any transform is written.
        if (pose == poses_.end()) pose = poses_.insert(poses_.end(), Pose(*sample.transform));
        pose->Set(sample.channel, sample.sum / sample.weight);
    }
    for (const Pose& pose : poses_) pose.Write();
    // Clearing keeps the capacity of the vectors for the next frame.
    samples_.clear();
    poses_.clear();
    // Last, so that an OnAnimationApplied hook already sees the transforms of this frame.
    WriteMembers();
}

}  // namespace platform
