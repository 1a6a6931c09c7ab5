#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

#include "framework/foundation/containers/enumeration.h"
#include "platform/core/error.h"

namespace keln {

/// A growable array that shows its buffer, for code that fills it and hands the buffer on. Only the first `Count`
/// slots are in use. One thread at a time.
template <class T>
class SimpleList {
public:
    /// A change of the list makes the next step throw; `Reset` goes back to the start.
    class Enumerator {
    public:
        explicit Enumerator(const SimpleList& list) : list_(&list), version_(list._version) {}
        bool MoveNext() {
            if (version_ != list_->_version) throw InvalidOperationError("version changed");
            if (index_ + 1 >= list_->_size) {
                index_ = list_->_size;
                return false;
            }
            ++index_;
            return true;
        }
        const T& Current() const {
            if (index_ < 0 || index_ >= list_->_size) throw OutOfRangeError("out of range");
            return list_->_buffer[static_cast<size_t>(index_)];
        }
        void Reset() { index_ = -1; }

    private:
        const SimpleList* list_;
        uint32_t version_;
        int32_t index_ = -1;
    };

    SimpleList() : SimpleList(4) {}
    /// A negative capacity throws `OutOfRangeError`.
    explicit SimpleList(int32_t capacity) {
        if (capacity < 0) throw OutOfRangeError("Non-negative number required. (Parameter 'capacity')");
        _buffer.resize(static_cast<size_t>(capacity));
    }

    int32_t Count() const { return _size; }
    int32_t Capacity() const { return static_cast<int32_t>(_buffer.size()); }
    bool IsReadOnly() const { return false; }

    void Add(T item) {
        if (_size >= Capacity()) Grow(_size + 1);
        _buffer[static_cast<size_t>(_size)] = std::move(item);
        ++_size;
        ++_version;
    }

    /// `index` may be `Count`.
    void Insert(int32_t index, T item) {
        if (index < 0 || index > _size) ThrowIndex();
        if (_size >= Capacity()) Grow(_size + 1);
        std::move_backward(At(index), At(_size), At(_size + 1));
        *At(index) = std::move(item);
        ++_size;
        ++_version;
    }

    void RemoveAt(int32_t index) {
        Check(index);
        std::move(At(index + 1), At(_size), At(index));
        --_size;
        *At(_size) = T();
        ++_version;
    }

    bool Remove(const T& item) {
        const int32_t index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

    int32_t IndexOf(const T& item) const {
        const auto found = std::find(_buffer.begin(), _buffer.begin() + _size, item);
        return found == _buffer.begin() + _size ? -1 : static_cast<int32_t>(found - _buffer.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) != -1; }

    /// Both throw `ArgumentOutOfRangeError` for "index" outside [0, Count).
    const T& operator[](int32_t index) const {
        Check(index);
        return _buffer[static_cast<size_t>(index)];
    }
    void Set(int32_t index, T item) {
        Check(index);
        _buffer[static_cast<size_t>(index)] = std::move(item);
        ++_version;
    }

    void Clear() {
        std::fill(At(0), At(_size), T());
        _size = 0;
        ++_version;
    }

    /// Throws `OutOfRangeError` when `array` has no room from `arrayIndex` on.
    void CopyTo(std::span<T> array, int32_t arrayIndex = 0) const {
        if (arrayIndex < 0 || array.size() < static_cast<size_t>(arrayIndex) + static_cast<size_t>(_size)) {
            throw OutOfRangeError("Destination array was not long enough. (Parameter 'arrayIndex')");
        }
        // An element at a time: g++ 12 misjudges the bound of a std::copy here after inlining.
        const std::span<const T> items = used();
        for (size_t index = 0; index < items.size(); ++index)
            array[static_cast<size_t>(arrayIndex) + index] = items[index];
    }
    /// Puts this list's elements in front of `dst`'s own.
    void CopyTo(SimpleList& dst) const { dst.InsertRange(0, used()); }

    /// Appends `src`'s elements; `src` may be this list.
    void AddRange(const SimpleList& src) { InsertRange(_size, src.used()); }
    void AddRange(std::span<const T> src) { InsertRange(_size, src); }

    /// The whole buffer: its length is the capacity.
    std::span<T> GetRawBuffer() { return _buffer; }

    Enumerator GetEnumerator() const { return Enumerator(*this); }
    EnumeratorIterator<Enumerator> begin() const { return EnumeratorIterator<Enumerator>(Enumerator(*this)); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::span<const T> used() const { return {_buffer.data(), static_cast<size_t>(_size)}; }
    typename std::vector<T>::iterator At(int32_t index) { return _buffer.begin() + index; }

    void Check(int32_t index) const {
        if (index < 0 || index >= _size) ThrowIndex();
    }
    [[noreturn]] static void ThrowIndex() {
        throw ArgumentOutOfRangeError("index",
                                      "Index was out of range. Must be non-negative and less than the size of the "
                                      "collection. (Parameter 'index')");
    }

    /// To at least `min` slots, and at least twice as many as before.
    void Grow(int32_t min) {
        if (min <= Capacity()) return;
        const int64_t doubled = int64_t{Capacity()} * 2;
        _buffer.resize(static_cast<size_t>(std::max<int64_t>(doubled, min)));
    }

    void InsertRange(int32_t index, std::span<const T> range) {
        if (range.empty()) return;
        const std::less<const T*> before;
        if (!before(range.data(), _buffer.data()) && before(range.data(), _buffer.data() + _buffer.size())) {
            // The range lies in this list, which the insertion moves.
            const std::vector<T> copy(range.begin(), range.end());
            InsertRange(index, copy);
            return;
        }
        const auto count = static_cast<int32_t>(range.size());
        Grow(_size + count);
        std::move_backward(At(index), At(_size), At(_size + count));
        std::copy(range.begin(), range.end(), At(index));
        _size += count;
        ++_version;
    }

    std::vector<T> _buffer;
    int32_t _size = 0;
    uint32_t _version = 0;
};

}  // namespace keln
