#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/delegate.h"

namespace platform {

class Type;
class Value;

/// Something that stays inside a script, such as a table, and has no C++ form until one is asked for.
class ScriptValue {
public:
    virtual ~ScriptValue() = default;

    /// "table".
    virtual std::string Describe() const = 0;
    virtual bool Equals(const ScriptValue& other) const = 0;
    /// A value that fits `type`: a list, a record, an interface or a function. Throws `ConversionError`.
    virtual Value ConvertTo(const Type& type) const = 0;
};

/// Anything that can be handed to a registered method or read from a registered member. `ToValue` and `FromValue`
/// (conversion.h) go between this and C++ types.
///
/// Copies of an instance, a list or a function share it. An engine object is referred to, not owned.
class Value {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Float, String, Object, Instance, List, Function, Script };

    /// A C++ object that is not an engine object. `pointer` is the address of a `type`.
    struct Instance {
        std::shared_ptr<void> pointer;
        const Type* type;

        bool operator==(const Instance&) const = default;
    };
    using List = std::vector<Value>;
    using Function = Delegate<Value(std::span<const Value>)>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::same_as<bool> auto flag) : data_(std::in_place_type<bool>, flag) {}
    /// A `uint64_t` keeps its 64 bits and so may read as negative, as it does in Lua.
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T integer)
        : data_(std::in_place_type<int64_t>, static_cast<int64_t>(integer)) {}
    Value(std::floating_point auto number) : data_(std::in_place_type<double>, number) {}
    Value(std::string text) : data_(std::in_place_type<std::string>, std::move(text)) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(text ? Value(std::string(text)) : Value()) {}
    Value(Ref<platform::Object> object);
    template <class T>
    Value(Ref<T> object) : Value(Ref<platform::Object>(object)) {}
    explicit Value(Instance instance);
    explicit Value(List items);
    explicit Value(Function function);
    explicit Value(std::shared_ptr<ScriptValue> script);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    /// Each gives null for a value of another kind.
    const bool* ifBool() const { return std::get_if<bool>(&data_); }
    const int64_t* ifInteger() const { return std::get_if<int64_t>(&data_); }
    const double* ifFloat() const { return std::get_if<double>(&data_); }
    const std::string* ifString() const { return std::get_if<std::string>(&data_); }
    const Ref<platform::Object>* ifObject() const { return std::get_if<Ref<platform::Object>>(&data_); }
    const Instance* ifInstance() const { return std::get_if<Instance>(&data_); }
    const Function* ifFunction() const { return std::get_if<Function>(&data_); }
    const List* ifList() const {
        const auto* list = std::get_if<SharedList>(&data_);
        return list ? list->get() : nullptr;
    }
    const std::shared_ptr<ScriptValue>* ifScript() const { return std::get_if<std::shared_ptr<ScriptValue>>(&data_); }

    /// The class of an instance or of a live engine object; null for anything else.
    const Type* type() const;
    /// What kind of thing this is, for an error message. Never the content of a text, which may be a secret.
    std::string Describe() const;

    /// Of one kind and equal; objects, instances, lists and script values by identity.
    bool operator==(const Value& other) const;

private:
    using SharedList = std::shared_ptr<const List>;

    std::variant<std::monostate, bool, int64_t, double, std::string, Ref<platform::Object>, Instance, SharedList,
                 Function, std::shared_ptr<ScriptValue>>
        data_;
};

}  // namespace platform
