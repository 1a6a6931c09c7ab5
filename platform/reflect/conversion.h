#pragma once

/// The one set of conversions between C++ types and `Value`.
///
/// Nothing is lost silently: an integer must fit its type, and a float becomes an integer only when it is whole. An
/// enum takes any number that fits, or its names. Null becomes the empty text, list, optional, pointer or delegate.
/// A class passed by value is copied; to share one, pass a `shared_ptr` or a `Ref`. A script's table is converted to
/// the list, record or interface that a parameter, a member or a function's result wants.

#include <array>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/bytes.h"
#include "platform/reflect/cloner.h"
#include "platform/reflect/type.h"

namespace platform {

/// Each specialisation gives `kKind`, `To`, `From` and `Match`; `Clone` where a plain copy will not do; and `Element`
/// where the type wraps another.
template <class T>
struct Conversion;

namespace detail {

template <class T>
Type& MutableTypeOf();

[[noreturn]] void ThrowNotConvertible(const Value& value, const Type& type);
/// An integer, or a float that is exactly one.
std::optional<int64_t> WholeNumber(const Value& value);

}  // namespace detail

template <class T>
const Type& TypeOf() {
    return detail::MutableTypeOf<std::remove_cvref_t<T>>();
}

template <class T>
Value ToValue(T&& value) {
    return Conversion<std::decay_t<T>>::To(std::forward<T>(value));
}

/// Throws `ConversionError`. For a class or a string the result refers into `value`.
template <class T>
decltype(auto) FromValue(const Value& value) {
    return Conversion<std::remove_cvref_t<T>>::From(value);
}

namespace detail {

template <class T>
concept Scalar = std::is_arithmetic_v<std::remove_cvref_t<T>> || std::is_enum_v<std::remove_cvref_t<T>>;

/// `FromValue` that also converts a script's table. The result may refer into `storage`, which lasts until the end of
/// the caller's full expression.
template <class T>
requires(!Scalar<T>) decltype(auto) FromArgument(const Value& value, Value&& storage = {}) {
    if (value.ifScript() && TypeOf<T>().NeedsConversion(value)) {
        storage = (*value.ifScript())->ConvertTo(TypeOf<T>());
        return FromValue<T>(storage);
    }
    return FromValue<T>(value);
}
template <Scalar T>
auto FromArgument(const Value& value) {
    return FromValue<T>(value);
}

}  // namespace detail

/// What a script hands back, read as scripts mean it: nothing at all gives `T()`, and whatever is not false is true.
template <class T>
T FromResult([[maybe_unused]] const Value& value) {
    if constexpr (std::same_as<T, bool>) {
        return value.ifBool() ? *value.ifBool() : !value.isNull();
    } else if constexpr (!std::is_void_v<T>) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_base_of_v<Object, T>) {
            if (value.isNull()) return T();
        }
        return detail::FromArgument<T>(value);
    }
}

/// A value that stands for the record itself rather than a copy, and does not keep it alive.
template <class T>
Value BorrowedValue(T& record) {
    return Value(
        Value::Instance{{std::shared_ptr<void>(), const_cast<std::remove_const_t<T>*>(&record)}, &TypeOf<T>()});
}

template <class T>
T Clone(const T& original, [[maybe_unused]] Cloner& cloner) {
    if constexpr (requires { Conversion<T>::Clone(original, cloner); }) {
        return Conversion<T>::Clone(original, cloner);
    } else {
        return original;
    }
}

/// A registered enum's name for a value; see `Type::EnumName`.
template <class T>
requires std::is_enum_v<T> std::string EnumName(T value) { return TypeOf<T>().EnumName(static_cast<int64_t>(value)); }

template <>
struct Conversion<void> {
    static constexpr TypeKind kKind = TypeKind::Void;
    static Fit Match(const Value&) { return Fit::None; }
};

template <>
struct Conversion<Value> {
    static constexpr TypeKind kKind = TypeKind::Any;
    static Value To(Value value) { return value; }
    static const Value& From(const Value& value) { return value; }
    static Fit Match(const Value&) { return Fit::Loose; }
    static Value Clone(const Value& value, Cloner& cloner) { return cloner.Clone(value); }
};

template <>
struct Conversion<bool> {
    static constexpr TypeKind kKind = TypeKind::Bool;
    static Value To(bool flag) { return flag; }
    static bool From(const Value& value);
    static Fit Match(const Value& value) { return value.ifBool() ? Fit::Exact : Fit::None; }
};

template <std::integral T>
struct Conversion<T> {
    static constexpr TypeKind kKind = TypeKind::Integer;
    static Value To(T integer) { return integer; }
    static T From(const Value& value) {
        const std::optional<int64_t> whole = value.ifInteger() ? *value.ifInteger() : detail::WholeNumber(value);
        if (!Holds(whole)) detail::ThrowNotConvertible(value, TypeOf<T>());
        return static_cast<T>(*whole);
    }
    static Fit Match(const Value& value) {
        if (!Holds(detail::WholeNumber(value))) return Fit::None;
        return value.ifInteger() ? Fit::Exact : Fit::Converted;
    }
    static bool Holds(std::optional<int64_t> whole) {
        return whole && static_cast<int64_t>(static_cast<T>(*whole)) == *whole;
    }
};

template <std::floating_point T>
struct Conversion<T> {
    static constexpr TypeKind kKind = TypeKind::Float;
    static Value To(T number) { return number; }
    static T From(const Value& value) {
        if (const double* number = value.ifFloat()) return static_cast<T>(*number);
        if (!value.ifInteger()) detail::ThrowNotConvertible(value, TypeOf<T>());
        return static_cast<T>(*value.ifInteger());
    }
    static Fit Match(const Value& value) {
        return value.ifFloat() ? Fit::Exact : value.ifInteger() ? Fit::Converted : Fit::None;
    }
};

template <class T>
requires std::is_enum_v<T>
struct Conversion<T> {
    static constexpr TypeKind kKind = TypeKind::Enum;
    static Value To(T constant) { return static_cast<int64_t>(constant); }
    static T From(const Value& value) {
        const std::optional<T> constant = Read(value);
        if (!constant) detail::ThrowNotConvertible(value, TypeOf<T>());
        return *constant;
    }
    static Fit Match(const Value& value) { return Read(value) ? Fit::Converted : Fit::None; }
    static std::optional<T> Read(const Value& value) {
        const auto number = value.ifString() ? TypeOf<T>().ParseEnum(*value.ifString()) : detail::WholeNumber(value);
        if (!Conversion<std::underlying_type_t<T>>::Holds(number)) return std::nullopt;
        return static_cast<T>(*number);
    }
};

template <>
struct Conversion<std::string> {
    static constexpr TypeKind kKind = TypeKind::String;
    static Value To(std::string text) { return text; }
    static const std::string& From(const Value& value);
    static Fit Match(const Value& value) {
        return value.ifString() ? Fit::Exact : value.isNull() ? Fit::Loose : Fit::None;
    }
};

template <>
struct Conversion<std::string_view> : Conversion<std::string> {
    static Value To(std::string_view text) { return text; }
};

template <>
struct Conversion<const char*> : Conversion<std::string> {
    static Value To(const char* text) { return text; }
    static const char* From(const Value& value) { return Conversion<std::string>::From(value).c_str(); }
};

/// Bytes travel as a string, which is how Lua holds them.
template <>
struct Conversion<ByteSpan> : Conversion<std::string> {
    static Value To(ByteSpan bytes) { return AsText(bytes); }
    static ByteSpan From(const Value& value) { return AsBytes(Conversion<std::string>::From(value)); }
};

template <>
struct Conversion<Bytes> : Conversion<ByteSpan> {
    static Bytes From(const Value& value) {
        const ByteSpan bytes = Conversion<ByteSpan>::From(value);
        return {bytes.begin(), bytes.end()};
    }
};

/// Any other class: a record, an interface or an engine object.
template <class T>
struct Conversion {
    static_assert(std::is_class_v<T>, "This type cannot travel as a Value");
    static constexpr TypeKind kKind = TypeKind::Class;

    template <class Given>
    static Value To(Given&& given) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return Ref<T>(const_cast<T*>(&given));
        } else {
            return Value(Value::Instance{std::make_shared<T>(std::forward<Given>(given)), &TypeOf<T>()});
        }
    }
    static T& From(const Value& value) {
        T* instance = Address(value);
        if (!instance) detail::ThrowNotConvertible(value, TypeOf<T>());
        return *instance;
    }
    static Fit Match(const Value& value) {
        if (!Address(value)) return Fit::None;
        if (const auto* instance = value.ifInstance())
            return instance->type == &TypeOf<T>() ? Fit::Exact : Fit::Converted;
        const auto& object = **value.ifObject();
        return typeid(object) == typeid(T) ? Fit::Exact : Fit::Converted;
    }
    static T* Address(const Value& value) {
        if (const auto* object = value.ifObject()) return dynamic_cast<T*>(object->get());
        const auto* instance = value.ifInstance();
        return instance ? static_cast<T*>(instance->type->Upcast(instance->pointer.get(), TypeOf<T>())) : nullptr;
    }
    template <std::default_initializable Record>
    static Record Clone(const Record& original, Cloner& cloner) {
        if (!TypeOf<T>().HasStoredMembers()) return original;
        Record copy = Record();
        cloner.Copy(TypeOf<T>(), &original, &copy);
        return copy;
    }
};

template <class T>
struct Conversion<Ref<T>> {
    static constexpr TypeKind kKind = TypeKind::Reference;
    using Element = T;
    static Value To(Ref<T> object) { return object; }
    static Ref<T> From(const Value& value) {
        const Ref<T> object = value.ifObject() ? value.ifObject()->As<T>() : nullptr;
        if (object.isNull() && !value.isNull()) detail::ThrowNotConvertible(value, TypeOf<T>());
        return object;
    }
    static Fit Match(const Value& value) {
        if (const auto* object = value.ifObject()) return *object ? Conversion<T>::Match(value) : Fit::Converted;
        return value.isNull() ? Fit::Converted : Fit::None;
    }
    static Ref<T> Clone(Ref<T> object, Cloner& cloner) { return cloner.Remap(object).template As<T>(); }
};

/// As a parameter, a pointer to any class. As a result, to an engine object or a `Type` only: nothing else could be
/// kept safely.
template <class T>
struct Conversion<T*> {
    static constexpr TypeKind kKind = TypeKind::Reference;
    using Element = std::remove_const_t<T>;
    static Value To(T* pointer) {
        static_assert(std::is_base_of_v<Object, T> || std::same_as<Element, Type>, "Return a Ref or a shared_ptr");
        if (!pointer) return {};
        if constexpr (std::same_as<Element, Type>) {
            return BorrowedValue(*pointer);
        } else {
            return ToValue(*pointer);
        }
    }
    static T* From(const Value& value) { return IsNone(value) ? nullptr : &Conversion<Element>::From(value); }
    static Fit Match(const Value& value) { return IsNone(value) ? Fit::Converted : Conversion<Element>::Match(value); }
    static bool IsNone(const Value& value) { return value.isNull() || (value.ifObject() && !*value.ifObject()); }
};

template <class T>
struct Conversion<std::shared_ptr<T>> {
    static constexpr TypeKind kKind = TypeKind::Shared;
    using Element = std::remove_const_t<T>;
    /// The value has the class of the object itself, when that is registered as a `T`.
    static Value To(const std::shared_ptr<T>& shared) {
        auto* pointer = const_cast<Element*>(shared.get());
        if constexpr (std::is_polymorphic_v<T>) {
            const Type* actual = pointer ? Type::Find(typeid(*pointer)) : nullptr;
            if (actual && actual->Is(TypeOf<T>()))
                return Value(Value::Instance{{shared, dynamic_cast<void*>(pointer)}, actual});
        }
        return Value(Value::Instance{{shared, pointer}, &TypeOf<T>()});
    }
    static std::shared_ptr<T> From(const Value& value) {
        if (value.isNull()) return nullptr;
        if (!value.ifInstance()) detail::ThrowNotConvertible(value, TypeOf<T>());
        return {value.ifInstance()->pointer, &Conversion<Element>::From(value)};
    }
    static Fit Match(const Value& value) {
        return value.ifInstance() ? Conversion<Element>::Match(value) : value.isNull() ? Fit::Converted : Fit::None;
    }
    static std::shared_ptr<T> Clone(const std::shared_ptr<T>& shared, Cloner& cloner) {
        return From(cloner.Clone(To(shared)));
    }
};

template <class T>
struct Conversion<std::optional<T>> {
    static constexpr TypeKind kKind = TypeKind::Optional;
    using Element = T;
    static Value To(const std::optional<T>& maybe) { return maybe ? ToValue(*maybe) : Value(); }
    static std::optional<T> From(const Value& value) {
        if (value.isNull()) return std::nullopt;
        return std::optional<T>(std::in_place, FromValue<T>(value));
    }
    static Fit Match(const Value& value) { return value.isNull() ? Fit::Converted : Conversion<T>::Match(value); }
    static std::optional<T> Clone(const std::optional<T>& maybe, Cloner& cloner) {
        return maybe ? std::optional<T>(platform::Clone(*maybe, cloner)) : std::nullopt;
    }
};

template <class T>
struct Conversion<std::vector<T>> {
    static constexpr TypeKind kKind = TypeKind::List;
    using Element = T;
    static Value To(const std::vector<T>& items) {
        Value::List values;
        values.reserve(items.size());
        for (const T& item : items) values.push_back(ToValue(item));
        return Value(std::move(values));
    }
    static std::vector<T> From(const Value& value) {
        std::vector<T> items;
        if (value.isNull()) return items;
        if (!value.ifList()) detail::ThrowNotConvertible(value, TypeOf<std::vector<T>>());
        items.reserve(value.ifList()->size());
        for (const Value& item : *value.ifList()) items.push_back(FromValue<T>(item));
        return items;
    }
    static Fit Match(const Value& value) {
        if (!value.ifList()) return value.isNull() ? Fit::Loose : Fit::None;
        Fit worst = Fit::Exact;
        for (const Value& item : *value.ifList()) worst = std::min(worst, Conversion<T>::Match(item));
        return worst;
    }
    static std::vector<T> Clone(const std::vector<T>& items, Cloner& cloner) {
        std::vector<T> copies;
        copies.reserve(items.size());
        for (const T& item : items) copies.push_back(platform::Clone<T>(item, cloner));
        return copies;
    }
};

/// For results only: how a method with out-parameters hands them to a script.
template <class... Items>
struct Conversion<std::tuple<Items...>> {
    static constexpr TypeKind kKind = TypeKind::Tuple;
    static Value To(const std::tuple<Items...>& tuple) {
        return std::apply([](const auto&... items) { return Value(Value::List{ToValue(items)...}); }, tuple);
    }
    static Fit Match(const Value&) { return Fit::None; }
};

namespace detail {

[[noreturn]] void ThrowWrongArgumentCount(size_t given, size_t wanted);

/// Calls `function` with the values converted to `Parameters`; one that is left out counts as null.
template <class Result, class... Parameters, class Function>
Value CallConverted(const Function& function, [[maybe_unused]] std::span<const Value> arguments) {
    return [&]<size_t... Index>(std::index_sequence<Index...>)->Value {
        [[maybe_unused]] const Value omitted;
        if constexpr (std::is_void_v<Result>) {
            function(FromArgument<Parameters>(Index < arguments.size() ? arguments[Index] : omitted)...);
            return {};
        } else {
            return ToValue(
                function(FromArgument<Parameters>(Index < arguments.size() ? arguments[Index] : omitted)...));
        }
    }
    (std::index_sequence_for<Parameters...>());
}

}  // namespace detail

/// A script's own function needs no wrapping.
template <>
struct Conversion<Value::Function> {
    static constexpr TypeKind kKind = TypeKind::Function;
    static Value To(Value::Function function) { return Value(std::move(function)); }
    static Value::Function From(const Value& value);
    static Fit Match(const Value& value) {
        return value.ifFunction() ? Fit::Exact : value.isNull() ? Fit::Converted : Fit::None;
    }
};

/// Equality survives the trip both ways, so a listener that a script added can be removed by the script.
template <class Result, class... Parameters>
struct Conversion<Delegate<Result(Parameters...)>> : Conversion<Value::Function> {
    using Typed = Delegate<Result(Parameters...)>;

    struct AsTyped {
        Value::Function function;

        Result operator()(Parameters... parameters) const {
            const std::array<Value, sizeof...(Parameters)> arguments = {
                ToValue(std::forward<Parameters>(parameters))...};
            return FromResult<Result>(function(arguments));
        }
        bool operator==(const AsTyped&) const = default;
    };

    struct AsUntyped {
        Typed delegate;

        Value operator()(std::span<const Value> arguments) const {
            if (arguments.size() > sizeof...(Parameters))
                detail::ThrowWrongArgumentCount(arguments.size(), sizeof...(Parameters));
            return detail::CallConverted<Result, Parameters...>(delegate, arguments);
        }
        bool operator==(const AsUntyped&) const = default;
    };

    static Value To(const Typed& delegate) {
        if (const auto* wrapper = delegate.template functionAs<AsTyped>()) return Value(wrapper->function);
        return delegate ? Value(Value::Function(AsUntyped{delegate})) : Value();
    }
    static Typed From(const Value& value) {
        const Value::Function function = Conversion<Value::Function>::From(value);
        if (const auto* wrapper = function.functionAs<AsUntyped>()) return wrapper->delegate;
        return function ? Typed(AsTyped{function}) : Typed();
    }
};

template <class T>
Type& detail::MutableTypeOf() {
    // Only a cache: every library's copy of this static leads to the same Type.
    static Type& type = Type::Intern(typeid(T), [] {
        TypeShape shape{.kind = Conversion<T>::kKind, .fit = &Conversion<T>::Match};
        if constexpr (requires { typename Conversion<T>::Element; })
            shape.element = &TypeOf<typename Conversion<T>::Element>();
        if constexpr (Conversion<T>::kKind == TypeKind::Class) {
            shape.isEngineObject = std::is_base_of_v<Object, T>;
            shape.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
            if constexpr (std::is_default_constructible_v<T> && std::is_base_of_v<Object, T>) {
                shape.createDefault = []() -> Value { return Create<T>(); };
            } else if constexpr (std::is_default_constructible_v<T>) {
                shape.createDefault = [] { return Value(Value::Instance{std::make_shared<T>(), &TypeOf<T>()}); };
            }
        }
        return shape;
    }());
    return type;
}

}  // namespace platform
