/*
 * Publishes the math types for reflection, binding names such as "platform.Vector3" to C++
 * constructors, fields, properties and methods. `RegisterMathTypes` hands one module to a helper
 * for each group of types. Plain values start in `RegisterValue`, vectors and colours add a
 * template layer for what they share, and each chain then appends what is special to its type.
 * Lambdas stand in where an operator, an overloaded name or a default argument leaves no single
 * function to point at.
 */
#include "platform/register_types.h"

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/matrix.h"
#include "platform/math/noise.h"
#include "platform/math/plane.h"
#include "platform/math/random.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

// The common start of the value types: a default constructor and an `Equals` that forwards to the
// type's own `==`, so `T` must have both. The builder comes back so that the caller can go on with
// the chain.
template <class T>
ClassBuilder<T> RegisterValue(Module& module, std::string fullName) {
    return RegisterClass<T>(module, std::move(fullName))
        .template Constructor<>()
        .Method("Equals", [](const T& a, const T& b) { return a == b; });
}

// Binds just what the three vector types have in common, so only x and y appear as fields; callers
// add z, w and the full constructor. `Dot` and `Scale` are overloaded by vector type and need a
// lambda to pick one, while `Distance<V>` and `Lerp<V>` are templates that can be named outright.
template <class V>
ClassBuilder<V> RegisterVector(Module& module, std::string fullName) {
    ClassBuilder<V> builder = RegisterValue<V>(module, std::move(fullName));
    builder.Field("x", &V::x)
        .Field("y", &V::y)
        .Property("magnitude", &V::magnitude)
        .Property("sqrMagnitude", &V::sqrMagnitude)
        .Property("normalized", &Normalized<V>)
        .Method("Add", [](V a, V b) { return a + b; })
        .Method("Subtract", [](V a, V b) { return a - b; })
        .Method("Multiply", [](V v, float factor) { return v * factor; })
        .Method("Divide", [](V v, float divisor) { return v / divisor; })
        .Method("Negate", [](V v) { return -v; })
        .StaticField("zero", &V::kZero)
        .StaticField("one", &V::kOne)
        .StaticMethod("Dot", [](V a, V b) { return Dot(a, b); })
        .StaticMethod("Scale", [](V a, V b) { return Scale(a, b); })
        .StaticMethod("Distance", &Distance<V>)
        .StaticMethod("Lerp", &Lerp<V>);
    return builder;
}

void RegisterVectors(Module& module) {
    RegisterVector<Vector2>(module, "platform.Vector2").Constructor<float, float>().Method("ToString", [](Vector2 v) {
        return ToString(v);
    });
    RegisterVector<Vector3>(module, "platform.Vector3")
        .Constructor<float, float, float>()
        .Field("z", &Vector3::z)
        .Method("ToString", [](Vector3 v) { return ToString(v); })
        .StaticField("right", &Vector3::kRight)
        .StaticField("up", &Vector3::kUp)
        .StaticField("forward", &Vector3::kForward)
        .StaticMethod("Cross", &Cross);
    RegisterVector<Vector4>(module, "platform.Vector4")
        .Constructor<float, float, float, float>()
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w);
}

// `Multiply` is registered twice under one name, told apart by the second argument: a quaternion
// composes two turns, a vector is rotated. The four-number constructor stores its values as given,
// without normalising, while `Inverse` only flips the signs of x, y and z and so holds for unit
// quaternions alone.
void RegisterQuaternion(Module& module) {
    RegisterValue<Quaternion>(module, "platform.Quaternion")
        .Constructor<float, float, float, float>()
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::eulerAngles)
        .Method("Multiply", [](Quaternion a, Quaternion b) { return a * b; })
        .Method("Multiply", [](Quaternion q, Vector3 v) { return q * v; })
        .StaticField("identity", &Quaternion::kIdentity)
        .StaticMethod("Euler", [](Vector3 degrees) { return Quaternion::Euler(degrees); })
        .StaticMethod("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .StaticMethod("AngleAxis", &Quaternion::AngleAxis)
        .StaticMethod("FromToRotation", &Quaternion::FromToRotation)
        .StaticMethod("LookRotation", [](Vector3 forward) { return Quaternion::LookRotation(forward); })
        .StaticMethod("LookRotation", &Quaternion::LookRotation)
        .StaticMethod("Inverse", [](Quaternion q) { return Inverse(q); })
        .StaticMethod("Slerp", &Slerp)
        .StaticMethod("SlerpUnclamped", &SlerpUnclamped)
        .StaticMethod("Angle", [](Quaternion a, Quaternion b) { return Angle(a, b); });
}

// The index is a template argument, so the accessors need no capture and each instance is tied to
// one column: index 2 yields "column2". The setter replaces the whole column; to change one
// component, read the column, edit it and set it back.
template <int Index>
void RegisterColumn(ClassBuilder<Matrix4x4>& builder) {
    builder.Property(
        "column" + std::to_string(Index), [](const Matrix4x4& m) { return m.columns[Index]; },
        [](Matrix4x4& m, Vector4 column) { m.columns[Index] = column; }, kStored);
}

void RegisterMatrix(Module& module) {
    ClassBuilder<Matrix4x4> builder = RegisterValue<Matrix4x4>(module, "platform.Matrix4x4");
    RegisterColumn<0>(builder);
    RegisterColumn<1>(builder);
    RegisterColumn<2>(builder);
    RegisterColumn<3>(builder);
    builder.Method("Multiply", [](const Matrix4x4& a, const Matrix4x4& b) { return a * b; })
        .Method("Multiply", [](const Matrix4x4& m, Vector4 v) { return m * v; })
        .Method("MultiplyPoint", &Matrix4x4::MultiplyPoint)
        .Method("MultiplyPoint3x4", &Matrix4x4::MultiplyPoint3x4)
        .Method("MultiplyVector", &Matrix4x4::MultiplyVector)
        .StaticField("identity", &Matrix4x4::kIdentity)
        .StaticMethod("TRS", &Matrix4x4::TRS)
        .StaticMethod("Inverse", [](const Matrix4x4& m) { return Inverse(m); });
}

// `Rect` stores a corner and a size, so its centre is derived: corner (2, 4) with size (10, 6)
// gives (7, 7). `Bounds` is the other way round, with centre and extents as fields and the corners
// as properties. The derived properties are given no setter.
void RegisterShapes(Module& module) {
    RegisterValue<Rect>(module, "platform.Rect")
        .Constructor<float, float, float, float>()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Property("min", &Rect::min)
        .Property("max", &Rect::max)
        .Property("size", &Rect::size)
        .Property("center", &Rect::center)
        .Method("Contains", &Rect::Contains)
        .Method("Overlaps", &Rect::Overlaps);
    RegisterValue<Bounds>(module, "platform.Bounds")
        .Constructor<Vector3, Vector3>()
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("min", &Bounds::min)
        .Property("max", &Bounds::max)
        .Property("size", &Bounds::size);
    // The constructor normalises the direction, but a write to the field does not. With direction
    // (0, 0, 2), `PointAt(3)` lies 6 units from the origin. A default ray has a zero direction, so
    // each of its points is the origin.
    RegisterValue<Ray>(module, "platform.Ray")
        .Constructor<Vector3, Vector3>()
        .Field("origin", &Ray::origin)
        .Field("direction", &Ray::direction)
        .Method("PointAt", &Ray::PointAt);
    RegisterValue<Plane>(module, "platform.Plane")
        .Constructor<Vector3, float>()
        .Constructor<Vector3, Vector3>()
        .Field("normal", &Plane::normal)
        .Field("distance", &Plane::distance)
        .Method("SignedDistance", &Plane::SignedDistance)
        .Method("Raycast", &Plane::Raycast);
}

// Shared by both colour types. The channel type is read from `r`, so the constructors take
// whatever number that colour stores, and all channels are expected to have the same one. With
// three arguments, alpha is left to the colour's own constructor.
template <class C>
ClassBuilder<C> RegisterColor(Module& module, std::string fullName) {
    using Channel = decltype(C::r);
    return RegisterValue<C>(module, std::move(fullName))
        .template Constructor<Channel, Channel, Channel>()
        .template Constructor<Channel, Channel, Channel, Channel>()
        .Field("r", &C::r)
        .Field("g", &C::g)
        .Field("b", &C::b)
        .Field("a", &C::a);
}

void RegisterColors(Module& module) {
    RegisterColor<Color>(module, "platform.Color")
        .Method("Multiply", [](Color a, Color b) { return a * b; })
        .Method("Multiply", [](Color color, float factor) { return color * factor; })
        .StaticField("clear", &Color::kClear)
        .StaticField("black", &Color::kBlack)
        .StaticField("white", &Color::kWhite)
        .StaticMethod("Lerp", [](Color from, Color to, float t) { return Lerp(from, to, t); });
    // The constructor and `ToColor` are the two directions of the conversion between the colour
    // types.
    RegisterColor<Color32>(module, "platform.Color32").Constructor<Color>().Method("ToColor", &Color32::ToColor);
}

void RegisterCurve(Module& module) {
    RegisterValue<Keyframe>(module, "platform.Keyframe")
        .Constructor<float, float>()
        .Constructor<float, float, float, float>()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // Setting "keys" builds a new curve and assigns it over the old one, so a replaced list goes
    // through the same constructor as a fresh curve.
    RegisterValue<Curve>(module, "platform.Curve")
        .Constructor<std::vector<Keyframe>>()
        .Property(
            "keys", &Curve::keys, [](Curve& curve, std::vector<Keyframe> keys) { curve = Curve(std::move(keys)); },
            kStored)
        .Method("Evaluate", &Curve::Evaluate)
        .StaticMethod("Linear", &Curve::Linear);
}

// `Random` has no `==`, so it cannot go through `RegisterValue` and gets its default constructor
// here. That constructor draws its seed from the shared generator: after `Seed` with the same
// number, the next generators made this way repeat their sequences, provided the shared draws come
// in the same order.
void RegisterChance(Module& module) {
    RegisterClass<Random>(module, "platform.Random")
        .Constructor<>()
        .Constructor<uint64_t>()
        .Method("NextDouble", &Random::NextDouble)
        .Method("NextInt", &Random::NextInt);
    // A namespace has no instances, so only static methods are bound. `SetSource` is not among
    // them.
    RegisterStatic(module, "platform.SharedRandom")
        .StaticMethod("NextFloat", &SharedRandom::NextFloat)
        .StaticMethod("NextInt", &SharedRandom::NextInt)
        .StaticMethod("Between", &SharedRandom::Between)
        .StaticMethod("Seed", &SharedRandom::Seed);
    RegisterStatic(module, "platform.Noise").StaticMethod("Gradient", &GradientNoise);
}

}  // namespace

void RegisterMathTypes(Module& module) {
    RegisterVectors(module);
    RegisterQuaternion(module);
    RegisterMatrix(module);
    RegisterShapes(module);
    RegisterColors(module);
    RegisterCurve(module);
    RegisterChance(module);
}

}  // namespace platform
