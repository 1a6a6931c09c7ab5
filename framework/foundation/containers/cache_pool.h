#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/vocabulary.h"

namespace keln {

/// An item of a `CachePool`, which resets itself when it is taken.
class IRecycle {
public:
    virtual ~IRecycle() = default;
    virtual void Reset() = 0;
};

/// An array of items made in advance, in batches of `step`, and handed out last in, first out, reset. There is no
/// check of any kind: an item given back twice waits twice. No lock: one thread at a time.
template <class T>
requires std::derived_from<T, IRecycle> && std::default_initializable<T>
class CachePool {
public:
    /// Size and step below 10 become 10. Makes `size` items at once, without resetting them.
    CachePool(int32_t size, int32_t step) : _step(std::max(step, 10)) {
        _capacity = std::max(size, 10);
        _pool.resize(static_cast<size_t>(_capacity));
        for (auto& slot : _pool) slot = std::make_shared<T>();
        _current = _capacity;
    }

    /// The item given back last, else one made in advance, after its `Reset`. An empty pool first makes `step` items.
    std::shared_ptr<T> Get() {
        if (_current < 1) Refill();
        --_current;
        // The slot keeps its reference until it is overwritten.
        std::shared_ptr<T> item = _pool[static_cast<size_t>(_current)];
        item->Reset();
        return item;
    }

    void Back(std::shared_ptr<T> item) {
        if (_current >= static_cast<int32_t>(_pool.size())) expend();
        _pool[static_cast<size_t>(_current)] = std::move(item);
        ++_current;
    }

private:
    void Refill() {
        // A step above the capacity would write past the array, so the array grows to hold the batch.
        while (_capacity < _step) expend();
        for (int32_t index = 0; index < _step; ++index) _pool[static_cast<size_t>(index)] = std::make_shared<T>();
        _current = _step;
    }

    void expend() {
        _pool.resize(static_cast<size_t>(_capacity + _step));
        _capacity += _step;
    }

    std::vector<std::shared_ptr<T>> _pool;
    int32_t _capacity = 0;
    int32_t _current = 0;
    int32_t _step;
};

}  // namespace keln
