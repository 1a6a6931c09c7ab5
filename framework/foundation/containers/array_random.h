#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/foundation/containers/key_hash.h"
#include "framework/foundation/containers/list_pool.h"
#include "platform/core/error.h"

namespace keln {

/// An element of a weighted pick.
class IRandomElement {
public:
    virtual ~IRandomElement() = default;
    virtual float GetWeight() = 0;
};

/// Weighted picks without replacement, drawn from one generator of its own that the platform's shared source seeds
/// on first use. Any thread may draw.
namespace ArrayRandom_ListMode {
namespace detail {

/// In [0, 1).
double Draw();

/// Takes one element out of `list`, chosen by `draw` in [0, 1): the first whose running total of weights reaches
/// the sum × `draw`. Elements of weight 0 are never chosen. Throws `OutOfRangeError` for an empty list and
/// `InvalidOperationError` "all possible is zero" when the weights sum to 0 or less.
template <class T>
T Pick(std::vector<T>& list, double draw) {
    if (list.empty()) {
        throw OutOfRangeError("Specified argument was out of the range of valid values. (Parameter 'list')");
    }
    if (list.size() == 1) {
        T only = std::move(list.front());
        list.clear();
        return only;
    }
    float sum = 0;
    for (const T& element : list) sum += element->GetWeight();
    if (!(sum > 0)) throw InvalidOperationError("all possible is zero");
    const float target = sum * static_cast<float>(draw);
    float total = 0;
    size_t chosen = list.size();
    for (size_t index = 0; index < list.size(); ++index) {
        const float weight = list[index]->GetWeight();
        total += weight;
        // A draw of 0 meets a leading weight of 0 too; such an element must never come out.
        if (weight > 0) chosen = index;
        if (weight > 0 && target <= total) break;
    }
    if (chosen == list.size()) throw InvalidOperationError("all possible is zero");
    T picked = std::move(list[chosen]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(chosen));
    return picked;
}

}  // namespace detail

/// Adds elements of `src` to `dst` until `dst` holds `qty` (counting what it held before) or none is left, each
/// chosen by weight; when `qty` is not below the size of `src`, adds all of `src` in order, with no draw. A null
/// element throws `ArgumentError`.
template <class T>
void Random(std::span<const T> src, std::vector<T>& dst, int32_t qty) {
    RecycleListVO<T> scratch;
    std::vector<T>& left = scratch.list();
    for (const T& element : src) {
        if (IsNullKey(element)) throw ArgumentError("Value cannot be null. (Parameter 'src')");
        left.push_back(element);
    }
    if (qty >= static_cast<int64_t>(left.size())) {
        dst.insert(dst.end(), left.begin(), left.end());
        return;
    }
    while (static_cast<int64_t>(dst.size()) < qty && !left.empty()) dst.push_back(detail::Pick(left, detail::Draw()));
}
template <class T>
void Random(const std::vector<T>& src, std::vector<T>& dst, int32_t qty) {
    Random(std::span<const T>(src), dst, qty);
}

}  // namespace ArrayRandom_ListMode
}  // namespace keln
