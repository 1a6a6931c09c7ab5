#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/foundation/containers/enumeration.h"
#include "framework/foundation/containers/key_hash.h"
#include "framework/foundation/containers/object_pool.h"
#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/math/random.h"

namespace keln::ArrayUtils {

/// A test of one element, for `RemoveOn`.
template <class T>
class ICheck {
public:
    virtual ~ICheck() = default;
    virtual bool Check(const T& v) = 0;
};

namespace detail {

/// A draw in [0, 1) times `count`, truncated, and never `count` itself, which rounding could reach.
inline size_t IndexFor(double draw, size_t count) {
    const auto index = static_cast<size_t>(std::max(draw, 0.0) * static_cast<double>(count));
    return std::min(index, count - 1);
}

template <class T, class Draw>
void Shuffle(std::span<T> list, Draw draw) {
    // Every position swaps with one drawn over the whole list, as it always has; this is not the unbiased shuffle.
    for (size_t i = 0; i < list.size(); ++i) {
        using std::swap;
        swap(list[i], list[IndexFor(draw(), list.size())]);
    }
}

}  // namespace detail

/// With the engine's shared random source.
template <class T>
void Shuffle(std::span<T> list) {
    detail::Shuffle(list, [] { return static_cast<double>(SharedRandom::NextFloat()); });
}
template <class T>
void Shuffle(std::vector<T>& list) {
    Shuffle(std::span<T>(list));
}
/// With the caller's generator.
template <class T>
void Shuffle(std::span<T> list, platform::Random& random) {
    detail::Shuffle(list, [&] { return random.NextDouble(); });
}
template <class T>
void Shuffle(std::vector<T>& list, platform::Random& random) {
    Shuffle(std::span<T>(list), random);
}

template <class T>
void Reverse(std::span<T> list) {
    std::reverse(list.begin(), list.end());
}
template <class T>
void Reverse(std::vector<T>& list) {
    Reverse(std::span<T>(list));
}

/// Removes every element that `checker` accepts, in one pass that runs it once per element and keeps the order of
/// the rest. The number removed.
template <class T, class Checker>
requires std::is_invocable_r_v<bool, Checker&, const T&> int32_t RemoveOn(std::vector<T>& list, Checker&& checker) {
    size_t kept = 0;
    for (size_t index = 0; index < list.size(); ++index) {
        if (checker(std::as_const(list[index]))) continue;
        if (kept != index) list[kept] = std::move(list[index]);
        ++kept;
    }
    const auto removed = static_cast<int32_t>(list.size() - kept);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    return removed;
}
template <class T>
int32_t RemoveOn(std::vector<T>& list, ICheck<T>& checker) {
    return RemoveOn(list, [&](const T& v) { return checker.Check(v); });
}

/// Every way to take one element from each list, the first list varying slowest. Empty lists are passed over; an
/// empty source gives nothing, and a source of empty lists one empty combination.
template <class T>
std::vector<std::vector<T>> Descartes(const std::vector<std::vector<T>>& source) {
    std::vector<std::vector<T>> product;
    if (source.empty()) return product;
    product.emplace_back();
    for (const std::vector<T>& choices : source) {
        if (choices.empty()) continue;
        std::vector<std::vector<T>> next;
        next.reserve(product.size() * choices.size());
        for (const std::vector<T>& prefix : product) {
            for (const T& choice : choices) {
                next.push_back(prefix);
                next.back().push_back(choice);
            }
        }
        product = std::move(next);
    }
    return product;
}

template <class T>
std::vector<T> Join(std::span<const T> a, std::span<const T> b) {
    std::vector<T> joined(a.begin(), a.end());
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

/// Each element as a `T2`: itself, or a pointer cast down. Null stays null; an element of another class throws
/// `ConversionError`. An empty source gives an empty array.
template <class T2, class T1>
std::vector<T2> Transfer(std::span<const T1> src) {
    std::vector<T2> converted;
    converted.reserve(src.size());
    for (const T1& element : src) {
        T2 cast = ElementAs<T2>(element);
        if (IsNullKey(cast) && !IsNullKey(element)) {
            throw ConversionError("Unable to cast an element to " + keln::detail::TypeName(typeid(T2)) + ".");
        }
        converted.push_back(std::move(cast));
    }
    return converted;
}
template <class T2, class T1>
std::vector<T2> Transfer(const std::vector<T1>& src) {
    return Transfer<T2>(std::span<const T1>(src));
}

/// Copies the first `length` elements of `lhs` into `rhs`, clears all of `lhs`, and returns `rhs`. Throws
/// `OutOfRangeError` when either is shorter than `length`.
template <class T>
std::span<T> Move(std::span<T> lhs, std::span<T> rhs, int32_t length) {
    if (length < 0 || static_cast<size_t>(length) > lhs.size() || static_cast<size_t>(length) > rhs.size()) {
        throw OutOfRangeError("Specified argument was out of the range of valid values. (Parameter 'length')");
    }
    std::copy_n(lhs.begin(), length, rhs.begin());
    std::fill(lhs.begin(), lhs.end(), T());
    return rhs;
}

/// A new array of `length` elements that begins with the first of `array`.
template <class T>
std::vector<T> Resize(std::span<const T> array, int32_t length) {
    if (length < 0) throw OutOfRangeError("Non-negative number required. (Parameter 'length')");
    std::vector<T> resized(static_cast<size_t>(length));
    std::copy_n(array.begin(), std::min(array.size(), resized.size()), resized.begin());
    return resized;
}

/// size + step × ceil((to − size + 1) / step): past `to` by whole steps. A step below 1 throws `OutOfRangeError`.
inline int32_t Increment(int32_t size, int32_t to, int32_t step) {
    if (step < 1) throw OutOfRangeError("Specified argument was out of the range of valid values. (Parameter 'step')");
    const double steps = std::ceil((static_cast<double>(to) - size + 1) / step);
    return SaturatingCast<int32_t>(size + step * steps);
}

/// The array itself while `to` is below its length; else a copy of `Increment(length, to, step)` elements.
template <class T>
std::vector<T> Resize(std::vector<T> array, int32_t to, int32_t step) {
    const auto length = static_cast<int32_t>(array.size());
    if (to < length) return array;
    return Resize<T>(std::span<const T>(array), Increment(length, to, step));
}

}  // namespace keln::ArrayUtils
