#pragma once

#include <cstdint>
#include <memory>

#include "framework/foundation/runtime/simple_event.h"
#include "framework/runtime/tween/tween_core.h"
#include "platform/canvas/canvas_group.h"
#include "platform/scene/transform.h"

namespace keln {

/// Which property of the target and which axes a tween record animates.
enum class TweenParamater : int32_t {
    X = 1,
    Y = 2,
    Z = 4,
    ScaleX = 8,
    ScaleY = 16,
    ScaleZ = 32,
    RotateX = 64,
    RotateY = 128,
    RotateZ = 256,
    Alpha = 512,
};

constexpr TweenParamater operator|(TweenParamater a, TweenParamater b) {
    return static_cast<TweenParamater>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool Has(TweenParamater set, TweenParamater flags) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flags)) != 0;
}

/// `From`: from the target's value to the record's; `To`: from the record's value to the target's.
enum class TweenTargetMode : int32_t { From = 0, To = 1 };

/// A description of one tween of a scene object, filled in by content or script code: the position, scale or rotation
/// of `transform`, or the alpha of `canvasGroup`, with its easing, timing and loops. `GetTween` makes the tween.
/// A plain record; the tweens it makes keep what they need of it. Main thread only.
class TweenData : public IEventDispatcher<> {
public:
    using Listener = Delegate<void()>;

    TweenTargetMode mode = TweenTargetMode::From;
    TweenParamater parameter = TweenParamater::X | TweenParamater::RotateY | TweenParamater::RotateZ;
    TweenWrapMode loopType = TweenWrapMode::Loop;
    /// The alpha of an alpha tween.
    float value = 0;
    /// The position, scale or Euler angles of the other kinds.
    Vector3 vector;
    std::shared_ptr<const Curve> curve;
    EaseType ease = EaseType::Linear;
    /// The end is an offset from the start.
    bool offset = false;
    /// Local rather than world position and angles.
    bool useLocal = false;
    /// Rotation along the shorter arc.
    bool useShortestPath = false;
    float delay = 0;
    float duration = 0.5f;
    int32_t loop = 0;
    /// Puts the scale or the angles from before the tween back when it completes; a position and an alpha always are.
    bool restoreAsComplete = false;
    Ref<Transform> transform;
    Ref<CanvasGroup> canvasGroup;

    /// A configured tween, not played, with auto clean-up; null when no flag group matches or its target is
    /// missing. The first group that `parameter` touches wins: position, scale, rotation, alpha.
    std::shared_ptr<TweenCore> GetTween();

    /// The record only keeps these; it raises none.
    void AddListener(const Listener& action) { _event.AddListener(action); }
    void RemoveListener(const Listener& action) { _event.RemoveListener(action); }
    void RemoveAllListeners() override { _event.RemoveAllListeners(); }

    /// The target's value when the last tween was made.
    Vector3 cacheVector() const { return _cacheVector; }
    float cacheFloat() const { return _cacheFloat; }

private:
    std::shared_ptr<TweenCore> PositionTween();
    std::shared_ptr<TweenCore> ScaleTween();
    std::shared_ptr<TweenCore> RotationTween();
    std::shared_ptr<TweenCore> AlphaTween();

    Vector3 _cacheVector;
    float _cacheFloat = 0;
    SimpleEvent<> _event;
};

}  // namespace keln
