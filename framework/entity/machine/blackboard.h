#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "framework/foundation/vocabulary.h"
#include "platform/reflect/value.h"

namespace keln {

/// One typed cell of a blackboard: a value and whether it is set.
class ICache {
public:
    virtual ~ICache() = default;
    virtual bool ok() const = 0;
    virtual void setOk(bool value) = 0;
    /// Unsets it: the value goes back to its default.
    virtual void Clear() = 0;
    virtual std::type_index type() const = 0;
    virtual std::string ToString() const = 0;
    virtual std::string typeName() const = 0;
};

namespace detail {
std::string CellTypeName(const std::type_info& type);
}

template <class T>
class ValueC final : public ICache {
public:
    bool ok() const override { return _ok; }
    void setOk(bool value) override { _ok = value; }
    void Clear() override {
        _ok = false;
        value = T{};
    }
    std::type_index type() const override { return typeid(T); }
    std::string ToString() const override { return "ValueC<" + typeName() + ">"; }
    std::string typeName() const override { return detail::CellTypeName(typeid(T)); }

    T value{};

private:
    bool _ok = false;
};

/// Typed values of one entity by 64-bit key. A key keeps the type of its first `Set`: cells are never removed, only
/// unset. Types are told apart by `std::type_index`, so cells agree across code modules. Script code reads and
/// writes `Value` cells; the data of a forced state change is one. Main thread.
class Blackboard {
public:
    /// Makes the cell on first use; a cell of another type raises "black board {0} must be typeof {1} ".
    template <class T>
    void Set(int64_t key, T value) {
        auto& cell = _cells[key];
        if (!cell) cell = std::make_unique<ValueC<T>>();
        auto& typed = Typed<T>(key, *cell, true);
        typed.value = std::move(value);
        typed.setOk(true);
    }

    /// The default for a missing or unset cell; a set cell of another type raises
    /// "black board [{0}] {1} is not typeof {2} ".
    template <class T>
    T Get(int64_t key) const {
        T value{};
        TryGet(key, value);
        return value;
    }

    template <class T>
    bool TryGet(int64_t key, T& value) const {
        const auto found = _cells.find(key);
        if (found == _cells.end() || !found->second->ok()) {
            value = T{};
            return false;
        }
        value = Typed<T>(key, *found->second, false).value;
        return true;
    }

    /// Unsets the cell; it keeps its type.
    void Remove(int64_t key);
    /// Unsets the cell only while it holds that very value.
    template <class T>
    void Remove(int64_t key, const T& value) {
        const auto found = _cells.find(key);
        if (found == _cells.end() || !found->second->ok() || found->second->type() != typeid(T)) return;
        auto& typed = static_cast<ValueC<T>&>(*found->second);
        if (Same(typed.value, value)) typed.Clear();
    }
    /// Unsets every cell.
    void Clear();

    int32_t Count() const { return static_cast<int32_t>(_cells.size()); }

private:
    template <class T>
    static ValueC<T>& Typed(int64_t key, ICache& cell, bool setting) {
        if (cell.type() != typeid(T)) Mismatch(key, cell, typeid(T), setting);
        return static_cast<ValueC<T>&>(cell);
    }
    [[noreturn]] static void Mismatch(int64_t key, const ICache& cell, const std::type_info& wanted, bool setting);

    template <class T>
    static bool Same(const T& a, const T& b) {
        return a == b;
    }

    std::unordered_map<int64_t, std::unique_ptr<ICache>> _cells;
};

}  // namespace keln
