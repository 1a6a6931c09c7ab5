#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

#include "framework/foundation/containers/enumeration.h"
#include "platform/core/error.h"

namespace keln {

/// A queue of a fixed number of slots in which a new element overwrites the oldest once all are taken. Elements
/// keep running positions: the oldest is at `_head`, and the newest just below `_tail`. One thread at a time.
template <class T>
class RepeatQueue {
public:
    /// Walks the elements oldest first. A change of the queue makes the next step, and `Reset`, throw.
    class Enumerator {
    public:
        explicit Enumerator(const RepeatQueue& queue) : queue_(&queue), version_(queue._version) {}
        bool MoveNext() {
            Check();
            position_ = started_ ? position_ + 1 : queue_->_head;
            started_ = true;
            return position_ < queue_->_tail;
        }
        const T& Current() const {
            if (!started_ || position_ < queue_->_head || position_ >= queue_->_tail) {
                throw InvalidOperationError("InvalidOperation_EnumOpCantHappen");
            }
            return queue_->_items[queue_->SlotOf(position_)];
        }
        void Reset() {
            Check();
            started_ = false;
        }

    private:
        void Check() const {
            if (version_ != queue_->_version) throw InvalidOperationError("InvalidOperation_EnumFailedVersion");
        }

        const RepeatQueue* queue_;
        uint32_t version_;
        int64_t position_ = 0;
        bool started_ = false;
    };

    /// `cap` below 1 throws `OutOfRangeError`.
    explicit RepeatQueue(int32_t cap) : _capacity(cap) {
        if (cap < 1) throw OutOfRangeError("Capacity must be at least 1. (Parameter 'cap')");
        _items.resize(static_cast<size_t>(cap));
    }

    int32_t Count() const { return static_cast<int32_t>(_tail - _head); }

    /// Overwrites the oldest element when the queue is full.
    void Enqueue(T obj) {
        _items[SlotOf(_tail)] = std::move(obj);
        ++_tail;
        if (_tail - _head > _capacity) ++_head;
        ++_version;
    }

    /// Throws `InvalidOperationError` when empty.
    T Dequeue() {
        CheckNotEmpty();
        T& slot = _items[SlotOf(_head)];
        T oldest = std::move(slot);
        slot = T();
        ++_head;
        ++_version;
        return oldest;
    }

    const T& Peek() const {
        CheckNotEmpty();
        return _items[SlotOf(_head)];
    }

    void Clear() {
        _head = 0;
        _tail = 0;
        std::fill(_items.begin(), _items.end(), T());
        ++_version;
    }

    /// The running position of the oldest element equal to `item`, or -1. A null item finds a null element.
    int64_t GetItemIndex(const T& item) const {
        for (int64_t position = _head; position < _tail; ++position) {
            if (_items[SlotOf(position)] == item) return position;
        }
        return -1;
    }
    bool Contains(const T& item) const { return GetItemIndex(item) != -1; }

    /// Removes the oldest equal element; a null value does nothing.
    void Remove(const T& val) {
        if (IsNullKey(val) || Count() == 0) return;
        const int64_t position = GetItemIndex(val);
        if (position >= 0) RemoveAt(position);
    }

    /// Removes the oldest element that is a `U` (the element itself, or a pointer cast down) and satisfies
    /// `predict`. Null elements and elements of other classes are passed over.
    template <class U = T, class Predicate>
    requires std::is_invocable_r_v<bool, Predicate&, const U&>
    void Remove(Predicate predict) {
        for (int64_t position = _head; position < _tail; ++position) {
            const T& element = _items[SlotOf(position)];
            if (IsNullKey(element)) continue;
            const U candidate = ElementAs<U>(element);
            if (IsNullKey(candidate) || !predict(candidate)) continue;
            RemoveAt(position);
            return;
        }
    }

    Enumerator GetEnumerator() const { return Enumerator(*this); }
    EnumeratorIterator<Enumerator> begin() const { return EnumeratorIterator<Enumerator>(Enumerator(*this)); }
    std::default_sentinel_t end() const { return {}; }

private:
    size_t SlotOf(int64_t position) const { return static_cast<size_t>(position % _capacity); }

    void CheckNotEmpty() const {
        if (Count() == 0) throw InvalidOperationError("Queue is Empty");
    }

    /// Later elements move one position back.
    void RemoveAt(int64_t position) {
        for (int64_t next = position + 1; next < _tail; ++next) {
            _items[SlotOf(next - 1)] = std::move(_items[SlotOf(next)]);
        }
        _items[SlotOf(_tail - 1)] = T();
        --_tail;
        ++_version;
    }

    std::vector<T> _items;
    int32_t _capacity;
    // 64 bits, so that a queue that runs for the life of the process never wraps.
    int64_t _head = 0;
    int64_t _tail = 0;
    uint32_t _version = 0;
};

}  // namespace keln
