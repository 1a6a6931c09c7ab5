#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "framework/foundation/containers/list_pool.h"
#include "platform/core/error.h"

namespace keln {

/// A list whose storage is a list from `ListPool<T>`, given back by `Dispose` or by the destructor. After disposal
/// every list operation throws `InvalidOperationError`. One owner; it moves, it does not copy.
template <class T>
class RecycleList {
public:
    RecycleList() : _list(ListPool<T>::Get()) {}
    RecycleList(RecycleList&& other) noexcept
        : _list(std::move(other._list)), _isDisposed(std::exchange(other._isDisposed, true)) {}
    RecycleList& operator=(RecycleList&& other) noexcept {
        if (this != &other) {
            Dispose();
            _list = std::move(other._list);
            _isDisposed = std::exchange(other._isDisposed, true);
        }
        return *this;
    }
    ~RecycleList() { Dispose(); }

    /// Null after disposal.
    const std::shared_ptr<std::vector<T>>& list() const { return _list; }
    bool isDisposed() const { return _isDisposed; }

    void Dispose() {
        if (_isDisposed) return;
        _isDisposed = true;
        if (_list) ListPool<T>::Release(std::exchange(_list, nullptr));
    }

    /// Throw `OutOfRangeError` outside [0, Count).
    const T& operator[](int32_t index) const { return items()[Checked(index, Count())]; }
    T& operator[](int32_t index) { return items()[Checked(index, Count())]; }

    int32_t IndexOf(const T& item) const {
        const auto& list = items();
        const auto found = std::find(list.begin(), list.end(), item);
        return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
    }
    /// `index` may be `Count`.
    void Insert(int32_t index, T item) {
        auto& list = items();
        list.insert(list.begin() + Checked(index, Count() + 1), std::move(item));
    }
    void RemoveAt(int32_t index) {
        auto& list = items();
        list.erase(list.begin() + Checked(index, Count()));
    }
    int32_t Count() const { return static_cast<int32_t>(items().size()); }
    bool IsReadOnly() const { return false; }
    void Add(T item) { items().push_back(std::move(item)); }
    void Clear() { items().clear(); }
    bool Contains(const T& item) const { return IndexOf(item) != -1; }
    /// Throws `OutOfRangeError` when `array` has no room from `arrayIndex` on.
    void CopyTo(std::span<T> array, int32_t arrayIndex) const {
        const auto& list = items();
        if (arrayIndex < 0 || array.size() < static_cast<size_t>(arrayIndex) + list.size()) {
            throw OutOfRangeError("Destination array was not long enough. (Parameter 'arrayIndex')");
        }
        std::copy(list.begin(), list.end(), array.begin() + arrayIndex);
    }
    bool Remove(const T& item) {
        const int32_t index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    /// `comparison` answers below 0, 0 or above 0. Equal elements keep their order, and a comparison that is no
    /// strict order cannot break the list.
    template <class Comparison>
    requires std::is_invocable_r_v<int, Comparison&, const T&, const T&>
    void Sort(Comparison comparison) {
        auto& list = items();
        std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return comparison(a, b) < 0; });
    }
    /// An object with `Compare(x, y)`.
    template <class Comparer>
    requires requires(Comparer& comparer, const T& a) { comparer.Compare(a, a); }
    void Sort(Comparer& comparer) {
        Sort([&](const T& a, const T& b) { return static_cast<int>(comparer.Compare(a, b)); });
    }
    void AddRange(std::span<const T> collection) {
        auto& list = items();
        const std::less<const T*> before;
        if (!list.empty() && !before(collection.data(), list.data()) &&
            before(collection.data(), list.data() + list.size())) {
            // The range lies in this list itself, which the insertion may move.
            const std::vector<T> copy(collection.begin(), collection.end());
            list.insert(list.end(), copy.begin(), copy.end());
        } else {
            list.insert(list.end(), collection.begin(), collection.end());
        }
    }
    /// Removes and returns the last element; `T()` when there is none.
    T Pop() {
        auto& list = items();
        if (list.empty()) return T();
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }

    auto begin() { return items().begin(); }
    auto end() { return items().end(); }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }

private:
    std::vector<T>& items() const {
        if (!_list) throw InvalidOperationError("Cannot access a disposed object. Object name: 'RecycleList'.");
        return *_list;
    }
    static size_t Checked(int32_t index, int32_t limit) {
        if (index < 0 || index >= limit) {
            throw OutOfRangeError(
                "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter "
                "'index')");
        }
        return static_cast<size_t>(index);
    }

    std::shared_ptr<std::vector<T>> _list;
    bool _isDisposed = false;
};

}  // namespace keln
