#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "framework/runtime/tween/interpolator.h"
#include "platform/core/error.h"

namespace keln {

/// The default interpolator of each value type, which a tween without one of its own takes when it is played. On
/// first use it holds the shared blends of int, float, Rect, Color, Vector2, Vector3 and Vector4; the Euler and path
/// interpolators are never defaults. Main thread only.
namespace InterpolatorFactory {

/// A second interpolator for a type is an `ArgumentError`, and the first stays.
void Register(const std::type_info& type, std::shared_ptr<IInterpolator> interpolator);
template <class T>
void Register(std::shared_ptr<Interpolator<T>> interpolator) {
    Register(typeid(T), std::move(interpolator));
}

/// Null for an unknown type when `throwOnNotFound` is false; otherwise that is a `KeyNotFoundError` naming the type.
/// A null type is an `ArgumentError`.
std::shared_ptr<IInterpolator> Get(const std::type_info* type, bool throwOnNotFound);

template <class T>
std::shared_ptr<Interpolator<T>> Get() {
    return std::static_pointer_cast<Interpolator<T>>(Get(&typeid(T), true));
}

/// A type's name without its namespaces, as messages show it: "Vector3", "float".
std::string ShortName(const std::type_info& type);

/// The `InvalidOperationError` of a tween of `type` that has no interpolator.
[[noreturn]] void ThrowUnassigned(const std::type_info& type);

}  // namespace InterpolatorFactory
}  // namespace keln
