#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/foundation/containers/hash_helpers.h"
#include "framework/foundation/containers/key_hash.h"
#include "framework/foundation/containers/list_pool.h"
#include "framework/foundation/containers/object_pool.h"
#include "framework/foundation/containers/shared_instance.h"
#include "platform/core/error.h"

namespace keln {

/// A keyed map for tables that several threads touch: open addressing with double hashing over prime capacities,
/// and a dense index of the live entries, so that they can be read by position. The index keeps the order of
/// addition until a removal moves the last entry into the freed position, or a growth lists the entries by their old
/// slots.
///
/// Every operation that reads or changes the table holds the map's re-entrant lock, and calls no code of the user's
/// meanwhile but the comparer and the keys' hash. `Count` and `Capacity` are read without it. The map holds keys and
/// values as given and owns neither's objects. A null key throws `ArgumentError`.
template <class TK, class TV>
class HashMap {
public:
    /// Whether the stored key (first) equals the sought one. Its hash is never asked for.
    using Comparer = bool (*)(const TK& stored, const TK& sought);

    enum class Status : int32_t { Empty = 0, Data = 1, Removed = 2 };

    struct Entry {
        Status status = Status::Empty;
        TK key = TK();
        int32_t ptr = 0;
    };

    HashMap() : HashMap(4, nullptr) {}
    explicit HashMap(int32_t size) : HashMap(size, nullptr) {}
    explicit HashMap(Comparer comparer) : HashMap(4, comparer) {}
    /// A negative capacity throws `ArgumentError`.
    HashMap(int32_t capcity, Comparer comparer) : _comparer(comparer) {
        const int32_t capacity = HashHelpers::GetPrime(capcity);
        Allocate(_keys, _values, _indexer, capacity);
        _capacity.store(capacity, std::memory_order_relaxed);
    }

    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    /// Inserts the key, or replaces its value. The slot where the key now lives, or -1 when no slot could be claimed.
    /// May grow the table first, even when the key is already there.
    int32_t Add(const TK& key, TV value) {
        const int32_t code = CodeOf(key);
        const std::lock_guard lock(_root);
        ensure_capacity(Count() + 1);
        int32_t size = Count();
        const int32_t slot = add(code, key, std::move(value), _keys, _values, _indexer, Capacity(), size, _comparer);
        _size.store(size, std::memory_order_relaxed);
        return slot;
    }

    /// The indexer's set: `Add`, without its result.
    void Set(const TK& key, TV value) { Add(key, std::move(value)); }

    /// The indexer's get: the value, or `TV()` for a missing key.
    TV operator[](const TK& key) const {
        const std::lock_guard lock(_root);
        const int32_t slot = find_location(key);
        return slot < 0 ? TV() : _values[static_cast<size_t>(slot)];
    }

    /// False and `TV()` for a missing key.
    bool TryGet(const TK& key, TV& value) const {
        const std::lock_guard lock(_root);
        const int32_t slot = find_location(key);
        value = slot < 0 ? TV() : _values[static_cast<size_t>(slot)];
        return slot >= 0;
    }

    bool Contains(const TK& key) const {
        const std::lock_guard lock(_root);
        return find_location(key) >= 0;
    }

    /// The slot that held the key, or -1. The last entry of the dense index moves into the removed one's position.
    int32_t Remove(const TK& key) {
        const std::lock_guard lock(_root);
        const int32_t slot = find_location(key);
        if (slot < 0) return -1;
        Entry& entry = _keys[static_cast<size_t>(slot)];
        const int32_t position = entry.ptr;
        entry = Entry{.status = Status::Removed};
        // The map no longer refers to the value, so it should not keep it alive.
        _values[static_cast<size_t>(slot)] = TV();
        const int32_t size = Count() - 1;
        _size.store(size, std::memory_order_relaxed);
        if (position != size) {
            const int32_t moved = _indexer[static_cast<size_t>(size)];
            _indexer[static_cast<size_t>(position)] = moved;
            _keys[static_cast<size_t>(moved)].ptr = position;
        }
        _indexer[static_cast<size_t>(size)] = -1;
        return slot;
    }

    /// Removes every entry whose value satisfies `predicate`. The entries are read under the lock, the predicate
    /// runs without it, and each removal takes it again, so entries added or removed by other threads meanwhile are
    /// judged by what they were at the start.
    template <class Predicate>
    void RemoveAll(Predicate&& predicate) {
        RecycleListVO<TK> keys;
        RecycleListVO<TV> values;
        {
            const std::lock_guard lock(_root);
            const int32_t size = Count();
            for (int32_t position = 0; position < size; ++position) {
                const auto slot = static_cast<size_t>(_indexer[static_cast<size_t>(position)]);
                keys.list().push_back(_keys[slot].key);
                values.list().push_back(_values[slot]);
            }
        }
        std::vector<TK>& chosen = keys.list();
        size_t kept = 0;
        for (size_t index = 0; index < chosen.size(); ++index) {
            if (predicate(std::as_const(values.list()[index]))) chosen[kept++] = std::move(chosen[index]);
        }
        chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(kept), chosen.end());
        for (const TK& key : chosen) Remove(key);
    }

    /// The key and value at position `idx` of the dense index; `ArgumentOutOfRangeError` for "idx" outside [0, Count).
    void Get(int32_t idx, TK& key, TV& value) const {
        const std::lock_guard lock(_root);
        if (idx < 0 || idx >= Count()) {
            throw ArgumentOutOfRangeError("idx",
                                          "Specified argument was out of the range of valid values. (Parameter 'idx')");
        }
        const auto slot = static_cast<size_t>(_indexer[static_cast<size_t>(idx)]);
        key = _keys[slot].key;
        value = _values[slot];
    }

    /// Makes this table an exact copy of `src`'s. Arrays longer than the source's are kept, cleared; the comparer, the
    /// lock and the pooled mark stay. Both maps are locked, so the copy is a snapshot. Copying a map into itself
    /// does nothing.
    void Copy(const HashMap& src) {
        if (&src == this) return;
        const std::scoped_lock lock(_root, src._root);
        const bool filled = src.Count() > 0;
        CopyArray(_keys, src._keys, filled);
        CopyArray(_values, src._values, filled);
        CopyArray(_indexer, src._indexer, filled);
        _capacity.store(src.Capacity(), std::memory_order_relaxed);
        _size.store(src.Count(), std::memory_order_relaxed);
    }

    /// Removes every entry; `Capacity` and the arrays remain.
    void Clear() {
        const std::lock_guard lock(_root);
        ClearArray(_keys);
        ClearArray(_values);
        ClearArray(_indexer);
        _size.store(0, std::memory_order_relaxed);
    }

    int32_t Count() const { return _size.load(std::memory_order_relaxed); }
    /// The modulus of the probes, a prime.
    int32_t Capacity() const { return _capacity.load(std::memory_order_relaxed); }

    /// A map from the one pool of this map type in the process, marked pooled: an empty `HashMap()` or a recycled map,
    /// which keeps the capacity it had grown to.
    static std::shared_ptr<HashMap> Get() {
        std::shared_ptr<HashMap> map = pool().Get();
        map->_pooling = true;
        return map;
    }

    /// Clears a map that came from `Get` (once is enough: the mark stays) and pools it; any other map is left alone.
    static void Back(const std::shared_ptr<HashMap>& val) {
        if (!val || !val->_pooling) return;
        val->Clear();
        pool().Release(val);
    }

private:
    static ObjectPool<HashMap>& pool() { return SharedInstanceOf<ObjectPool<HashMap>>(); }

    /// The key's own hash without its sign bit.
    static int32_t CodeOf(const TK& key) { return KeyHashCode(key) & 0x7fffffff; }
    static int32_t hash_0(int32_t code, int32_t m) { return code % m; }
    static int32_t hash_1(int32_t code, int32_t m) { return code % (m - 1) + 1; }
    /// The next probe of the sequence h0 + k × h1 (mod m); the sum does not overflow however large the table.
    static int32_t Next(int32_t slot, int32_t step, int32_t m) {
        return static_cast<int32_t>((int64_t{slot} + step) % m);
    }

    static bool Same(Comparer comparer, const TK& stored, const TK& sought) {
        return comparer ? comparer(stored, sought) : stored == sought;
    }

    int32_t find_location(const TK& key) const {
        const int32_t code = CodeOf(key);
        const int32_t m = Capacity();
        const int32_t step = hash_1(code, m);
        int32_t slot = hash_0(code, m);
        // m - 1 probes at most: the last slot of the cycle is never visited.
        for (int32_t probe = 0; probe < m - 1; ++probe, slot = Next(slot, step, m)) {
            const Entry& entry = _keys[static_cast<size_t>(slot)];
            if (entry.status == Status::Empty) return -1;
            if (entry.status == Status::Data && Same(_comparer, entry.key, key)) return slot;
        }
        return -1;
    }

    /// Places one entry into any set of arrays; `idx` counts the live entries and grows when one is claimed.
    static int32_t add(int32_t code, const TK& key, TV value, std::vector<Entry>& keys, std::vector<TV>& values,
                       std::vector<int32_t>& indexer, int32_t capacity, int32_t& idx, Comparer comparer) {
        const int32_t m = capacity;
        const int32_t step = hash_1(code, m);
        int32_t slot = hash_0(code, m);
        int32_t removed = -1;
        int32_t claim = -1;
        for (int32_t probe = 0; probe < m - 1; ++probe, slot = Next(slot, step, m)) {
            Entry& entry = keys[static_cast<size_t>(slot)];
            if (entry.status == Status::Empty) {
                claim = slot;
                break;
            }
            if (entry.status == Status::Removed) {
                if (removed < 0) removed = slot;
            } else if (Same(comparer, entry.key, key)) {
                values[static_cast<size_t>(slot)] = std::move(value);
                return slot;
            }
        }
        if (removed >= 0) claim = removed;
        if (claim < 0) return -1;
        keys[static_cast<size_t>(claim)] = Entry{.status = Status::Data, .key = key, .ptr = idx};
        values[static_cast<size_t>(claim)] = std::move(value);
        indexer[static_cast<size_t>(idx)] = claim;
        ++idx;
        return claim;
    }

    void ensure_capacity(int32_t min) {
        if (Capacity() * 0.75 > min) return;
        const int32_t capacity = HashHelpers::GetPrime(int64_t{Capacity()} * 2);
        std::vector<Entry> keys;
        std::vector<TV> values;
        std::vector<int32_t> indexer;
        Allocate(keys, values, indexer, capacity);
        int32_t placed = 0;
        for (size_t slot = 0; slot < _keys.size(); ++slot) {
            Entry& entry = _keys[slot];
            if (entry.status != Status::Data) continue;
            // A copy, so that a comparer that throws leaves the old table whole.
            add(CodeOf(entry.key), entry.key, _values[slot], keys, values, indexer, capacity, placed, _comparer);
        }
        _keys = std::move(keys);
        _values = std::move(values);
        _indexer = std::move(indexer);
        _capacity.store(capacity, std::memory_order_relaxed);
        _size.store(placed, std::memory_order_relaxed);
    }

    static void Allocate(std::vector<Entry>& keys, std::vector<TV>& values, std::vector<int32_t>& indexer,
                         int32_t capacity) {
        keys.assign(static_cast<size_t>(capacity), Entry());
        values.assign(static_cast<size_t>(capacity), TV());
        indexer.assign(static_cast<size_t>(capacity), 0);
    }

    template <class Element>
    static void ClearArray(std::vector<Element>& array) {
        std::fill(array.begin(), array.end(), Element());
    }

    /// Grows a shorter array to the source's length, clears a longer one, then copies the source over its length
    /// when it holds anything.
    template <class Element>
    static void CopyArray(std::vector<Element>& array, const std::vector<Element>& source, bool filled) {
        if (array.size() < source.size()) {
            array.assign(source.size(), Element());
        } else {
            ClearArray(array);
        }
        if (filled) std::copy(source.begin(), source.end(), array.begin());
    }

    bool _pooling = false;
    std::atomic<int32_t> _capacity = 0;
    std::atomic<int32_t> _size = 0;
    std::vector<Entry> _keys;
    std::vector<TV> _values;
    std::vector<int32_t> _indexer;
    Comparer _comparer = nullptr;
    mutable std::recursive_mutex _root;
};

}  // namespace keln
