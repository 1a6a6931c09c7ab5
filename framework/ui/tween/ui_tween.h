#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/runtime/tween/tween_data.h"
#include "framework/runtime/tween/tween_group.h"
#include "framework/ui/widgets/ui_color_group.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/rect_transform.h"
#include "platform/math/curve.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// What a `UITweenData` entry animates. Only the first kind that the flags touch counts: position (`X`, `Y`), scale
/// (`ScaleX`, `ScaleY`), rotation about z, alpha, colour.
enum class UITweenParameter : int32_t { X = 1, Y = 2, ScaleX = 4, ScaleY = 8, RotateZ = 16, Alpha = 32, Color = 64 };

constexpr UITweenParameter operator|(UITweenParameter a, UITweenParameter b) {
    return static_cast<UITweenParameter>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool Has(UITweenParameter set, UITweenParameter flags) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flags)) != 0;
}

/// The snapshot of a rectangle transform: anchors, position, pivot, size, offsets, local scale and local Euler
/// angles.
class RectData {
public:
    Vector2 anchorMax;
    Vector2 anchorMin;
    Vector2 anchorPosition;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 offsetMin;
    Vector2 offsetMax;
    Vector3 scale;
    Vector3 rotate;

    /// None for a missing transform.
    static std::shared_ptr<RectData> Cache(Ref<RectTransform> r);
    /// Writes the snapshot back in the order it was read; nothing when either is missing.
    static void Restore(Ref<RectTransform> r, const std::shared_ptr<RectData>& d);
};

/// One entry of a `UITween_Dll`: the description of one tween of the widget, set in the scene. With `From` the tween
/// runs from the target's current value to the entry's, with `To` from the entry's back to the current one. The
/// defaults loop without end. A plain record.
class UITweenData {
public:
    TweenTargetMode mode = TweenTargetMode::From;
    UITweenParameter parameter = UITweenParameter::X | UITweenParameter::Y;
    TweenWrapMode loopType = TweenWrapMode::Loop;
    /// The alpha of the alpha kind.
    float value = 0;
    /// The colour of the colour kind.
    Color color{0, 0, 0, 0};
    /// The position, scale or Euler angles of the other kinds.
    Vector3 vector;
    /// Used when `ease` is `Curve`.
    std::shared_ptr<const Curve> curve;
    EaseType ease = EaseType::Linear;
    /// The end is an offset from the start.
    bool offset = false;
    /// Rotation in local, not world, Euler angles.
    bool useLocal = false;
    /// Rotation turning the short way round each axis.
    bool useShortestPath = false;
    float delay = 0;
    float duration = 0.5f;
    /// With `Loop` or `PingPong`, 0 or less repeats without end.
    int32_t loop = 0;
    /// The targets; the component sets them before it builds the tween.
    Ref<RectTransform> transform;
    Ref<CanvasGroup> canvasGroup;
    Ref<UIColorGroup_Dll> colorGroup;

    /// A configured typed tween from its pool, not played; none when no kind matches or its target is missing. A mode
    /// other than `From` and `To` is an `OutOfRangeError`. Each update writes nothing once its target is gone.
    std::shared_ptr<TweenCore> GetTween();
};

/// Animates the widget it sits on from `datas`: one tween group, one typed tween per entry, played on request or,
/// with `playOnAwake`, whenever the component is enabled. It snapshots the widget's rectangle, its canvas group's
/// alpha and its colour group's colour before the first play, and puts them back when it is disabled. Abstract:
/// scenes place a subclass. Main thread only.
class UITween_Dll : public Behaviour {
public:
    std::vector<std::shared_ptr<UITweenData>> datas;
    bool playOnAwake = false;
    /// Of the group: `None` or `Loop`.
    TweenWrapMode loopType = TweenWrapMode::None;
    TweenGroupMode groupMode = TweenGroupMode::Concurrent;
    int32_t loop = 0;
    /// Above 0, every entry's duration.
    float duration = 0.5f;
    /// At 0 or more, every entry's delay, and the group's as well: a concurrent group waits it twice.
    float delay = 0;

    /// A group is held, advancing or not.
    bool isPlaying() const { return _tweener != nullptr; }
    /// Nothing while a group is held; otherwise builds one and plays it.
    void Play();
    /// Releases the held group; the widget keeps the values the tweens gave it.
    void Stop();
    void Cache();
    void Restore();
    /// Releases any held group and builds a new one, not played; none when `datas` is empty.
    std::shared_ptr<TweenGroup> CreateTweener();

    /// The group held, or none.
    const std::shared_ptr<TweenGroup>& tweener() const { return _tweener; }

protected:
    UITween_Dll() = default;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct UiTweenRegistration;

    /// Finds the targets and takes the snapshot, once, before whichever comes first: the first play or the start.
    void Prepare();
    void ReleaseTweener();

    Ref<RectTransform> _transform;
    Ref<CanvasGroup> _canvasGroup;
    Ref<UIColorGroup_Dll> _colorGroup;
    std::shared_ptr<TweenGroup> _tweener;
    std::shared_ptr<RectData> _cacheRect;
    float _cacheAlpha = 0;
    Color _cacheColor;
    bool _prepared = false;
};

}  // namespace keln
