#pragma once

#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/foundation/containers/key_hash.h"
#include "platform/core/error.h"

namespace keln {

/// Lets a range-for walk an enumerator that has `MoveNext()` and `Current()`, so that its checks run on every step.
template <class Enumerator>
class EnumeratorIterator {
public:
    explicit EnumeratorIterator(Enumerator enumerator) : enumerator_(std::move(enumerator)) {
        valid_ = enumerator_.MoveNext();
    }
    decltype(auto) operator*() const { return enumerator_.Current(); }
    EnumeratorIterator& operator++() {
        valid_ = enumerator_.MoveNext();
        return *this;
    }
    bool operator==(std::default_sentinel_t) const { return !valid_; }

private:
    Enumerator enumerator_;
    bool valid_ = false;
};

template <class T>
inline constexpr bool kIsSharedPointer = false;
template <class T>
inline constexpr bool kIsSharedPointer<std::shared_ptr<T>> = true;

/// `element` as a `U`: itself, or a pointer or `shared_ptr` cast down to the class that `U` points at. Null when it
/// is null or of another class.
template <class U, class T>
U ElementAs(const T& element) {
    if constexpr (std::is_same_v<U, T>) {
        return element;
    } else if constexpr (kIsSharedPointer<U> && kIsSharedPointer<T>) {
        return std::dynamic_pointer_cast<typename U::element_type>(element);
    } else if constexpr (std::is_pointer_v<U> && std::is_pointer_v<T>) {
        return dynamic_cast<U>(element);
    } else {
        static_assert(std::is_same_v<U, T>, "Elements convert only between pointers to related classes");
    }
}

}  // namespace keln
