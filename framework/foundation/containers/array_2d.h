#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/containers/enumeration.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/core/numeric.h"
#include "platform/math/vector.h"

namespace keln {

/// A two-dimensional array in rows: cell (r, c) is at c + r × col. Reading or writing a cell outside it logs an error
/// and goes on, with the default value for a read. One thread at a time.
template <class T>
class Array2D {
public:
    /// Walks every cell in flat order, with no check of changes.
    class Enumerator {
    public:
        explicit Enumerator(std::shared_ptr<std::vector<T>> cells) : cells_(std::move(cells)) {}
        bool MoveNext() {
            if (index_ + 1 >= static_cast<int64_t>(cells_->size())) {
                index_ = static_cast<int64_t>(cells_->size());
                return false;
            }
            ++index_;
            return true;
        }
        const T& Current() const {
            if (index_ < 0 || index_ >= static_cast<int64_t>(cells_->size())) throw OutOfRangeError("out of range");
            return (*cells_)[static_cast<size_t>(index_)];
        }
        void Reset() { index_ = -1; }

    private:
        std::shared_ptr<std::vector<T>> cells_;
        int64_t index_ = -1;
    };

    /// One row of one cell.
    Array2D() : Array2D(1, 1) {}
    Array2D(int32_t row, int32_t col) { SetSize(row, col); }

    int32_t Length() const { return _length; }
    int32_t row() const { return _row; }
    int32_t col() const { return _col; }

    /// Counts below 2 become 1. The cells inside both the old and the new size keep their places; the others are
    /// default. A size past 2^31 cells throws `OutOfRangeError`.
    void SetSize(int32_t r, int32_t c) {
        r = std::max(r, 1);
        c = std::max(c, 1);
        if (r == _row && c == _col) return;
        const int32_t length = CheckedLength(r, c);
        auto cells = std::make_shared<std::vector<T>>(static_cast<size_t>(length));
        const int32_t keepRows = std::min(r, _row);
        const int32_t keepCols = std::min(c, _col);
        for (int32_t rowIndex = 0; rowIndex < keepRows; ++rowIndex) {
            for (int32_t colIndex = 0; colIndex < keepCols; ++colIndex) {
                const int64_t from = colIndex + int64_t{rowIndex} * _col;
                if (from >= static_cast<int64_t>(_array->size())) continue;
                (*cells)[static_cast<size_t>(colIndex + int64_t{rowIndex} * c)] = (*_array)[static_cast<size_t>(from)];
            }
        }
        Adopt(std::move(cells), r, c, length);
    }
    /// The vector's x rows and y columns, truncated toward zero.
    void SetSize(const Vector2& v) { SetSize(SaturatingCast<int32_t>(v.x), SaturatingCast<int32_t>(v.y)); }

    /// Uses `arr` itself as the cells, shared with the caller. Throws `OutOfRangeError` "out off range" when it has
    /// fewer than r × c cells, or a count is below 1.
    void Set(int32_t r, int32_t c, std::shared_ptr<std::vector<T>> arr) {
        if (!arr || r < 1 || c < 1 || static_cast<int64_t>(arr->size()) < int64_t{r} * c) {
            throw OutOfRangeError("out off range");
        }
        Adopt(std::move(arr), r, c, CheckedLength(r, c));
    }

    /// Into the flat cell `index`.
    void Set(int32_t index, T v) {
        if (index < 0 || index >= static_cast<int64_t>(_array->size())) {
            GlobalLogger::Error("Array2D index is out range");
            return;
        }
        (*_array)[static_cast<size_t>(index)] = std::move(v);
    }

    void Set(int32_t r, int32_t c, T v) {
        if (!InsideRows(r) || !InsideCols(c)) {
            const char* format =
                InsideCols(c) ? "Array2D row is out range[{0}:{1}]" : "Array2D col is out range[{0}:{1}]";
            GlobalLogger::Error(fmt::format(fmt::runtime(format), r, c));
            return;
        }
        const int64_t index = c + int64_t{r} * _col;
        if (index >= static_cast<int64_t>(_array->size())) {
            GlobalLogger::Error("Array2D index is out range");
            return;
        }
        (*_array)[static_cast<size_t>(index)] = std::move(v);
    }

    /// The cell, or `T()` after a logged error.
    T Get(int32_t r, int32_t c) const {
        const char* error = Locate(r, c, "Array2D col is out range [{0}:{1}]", "Array2D row is out range [{0}:{1}]",
                                   "Array2D size is out range [{0}:{1}]");
        if (error) {
            GlobalLogger::Error(fmt::format(fmt::runtime(error), r, c));
            return T();
        }
        return (*_array)[static_cast<size_t>(c + int64_t{r} * _col)];
    }

    /// False and `T()` after a logged error.
    bool TryGet(int32_t r, int32_t c, T& v) const {
        const char* error = InsideCols(c) ? Locate(r, c, "", "Array2D row is out range", "Array2D size is out range")
                                          : "Array2D col is out range";
        if (error) {
            GlobalLogger::Error(error);
            v = T();
            return false;
        }
        v = (*_array)[static_cast<size_t>(c + int64_t{r} * _col)];
        return true;
    }

    /// The flat cell `index`; throws `OutOfRangeError` outside the cells.
    const T& operator[](int32_t index) const {
        if (index < 0 || index >= static_cast<int64_t>(_array->size())) throw OutOfRangeError("out of range");
        return (*_array)[static_cast<size_t>(index)];
    }

    /// Back to one default cell.
    void Clear() { Adopt(std::make_shared<std::vector<T>>(1), 1, 1, 1); }

    Enumerator GetEnumerator() const { return Enumerator(_array); }
    EnumeratorIterator<Enumerator> begin() const { return EnumeratorIterator<Enumerator>(Enumerator(_array)); }
    std::default_sentinel_t end() const { return {}; }

private:
    bool InsideRows(int32_t r) const { return r >= 0 && r < _row; }
    bool InsideCols(int32_t c) const { return c >= 0 && c < _col; }

    /// The message for a cell that cannot be read, or null.
    const char* Locate(int32_t r, int32_t c, const char* col, const char* row, const char* size) const {
        if (!InsideCols(c)) return col;
        if (!InsideRows(r)) return row;
        if (c + int64_t{r} * _col >= static_cast<int64_t>(_array->size())) return size;
        return nullptr;
    }

    static int32_t CheckedLength(int32_t r, int32_t c) {
        const int64_t length = int64_t{r} * c;
        if (length > INT32_MAX) throw OutOfRangeError("out off range");
        return static_cast<int32_t>(length);
    }

    void Adopt(std::shared_ptr<std::vector<T>> cells, int32_t r, int32_t c, int32_t length) {
        _array = std::move(cells);
        _row = r;
        _col = c;
        _length = length;
    }

    std::shared_ptr<std::vector<T>> _array = std::make_shared<std::vector<T>>(1);
    int32_t _col = -1;
    int32_t _row = -1;
    int32_t _length = 1;
};

}  // namespace keln
