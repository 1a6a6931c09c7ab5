/*
 * Builds tweens and shakes for transforms, UI rectangles, materials and components, and returns
 * them unplayed with a duration of one second. Apart from the path tweens, the target's present
 * value is read at the call and handed to `Made` or `Shake` with a callback that writes each new
 * value back, so moving the target before `Play` does not shift the ends. From and To variants
 * build the base tween and then replace one end. Path tweens go through `Along`, which takes the
 * ends from the waypoints. The component functions find the transform or the material and forward
 * to the others.
 */
#include "framework/runtime/tween/tween_extensions.h"

#include <cmath>

#include "framework/runtime/tween/transform_access.h"
#include "platform/graphics/renderer.h"
#include "platform/math/quaternion.h"

namespace keln {
namespace {

/// Start and end at `current`, one second, and `write` for each value.
template <class T, class Write>
std::shared_ptr<TweenLite<T>> Made(T current, Write write) {
    // Equal ends make the base tween hold its target still, so a caller of a plain variant has to
    // set an end before any motion shows.
    std::shared_ptr<TweenLite<T>> tween = TweenLite<T>::Obtain();
    tween->SetStartValue(current).SetEndValue(current).SetDuration(1).OnExecute(std::move(write));
    return tween;
}

/// The From and To variants: the base tween, with one end replaced.
template <class T>
std::shared_ptr<TweenLite<T>> WithStart(std::shared_ptr<TweenLite<T>> tween, T value) {
    // The other end stays at the value read on creation: for a target at 4, a start of 10 runs 10
    // to 4. This is the reverse of `TweenTargetMode::From`, which starts at the target's own
    // value.
    tween->SetStartValue(value);
    return tween;
}
template <class T>
std::shared_ptr<TweenLite<T>> WithEnd(std::shared_ptr<TweenLite<T>> tween, T value) {
    // For a target at 4, an end of 10 runs 4 to 10.
    tween->SetEndValue(value);
    return tween;
}

std::shared_ptr<TweenShake> Shake(Vector3 start, TweenAssignmentCallback<Vector3> write) {
    std::shared_ptr<TweenShake> shake = TweenShake::Obtain();
    // Only the start comes from the target; the duration, magnitude and speed are defaults that a
    // caller may set again on the returned shake.
    shake->SetStartValue(start).SetDuration(1).SetMagnitude(0.1f).SetSpeed(10).OnExcute(std::move(write));
    return shake;
}

// Both results are shared instances, unlike the interpolator of a path, so nothing that belongs to
// one tween may be stored in them.
std::shared_ptr<Interpolator<Vector3>> RotationInterpolator(bool useShortestPath) {
    if (useShortestPath) return EulerInterpolator::instance();
    return Vector3Interpolator::instance();
}

/// Turns `target` to look along the step from `from` to `to`; a step of no length leaves it as it is.
void Face(const Ref<Transform>& target, Vector3 from, Vector3 to) {
    const Vector3 step = to - from;
    // A zero step has no direction to look along. The squared length is enough for the test: a
    // step of (0, 0, 2) gives 4 and goes on to face along +z.
    if (step.x * step.x + step.y * step.y + step.z * step.z <= 0) return;
    target->setRotation(Quaternion::LookRotation(step, Vector3::kUp));
}

/// A tween along the path; `read` and `write` are the target's position as the path sees it.
template <class Read, class Write>
std::shared_ptr<TweenLite<Vector3>> Along(Ref<Transform> target, TweenTransformExtentions::Path path,
                                          EasePathType pathType, bool updateRotation, Read read, Write write) {
    std::shared_ptr<TweenLite<Vector3>> tween = TweenLite<Vector3>::Obtain();
    // One interpolator per tween, because it carries that tween's waypoints and path type.
    auto interpolator = std::make_shared<PathInterpolator>();
    interpolator->pathType = pathType;
    // Tested before the first dereference. A null path is an error, whereas an empty one is
    // accepted and gets default vectors for both ends.
    if (!path) throw MissingObjectError("Object reference not set to an instance of an object. (Parameter 'path')");
    // The ends are read before the pointer is moved into the interpolator; after that `path` can
    // no longer be relied on.
    const Vector3 first = path->empty() ? Vector3() : path->front();
    const Vector3 last = path->empty() ? Vector3() : path->back();
    interpolator->setWaypoints(std::move(path));
    tween->SetInterpolator(std::move(interpolator));
    tween->SetStartValue(first).SetEndValue(last).SetDuration(1);
    tween->OnExecute([target, updateRotation, read, write](Vector3 v) {
        if (!target) return;
        // The old position must be taken before the write, or the step would be zero and the
        // target would never turn. The first step measures from wherever the target stood, so it
        // may face towards the start of the path.
        const Vector3 old = read(target);
        write(target, v);
        // Reads back what the target now holds rather than using `v`, since a writer may drop part
        // of it, as the one for UI rectangles drops z.
        if (updateRotation) Face(target, old, read(target));
    });
    return tween;
}

// The lookup happens once per tween, which then stays with this material even if the renderer is
// later given another.
Ref<Material> OwnMaterial(const Ref<Component>& component) {
    const Ref<Renderer> renderer = component->GetComponent<Renderer>();
    if (!renderer) throw MissingObjectError("Component does not have a Renderer assigned");
    const Ref<Material> material = renderer->material();
    if (!material) throw MissingObjectError("Component does not have a Material assigned");
    return material;
}

}  // namespace

namespace TweenTransformExtentions {

std::shared_ptr<TweenShake> ShakePosition(Ref<Transform> transform, bool localPosition) {
    const PositionAccess position{transform, localPosition};
    // `position` serves twice: `Read` gives the start, and the object itself is the callback that
    // writes each value in the same space.
    return Shake(position.Read(), position);
}

std::shared_ptr<TweenLite<Vector3>> TweenPosition(Ref<Transform> transform, bool useLocalPosition) {
    const PositionAccess position{transform, useLocalPosition};
    return Made(position.Read(), position);
}

std::shared_ptr<TweenLite<Vector3>> TweenMoveFrom(Ref<Transform> transform, Vector3 startPosition,
                                                  bool useLocalPosition) {
    return WithStart(TweenPosition(transform, useLocalPosition), startPosition);
}

std::shared_ptr<TweenLite<Vector3>> TweenMoveTo(Ref<Transform> transform, Vector3 endPosition, bool useLocalPosition) {
    return WithEnd(TweenPosition(transform, useLocalPosition), endPosition);
}

std::shared_ptr<TweenLite<Vector3>> TweenRotation(Ref<Transform> transform, bool useShortestPath, bool useLocalRotate) {
    const AnglesAccess angles{transform, useLocalRotate};
    auto tween = Made(angles.Read(), angles);
    // The From and To variants change only an end value afterwards, so this interpolator stays in
    // force for them too.
    tween->SetInterpolator(RotationInterpolator(useShortestPath));
    return tween;
}

std::shared_ptr<TweenLite<Vector3>> TweenRotateFrom(Ref<Transform> transform, Vector3 startRotation,
                                                    bool useShortestPath, bool useLocalRotate) {
    return WithStart(TweenRotation(transform, useShortestPath, useLocalRotate), startRotation);
}

std::shared_ptr<TweenLite<Vector3>> TweenRotateTo(Ref<Transform> transform, Vector3 endRotation, bool useShortestPath,
                                                  bool useLocalRotate) {
    return WithEnd(TweenRotation(transform, useShortestPath, useLocalRotate), endRotation);
}

std::shared_ptr<TweenLite<Vector3>> TweenScale(Ref<Transform> transform) {
    // There is no world-space choice here: the scale is read and written as local. The callback
    // tests the target on each step because the tween may outlive it.
    return Made(transform->localScale(), [transform](Vector3 v) {
        if (transform) transform->setLocalScale(v);
    });
}

std::shared_ptr<TweenLite<Vector3>> TweenScaleFrom(Ref<Transform> transform, Vector3 startScale) {
    return WithStart(TweenScale(transform), startScale);
}

std::shared_ptr<TweenLite<Vector3>> TweenScaleTo(Ref<Transform> transform, Vector3 endScale) {
    return WithEnd(TweenScale(transform), endScale);
}

std::shared_ptr<TweenLite<Vector3>> TweenPath(Ref<Transform> transform, Path path, EasePathType pathType,
                                              bool updateRotation) {
    // World position in both directions. Neither lambda tests the target, because `Along` does so
    // before it calls them.
    return Along(
        transform, std::move(path), pathType, updateRotation, [](const Ref<Transform>& t) { return t->position(); },
        [](const Ref<Transform>& t, Vector3 v) { t->setPosition(v); });
}

}  // namespace TweenTransformExtentions

namespace TweenRectTransformExtentions {

std::shared_ptr<TweenShake> ShakePosition(Ref<RectTransform> transform) {
    const Vector2 anchored = transform->anchoredPosition();
    // The shake works on three axes; z starts at 0 and is discarded on each write.
    return Shake({anchored.x, anchored.y, 0}, [transform](Vector3 v) {
        if (transform) transform->setAnchoredPosition({v.x, v.y});
    });
}

std::shared_ptr<TweenLite<Vector2>> TweenPosition(Ref<RectTransform> transform) {
    // Typed on `Vector2`, unlike the shake and the path of a rectangle, so no z takes part.
    return Made(transform->anchoredPosition(), [transform](Vector2 v) {
        if (transform) transform->setAnchoredPosition(v);
    });
}

std::shared_ptr<TweenLite<Vector2>> TweenMoveFrom(Ref<RectTransform> transform, Vector2 startPosition) {
    return WithStart(TweenPosition(transform), startPosition);
}

std::shared_ptr<TweenLite<Vector2>> TweenMoveTo(Ref<RectTransform> transform, Vector2 endPosition) {
    return WithEnd(TweenPosition(transform), endPosition);
}

std::shared_ptr<TweenLite<Vector3>> TweenPath(Ref<RectTransform> transform, TweenTransformExtentions::Path path,
                                              EasePathType pathType, bool updateRotation) {
    return Along(
        transform, std::move(path), pathType, updateRotation,
        [](const Ref<Transform>& t) {
            // `Along` hands over a plain `Transform`; the cast back works because the target came
            // in as a `RectTransform`. With z fixed at 0, the steps used for facing lie in the xy
            // plane.
            const Vector2 anchored = t.As<RectTransform>()->anchoredPosition();
            return Vector3(anchored.x, anchored.y, 0);
        },
        [](const Ref<Transform>& t, Vector3 v) {
            t.As<RectTransform>()->setAnchoredPosition({v.x, v.y});
        });
}

}  // namespace TweenRectTransformExtentions

namespace TweenMaterialExtensions {

std::shared_ptr<TweenLite<float>> TweenAlpha(Ref<Material> mat) {
    return Made(mat->color().a, [mat](float v) {
        // Reads the colour afresh on each step and replaces only alpha, so red, green and blue set
        // by other code during the tween survive.
        if (mat) mat->setColor(mat->color().WithAlpha(v));
    });
}

std::shared_ptr<TweenLite<Color>> TweenColor(Ref<Material> mat) {
    return Made(mat->color(), [mat](Color v) {
        // Writes all four channels. With an alpha tween on the same material, the one that steps
        // later in the frame decides the alpha.
        if (mat) mat->setColor(v);
    });
}

}  // namespace TweenMaterialExtensions

namespace TweenComponentExtensions {

std::shared_ptr<TweenShake> ShakePosition(Ref<Component> component, bool localPosition) {
    // The transform is looked up once, here; the tween keeps hold of it and not of the component.
    return TweenTransformExtentions::ShakePosition(component->transform(), localPosition);
}

std::shared_ptr<TweenLite<Vector3>> TweenPosition(Ref<Component> comp, bool useLocalPosition) {
    return TweenTransformExtentions::TweenPosition(comp->transform(), useLocalPosition);
}

std::shared_ptr<TweenLite<Vector3>> TweenMoveFrom(Ref<Component> comp, Vector3 startPosition, bool useLocalPosition) {
    return TweenTransformExtentions::TweenMoveFrom(comp->transform(), startPosition, useLocalPosition);
}

std::shared_ptr<TweenLite<Vector3>> TweenMoveTo(Ref<Component> comp, Vector3 endPostion, bool useLocalPosition) {
    return TweenTransformExtentions::TweenMoveTo(comp->transform(), endPostion, useLocalPosition);
}

std::shared_ptr<TweenLite<Vector3>> TweenRotation(Ref<Component> comp, bool useShortestPath, bool useLocalRotation) {
    return TweenTransformExtentions::TweenRotation(comp->transform(), useShortestPath, useLocalRotation);
}

std::shared_ptr<TweenLite<Vector3>> TweenRotateFrom(Ref<Component> comp, Vector3 rotation, bool useShortestPath,
                                                    bool useLocalRotate) {
    return TweenTransformExtentions::TweenRotateFrom(comp->transform(), rotation, useShortestPath, useLocalRotate);
}

std::shared_ptr<TweenLite<Vector3>> TweenRotateTo(Ref<Component> comp, Vector3 rotation, bool useShortestPath,
                                                  bool useLocalRotate) {
    return TweenTransformExtentions::TweenRotateTo(comp->transform(), rotation, useShortestPath, useLocalRotate);
}

std::shared_ptr<TweenLite<Vector3>> TweenScale(Ref<Component> comp) {
    return TweenTransformExtentions::TweenScale(comp->transform());
}

std::shared_ptr<TweenLite<Vector3>> TweencaleFrom(Ref<Component> comp, Vector3 startScale) {
    // Runs from `startScale` to the local scale the transform has at this call.
    return TweenTransformExtentions::TweenScaleFrom(comp->transform(), startScale);
}

std::shared_ptr<TweenLite<Vector3>> TweencaleTo(Ref<Component> comp, Vector3 endScale) {
    return TweenTransformExtentions::TweenScaleTo(comp->transform(), endScale);
}

std::shared_ptr<TweenLite<Vector3>> TweenPath(Ref<Component> comp, Path path, EasePathType pathType,
                                              bool updateRotation) {
    // The null check on the path is left to `Along`, so it comes after the transform lookup.
    return TweenTransformExtentions::TweenPath(comp->transform(), std::move(path), pathType, updateRotation);
}

std::shared_ptr<TweenLite<float>> TweenAlpha(Ref<Component> component) {
    // `OwnMaterial` runs first, so a missing renderer or material throws before a tween is
    // obtained.
    return TweenMaterialExtensions::TweenAlpha(OwnMaterial(component));
}

std::shared_ptr<TweenLite<Color>> TweenColor(Ref<Component> comp) {
    // The material's present colour, alpha included, becomes both ends; the caller sets the one
    // that should differ.
    return TweenMaterialExtensions::TweenColor(OwnMaterial(comp));
}

}  // namespace TweenComponentExtensions
}  // namespace keln
