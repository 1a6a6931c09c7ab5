#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/reflect/value.h"

namespace platform {

class Cloner;

/// How well a value suits a type, worst first. Overloads are chosen by it.
enum class Fit : uint8_t { None, Loose, Converted, Exact };

namespace detail {

/// A pointer to a function, method, field or variable with its type erased, and the code that knows the type.
struct Invoker {
    using Thunk = Value (*)(const Invoker& invoker, const Value& self, std::span<const Value> arguments);

    Invoker() = default;
    template <class Pointer>
    Invoker(Thunk call, Pointer pointer) : thunk(call) {
        static_assert(sizeof(pointer) <= sizeof(bytes));
        std::memcpy(bytes, &pointer, sizeof(pointer));
    }

    template <class Pointer>
    Pointer As() const {
        Pointer pointer;
        std::memcpy(&pointer, bytes, sizeof(pointer));
        return pointer;
    }

    Value operator()(const Value& self, std::span<const Value> arguments) const {
        return thunk(*this, self, arguments);
    }

    Thunk thunk = nullptr;
    std::byte bytes[2 * sizeof(void*)] = {};
};

}  // namespace detail

/// A registered field or property. Its type owns it, and it lives as long as the process.
struct Member {
    std::string name;
    const Type* owner = nullptr;
    const Type* type = nullptr;
    bool isProperty = false;
    bool isStatic = false;
    /// Scripts may reach it.
    bool isPublic = true;
    /// It is part of the owner's stored state: read from templates, copied by `Instantiate`, mapped to JSON.
    bool isStored = false;
    /// For an event (of type `EventLink`), what its listeners are called with.
    std::vector<const Type*> eventArguments = {};

    bool canWrite() const { return setter.thunk != nullptr; }

    /// `self` is ignored for a static member. A class held by value comes out as a copy.
    Value Get(const Value& self = {}) const;
    /// Throws when the member is read-only or the value does not convert; the member is unchanged then.
    void Set(const Value& self, const Value& value) const;

    detail::Invoker getter = {};
    detail::Invoker setter = {};
    /// Stored members only. Both pointers are to an `owner`.
    void (*copy)(const Member& member, const void* from, void* to, Cloner& cloner) = nullptr;
};

/// One overload of a registered method, or one constructor. Its type owns it, and it lives as long as the process.
struct Method {
    std::string name;
    const Type* owner = nullptr;
    const Type* result = nullptr;
    /// Trailing `std::optional` parameters may be left out of a call.
    std::vector<const Type*> parameters = {};
    bool isStatic = false;
    /// For a result that is an event (of type `EventLink`), what its listeners are called with.
    std::vector<const Type*> eventArguments = {};

    bool TakesCount(size_t argumentCount) const;
    /// The sum of the arguments' fits, or -1 when the call is impossible.
    int Score(std::span<const Value> arguments) const;
    /// "Panel.Show(int, string)".
    std::string ToString() const;

    detail::Invoker invoker = {};
};

/// The overload that suits the arguments best, the first among equals. `self` is null for a static call.
/// Throws `ArgumentError`, naming the candidates, when none suits. `overloads` must not be empty.
const Method& ChooseOverload(std::span<const Method* const> overloads, const Value& self,
                             std::span<const Value> arguments);
/// Calls that overload.
Value Invoke(std::span<const Method* const> overloads, const Value& self, std::span<const Value> arguments);

}  // namespace platform
