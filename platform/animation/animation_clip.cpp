#include "platform/animation/animation_clip.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/error.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

constexpr std::array<std::string_view, 13> kChannelNames = {
    "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localRotation.x", "localRotation.y", "localRotation.z",    "localRotation.w",
    "localScale.x",       "localScale.y",    "localScale.z"};

bool IsIn(TransformChannel channel, TransformChannel first, TransformChannel last) {
    return channel >= first && channel <= last;
}

int32_t Offset(TransformChannel channel, TransformChannel first) {
    return static_cast<int32_t>(channel) - static_cast<int32_t>(first);
}

Transform* Follow(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    const Ref<Transform> found = root.Find(path);
    return found ? found.get() : nullptr;
}

/// The members of one transform that a pose sets, each in its own place.
struct TransformPose {
    Vector3 position;
    Vector3 euler;
    Quaternion rotation;
    Vector3 scale;
    bool positionSet = false, eulerSet = false, rotationSet = false, scaleSet = false;

    explicit TransformPose(const Transform& transform)
        : position(transform.localPosition()),
          euler(transform.localEulerAngles()),
          rotation(transform.localRotation()),
          scale(transform.localScale()) {}

    void Set(TransformChannel channel, float value) {
        using enum TransformChannel;
        if (IsIn(channel, PositionX, PositionZ)) {
            position[Offset(channel, PositionX)] = value;
            positionSet = true;
        } else if (IsIn(channel, EulerX, EulerZ)) {
            euler[Offset(channel, EulerX)] = value;
            eulerSet = true;
        } else if (IsIn(channel, RotationX, RotationW)) {
            float* parts[] = {&rotation.x, &rotation.y, &rotation.z, &rotation.w};
            *parts[Offset(channel, RotationX)] = value;
            rotationSet = true;
        } else {
            scale[Offset(channel, ScaleX)] = value;
            scaleSet = true;
        }
    }

    void WriteTo(Transform& transform) const {
        if (positionSet) transform.setLocalPosition(position);
        if (rotationSet) transform.setLocalRotation(Normalized(rotation));
        if (eulerSet) transform.setLocalEulerAngles(euler);
        if (scaleSet) transform.setLocalScale(scale);
    }
};

}  // namespace

TransformChannel AnimationClip::ParseChannel(std::string_view member) {
    for (size_t i = 0; i < kChannelNames.size(); ++i) {
        if (kChannelNames[i] == member) return static_cast<TransformChannel>(i);
    }
    throw ArgumentError(fmt::format("A clip cannot animate \"{}\"", member));
}

float AnimationClip::length() const {
    float last = 0;
    for (const ClipCurve& curve : curves_) {
        if (!curve.curve.empty()) last = std::max(last, curve.curve.keys().back().time);
    }
    return last;
}

void AnimationClip::SetCurve(std::string path, std::string_view member, Curve curve) {
    const TransformChannel channel = ParseChannel(member);
    std::erase_if(curves_, [&](const ClipCurve& c) { return c.path == path && c.channel == channel; });
    if (!curve.empty()) curves_.push_back({std::move(path), channel, std::move(curve)});
}

void AnimationClip::setCurves(std::vector<ClipCurve> curves) {
    curves_.clear();
    for (ClipCurve& curve : curves) {
        std::erase_if(curves_, [&](const ClipCurve& c) { return c.path == curve.path && c.channel == curve.channel; });
        if (!curve.curve.empty()) curves_.push_back(std::move(curve));
    }
}

void AnimationClip::SampleAnimation(Ref<SceneObject> root, float time) const {
    PoseMix mix;
    mix.Add(*this, *root->transform(), time, 1);
    mix.Write();
}

float WrapTime(float time, float length, AnimationWrapMode mode) {
    if (length <= 0) return 0;
    switch (mode) {
        case AnimationWrapMode::Loop:
            return Repeat(time, length);
        case AnimationWrapMode::PingPong: {
            const float t = Repeat(time, length * 2);
            return length - std::abs(t - length);
        }
        default:
            return Clamp(time, 0.0f, length);
    }
}

void PoseMix::Add(const AnimationClip& clip, Transform& root, float time, float weight) {
    if (weight <= 0) return;
    for (const ClipCurve& curve : clip.curves()) {
        Transform* target = Follow(root, curve.path);
        if (!target) continue;
        const float value = curve.curve.Evaluate(time);
        const auto same = [&](const Sample& s) { return s.transform == target && s.channel == curve.channel; };
        if (const auto found = std::ranges::find_if(samples_, same); found != samples_.end()) {
            found->sum += value * weight;
            found->weight += weight;
        } else {
            samples_.push_back({target, curve.channel, value * weight, weight});
        }
    }
}

void PoseMix::Write() {
    // Grouped by transform, so that each is written once, in the order in which the clips first named it.
    std::vector<std::pair<Transform*, TransformPose>> poses;
    for (const Sample& sample : samples_) {
        auto pose = std::ranges::find_if(poses, [&](const auto& p) { return p.first == sample.transform; });
        if (pose == poses.end()) pose = poses.insert(poses.end(), {sample.transform, TransformPose(*sample.transform)});
        pose->second.Set(sample.channel, sample.sum / sample.weight);
    }
    for (const auto& [transform, pose] : poses) pose.WriteTo(*transform);
    samples_.clear();
}

}  // namespace platform
