#pragma once

#include <memory>
#include <vector>

#include "framework/runtime/tween/path_interpolator.h"
#include "framework/runtime/tween/tween_lite.h"
#include "framework/runtime/tween/tween_shake.h"
#include "platform/canvas/rect_transform.h"
#include "platform/graphics/material.h"
#include "platform/scene/transform.h"

namespace keln {

/// Ready-made tweens of common properties. Each takes a pooled tween with auto clean-up, sets its start and end to the
/// property's value as it is now and its duration to 1 second, and gives it a callback that writes each value back;
/// the caller sets the rest and plays it, and must not keep it past its completion. A callback whose target has been
/// destroyed writes nothing. Main thread only.
namespace TweenTransformExtentions {

using Path = PathInterpolator::Waypoints;

/// Around the position as it is now: magnitude 0.1, speed 10, one second.
std::shared_ptr<TweenShake> ShakePosition(Ref<Transform> transform, bool localPosition = false);
std::shared_ptr<TweenLite<Vector3>> TweenPosition(Ref<Transform> transform, bool useLocalPosition);
std::shared_ptr<TweenLite<Vector3>> TweenMoveFrom(Ref<Transform> transform, Vector3 startPosition,
                                                  bool useLocalPosition = false);
std::shared_ptr<TweenLite<Vector3>> TweenMoveTo(Ref<Transform> transform, Vector3 endPosition,
                                                bool useLocalPosition = false);
/// Euler angles, along the shorter arc unless `useShortestPath` is false.
std::shared_ptr<TweenLite<Vector3>> TweenRotation(Ref<Transform> transform, bool useShortestPath = true,
                                                  bool useLocalRotate = false);
std::shared_ptr<TweenLite<Vector3>> TweenRotateFrom(Ref<Transform> transform, Vector3 startRotation,
                                                    bool useShortestPath = true, bool useLocalRotate = false);
std::shared_ptr<TweenLite<Vector3>> TweenRotateTo(Ref<Transform> transform, Vector3 endRotation,
                                                  bool useShortestPath = true, bool useLocalRotate = false);
/// The local scale.
std::shared_ptr<TweenLite<Vector3>> TweenScale(Ref<Transform> transform);
std::shared_ptr<TweenLite<Vector3>> TweenScaleFrom(Ref<Transform> transform, Vector3 startScale);
std::shared_ptr<TweenLite<Vector3>> TweenScaleTo(Ref<Transform> transform, Vector3 endScale);
/// Along `path`, at even speed. With `updateRotation` the target looks along each step; a step of no length keeps
/// the rotation. A null path is a `MissingObjectError`, an empty one an `ArgumentError`.
std::shared_ptr<TweenLite<Vector3>> TweenPath(Ref<Transform> transform, Path path,
                                              EasePathType pathType = EasePathType::LINE, bool updateRotation = false);

}  // namespace TweenTransformExtentions

/// The same for UI rectangles, on their anchored position; values' z is dropped.
namespace TweenRectTransformExtentions {

std::shared_ptr<TweenShake> ShakePosition(Ref<RectTransform> transform);
std::shared_ptr<TweenLite<Vector2>> TweenPosition(Ref<RectTransform> transform);
std::shared_ptr<TweenLite<Vector2>> TweenMoveFrom(Ref<RectTransform> transform, Vector2 startPosition);
std::shared_ptr<TweenLite<Vector2>> TweenMoveTo(Ref<RectTransform> transform, Vector2 endPosition);
std::shared_ptr<TweenLite<Vector3>> TweenPath(Ref<RectTransform> transform, TweenTransformExtentions::Path path,
                                              EasePathType pathType = EasePathType::LINE, bool updateRotation = false);

}  // namespace TweenRectTransformExtentions

/// A material's main colour.
namespace TweenMaterialExtensions {

/// Only the alpha: r, g and b are read again at each write.
std::shared_ptr<TweenLite<float>> TweenAlpha(Ref<Material> mat);
std::shared_ptr<TweenLite<Color>> TweenColor(Ref<Material> mat);

}  // namespace TweenMaterialExtensions

/// Any component: its transform, or the own material of its first renderer.
namespace TweenComponentExtensions {

using Path = TweenTransformExtentions::Path;

std::shared_ptr<TweenShake> ShakePosition(Ref<Component> component, bool localPosition = false);
std::shared_ptr<TweenLite<Vector3>> TweenPosition(Ref<Component> comp, bool useLocalPosition = false);
std::shared_ptr<TweenLite<Vector3>> TweenMoveFrom(Ref<Component> comp, Vector3 startPosition,
                                                  bool useLocalPosition = false);
std::shared_ptr<TweenLite<Vector3>> TweenMoveTo(Ref<Component> comp, Vector3 endPostion, bool useLocalPosition = false);
std::shared_ptr<TweenLite<Vector3>> TweenRotation(Ref<Component> comp, bool useShortestPath = true,
                                                  bool useLocalRotation = false);
std::shared_ptr<TweenLite<Vector3>> TweenRotateFrom(Ref<Component> comp, Vector3 rotation, bool useShortestPath = true,
                                                    bool useLocalRotate = false);
std::shared_ptr<TweenLite<Vector3>> TweenRotateTo(Ref<Component> comp, Vector3 rotation, bool useShortestPath = true,
                                                  bool useLocalRotate = false);
std::shared_ptr<TweenLite<Vector3>> TweenScale(Ref<Component> comp);
std::shared_ptr<TweenLite<Vector3>> TweencaleFrom(Ref<Component> comp, Vector3 startScale);
std::shared_ptr<TweenLite<Vector3>> TweencaleTo(Ref<Component> comp, Vector3 endScale);
std::shared_ptr<TweenLite<Vector3>> TweenPath(Ref<Component> comp, Path path,
                                              EasePathType pathType = EasePathType::LINE, bool updateRotation = false);
/// Without a renderer, or without a material on it, a `MissingObjectError`.
std::shared_ptr<TweenLite<float>> TweenAlpha(Ref<Component> component);
std::shared_ptr<TweenLite<Color>> TweenColor(Ref<Component> comp);

}  // namespace TweenComponentExtensions
}  // namespace keln
