#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/delegate.h"
#include "platform/core/error.h"

namespace keln {
namespace detail {

/// The readable name of a C++ type.
std::string TypeName(const std::type_info& type);

}  // namespace detail

/// An item's text form in log lines: its `ToString()` where it has one, else the name of its type.
template <class T>
std::string TextOf(const T& item) {
    if constexpr (requires {
                      { item.ToString() } -> std::convertible_to<std::string>;
                  }) {
        return item.ToString();
    } else {
        return detail::TypeName(typeid(item));
    }
}

/// How an `ObjectPool` makes a new item. A pool whose items must be recognised later specialises it.
template <class T>
struct PoolItemMaker {
    static std::shared_ptr<T> Make() { return std::make_shared<T>(); }
};

/// A stack of reusable objects, with optional callbacks run on an item that is taken, released or made. Items are
/// shared, because one released twice with another release in between waits twice, and so may be handed out twice.
/// The pool owns what waits in its stack and keeps no record of what is out.
///
/// Any thread may use it: one re-entrant lock covers each call, callbacks included, so a callback may call back into
/// the same pool.
template <class T>
class ObjectPool {
public:
    using Callback = Delegate<void(T&)>;

    ObjectPool() = default;
    ObjectPool(Callback onGet, Callback onRelease) : ObjectPool(std::move(onGet), std::move(onRelease), {}) {}
    explicit ObjectPool(Callback onCreate) : ObjectPool({}, {}, std::move(onCreate)) {}
    ObjectPool(Callback onGet, Callback onRelease, Callback onCreate)
        : _actionOnGet(std::move(onGet)),
          _actionOnRelease(std::move(onRelease)),
          _actionOnCreate(std::move(onCreate)) {}

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The item released last, after the get callback; else a new one, after the create callback only.
    std::shared_ptr<T> Get() {
        const std::lock_guard lock(_root);
        if (!_stack.empty()) {
            std::shared_ptr<T> item = std::move(_stack.back());
            _stack.pop_back();
            if (_actionOnGet) _actionOnGet(*item);
            return item;
        }
        std::shared_ptr<T> item = PoolItemMaker<T>::Make();
        if (_actionOnCreate) _actionOnCreate(*item);
        countAll_.fetch_add(1, std::memory_order_relaxed);
        return item;
    }

    /// A waiting item, or false and null; never makes one.
    bool TryGet(std::shared_ptr<T>& val) {
        const std::lock_guard lock(_root);
        if (_stack.empty()) {
            val = nullptr;
            return false;
        }
        val = Get();
        return true;
    }

    /// Takes the item back. The item on top of the stack is refused with a logged error, and nothing is thrown; only
    /// the top is compared. A null item is an `ArgumentError`: it would be handed out again as if it were an item.
    void Release(std::shared_ptr<T> item) {
        if (!item) throw ArgumentError("Value cannot be null. (Parameter 'item')");
        const std::lock_guard lock(_root);
        if (!_stack.empty() && _stack.back().get() == item.get()) {
            GlobalLogger::Error("Internal error. Trying to destroy object that is already released to pool." +
                                TextOf(*item));
            return;
        }
        if (_actionOnRelease) _actionOnRelease(*item);
        _stack.push_back(std::move(item));
    }

    /// Drops every waiting item and starts counting again. Items that are out may still come back; they are not
    /// counted, so `countActive` can fall below 0.
    void Clear() {
        const std::lock_guard lock(_root);
        _stack.clear();
        countAll_.store(0, std::memory_order_relaxed);
    }

    /// Items made since construction or the last `Clear`.
    int32_t countAll() const { return countAll_.load(std::memory_order_relaxed); }
    int32_t countInactive() const {
        const std::lock_guard lock(_root);
        return static_cast<int32_t>(_stack.size());
    }
    int32_t countActive() const { return countAll() - countInactive(); }

private:
    mutable std::recursive_mutex _root;
    std::vector<std::shared_ptr<T>> _stack;
    Callback _actionOnGet;
    Callback _actionOnRelease;
    Callback _actionOnCreate;
    std::atomic<int32_t> countAll_ = 0;
};

}  // namespace keln
