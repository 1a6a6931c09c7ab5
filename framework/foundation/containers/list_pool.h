#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/foundation/containers/key_hash.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/containers/shared_instance.h"

namespace keln {

/// The hash set of the pools and containers.
template <class T>
using HashSet = std::unordered_set<T, KeyHash<T>>;

/// A list of `ListPool<T>`, marked while it is out.
template <class T>
struct PooledList {
    std::vector<T> list;
    bool pooling = false;
};

/// Made with a deleter of its own, which is how `ListPool::Release` tells its lists from any other.
template <class T>
struct PoolItemMaker<PooledList<T>> {
    struct Deleter {
        PooledList<T>* self;
        void operator()(PooledList<T>* item) const { delete item; }
    };
    static std::shared_ptr<PooledList<T>> Make() {
        auto* item = new PooledList<T>();
        return std::shared_ptr<PooledList<T>>(item, Deleter{item});
    }
};

/// One pool of lists per element type in the process, made on first use from any thread. A list comes out empty, and
/// is cleared when it goes back, keeping its storage.
template <class T>
class ListPool {
public:
    using item = PooledList<T>;

    static std::shared_ptr<std::vector<T>> Get() {
        std::shared_ptr<item> pooled = m_pool().Get();
        pooled->pooling = true;
        std::vector<T>* list = &pooled->list;
        return std::shared_ptr<std::vector<T>>(std::move(pooled), list);
    }

    /// Null, a list that this pool did not make and a list that is already back are ignored, silently. The same list
    /// must not be released from two threads at once.
    static void Release(const std::shared_ptr<std::vector<T>>& list) {
        if (!list) return;
        const auto* deleter = std::get_deleter<typename PoolItemMaker<item>::Deleter>(list);
        if (!deleter || &deleter->self->list != list.get() || !deleter->self->pooling) return;
        deleter->self->pooling = false;
        list->clear();
        m_pool().Release(std::shared_ptr<item>(list, deleter->self));
    }

    static int32_t countAll() { return m_pool().countAll(); }
    static int32_t countActive() { return m_pool().countActive(); }
    static int32_t countInactive() { return m_pool().countInactive(); }

private:
    static ObjectPool<item>& m_pool() { return SharedInstanceOf<ObjectPool<item>>(); }
};

/// One pool of hash sets per element type in the process, made on first use from any thread. Its sets carry no
/// mark: any set is taken back.
template <class T>
class HashSetPool {
public:
    static std::shared_ptr<HashSet<T>> Get() { return m_pool().Get(); }

    /// Clears the set and pools it. A null set is an `ArgumentError`; the set on top of the pool is refused with a
    /// logged error (after it was cleared).
    static void Release(const std::shared_ptr<HashSet<T>>& item) {
        if (!item) throw ArgumentError("Value cannot be null. (Parameter 'item')");
        item->clear();
        m_pool().Release(item);
    }

private:
    static ObjectPool<HashSet<T>>& m_pool() { return SharedInstanceOf<ObjectPool<HashSet<T>>>(); }
};

namespace detail {

/// The body of `RecycleListVO` and `RecycleSetVO`: a collection of `Pool`, taken on first use and given back once.
template <class Collection, class Pool>
class ScopedPooled {
public:
    ScopedPooled() = default;
    ScopedPooled(ScopedPooled&& other) noexcept
        : disposed_(std::exchange(other.disposed_, true)), held_(std::move(other.held_)) {}
    ScopedPooled& operator=(ScopedPooled&& other) noexcept {
        if (this != &other) {
            Dispose();
            disposed_ = std::exchange(other.disposed_, true);
            held_ = std::move(other.held_);
        }
        return *this;
    }
    ~ScopedPooled() { Dispose(); }

    void Dispose() {
        if (disposed_ && !held_) return;
        disposed_ = true;
        if (held_) Pool::Release(std::exchange(held_, nullptr));
    }

protected:
    Collection& Take() {
        if (!held_) held_ = Pool::Get();
        return *held_;
    }

private:
    bool disposed_ = false;
    std::shared_ptr<Collection> held_;
};

}  // namespace detail

/// A scratch list for one scope, taken from `ListPool<T>` the first time `list()` is read and given back by
/// `Dispose` or at the end of the scope. Costs nothing when the list is never read; a list taken after `Dispose` goes
/// back at the end of the scope. One owner; it moves, it does not copy.
template <class T>
class RecycleListVO : public detail::ScopedPooled<std::vector<T>, ListPool<T>> {
public:
    std::vector<T>& list() { return this->Take(); }
};

/// `RecycleListVO` for a set from `HashSetPool<T>`.
template <class T>
class RecycleSetVO : public detail::ScopedPooled<HashSet<T>, HashSetPool<T>> {
public:
    HashSet<T>& hashSet() { return this->Take(); }
};

}  // namespace keln
