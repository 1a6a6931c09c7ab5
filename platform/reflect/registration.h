#pragma once

/// How a register_types.cpp describes its types. Include it nowhere else: it is slow to compile.
///
///     RegisterClass<Door, Behaviour, IOpenable>(module, "game.Door")
///         .Field("speed", &Door::speed)
///         .Field("_hinge", &Door::hinge_, kPrivate)
///         .Property("isOpen", &Door::isOpen)
///         .Method("Open", &Door::Open)
///         .Method("Open", [](Door& door) { door.Open(1); });
///
/// A method, getter or setter is a member function, or a function or lambda without captures that takes the object
/// first. To reach private members, a class befriends the struct that holds its folder's registration.
///
/// An `Event` is registered as a field, or returned by reference from a getter or method; scripts get an `EventLink`.

#include <initializer_list>

#include "platform/reflect/conversion.h"
#include "platform/reflect/event_link.h"
#include "platform/reflect/module.h"

namespace platform {

/// By default a field is public and stored, and a property is public and not stored.
enum MemberOptions : unsigned {
    kDefault = 0,
    /// Out of the scripts' reach.
    kPrivate = 1,
    /// A field that holds run-time state: not loaded, cloned or mapped to JSON. Delegates, events and tables always
    /// are.
    kTransient = 2,
    /// A property that is loaded, cloned and mapped to JSON, through its getter and setter.
    kStored = 4,
};
constexpr MemberOptions operator|(MemberOptions a, MemberOptions b) { return MemberOptions(unsigned{a} | unsigned{b}); }

namespace detail {

/// A lambda as a function pointer, and any function without `noexcept`, so that few forms are left to tell apart.
template <class R, class... P>
auto Plain(R (*function)(P...)) {
    return function;
}
template <class R, class C, class... P>
auto Plain(R (C::*method)(P...)) {
    return method;
}
template <class R, class C, class... P>
auto Plain(R (C::*method)(P...) const) {
    return method;
}
template <class Lambda>
requires std::is_class_v<Lambda>
auto Plain(Lambda lambda) { return Plain(+lambda); }

/// What stands for a field or a result of type `T`.
template <class T>
using Exposed = std::conditional_t<kIsEvent<std::remove_reference_t<T>>, EventLink, T>;

template <class T>
std::vector<const Type*> EventArguments() {
    return {};
}
template <class T>
requires kIsEvent<T> std::vector<const Type*> EventArguments() {
    return []<class... Arguments>(std::type_identity<Event<Arguments...>>) {
        return std::vector<const Type*>{&TypeOf<Arguments>()...};
    }(std::type_identity<T>());
}

template <class T>
Value FieldValue([[maybe_unused]] const Value& owner, T& field) {
    if constexpr (kIsEvent<T>) {
        return ToValue(EventLink(owner, field));
    } else {
        return ToValue(field);
    }
}

/// `Self` is what the object is converted to, or void for a static call.
template <class Pointer, class Self, class Result, class... Parameters>
Method Describe(Pointer pointer) {
    const auto thunk = [](const Invoker& invoker, [[maybe_unused]] const Value& self,
                          std::span<const Value> arguments) {
        const auto callee = invoker.As<Pointer>();
        const auto call = [&](const auto& function) {
            if constexpr (kIsEvent<std::remove_reference_t<Result>>) {
                const auto link = [&](Parameters... converted) { return EventLink(self, function(converted...)); };
                return CallConverted<EventLink, Parameters...>(link, arguments);
            } else {
                return CallConverted<Result, Parameters...>(function, arguments);
            }
        };
        if constexpr (std::is_void_v<Self>) {
            return call(callee);
        } else {
            decltype(auto) object = FromValue<Self>(self);
            return call([&](auto&&... converted) -> Result {
                return std::invoke(callee, object, std::forward<decltype(converted)>(converted)...);
            });
        }
    };
    return {.name = {},
            .result = &TypeOf<Exposed<Result>>(),
            .parameters = {&TypeOf<Parameters>()...},
            .isStatic = std::is_void_v<Self>,
            .eventArguments = EventArguments<std::remove_cvref_t<Result>>(),
            .invoker = {thunk, pointer}};
}

template <class R, class... P>
Method DescribeStatic(R (*function)(P...)) {
    return Describe<decltype(function), void, R, P...>(function);
}

template <class T, class R, class Self, class... P>
Method DescribeInstance(R (*function)(Self, P...)) {
    return Describe<decltype(function), Self, R, P...>(function);
}
template <class T, class R, class C, class... P>
Method DescribeInstance(R (C::*method)(P...)) {
    return Describe<decltype(method), T, R, P...>(method);
}
template <class T, class R, class C, class... P>
Method DescribeInstance(R (C::*method)(P...) const) {
    return Describe<decltype(method), T, R, P...>(method);
}

}  // namespace detail

/// Adds static members to a type that is being registered.
class TypeBuilder {
public:
    explicit TypeBuilder(Type& type) : type_(type) {}

    /// A constant, or a variable that lives as long as the process.
    template <class F>
    TypeBuilder& StaticField(std::string name, F* variable, MemberOptions options = kDefault) {
        Member member{.name = std::move(name),
                      .type = &TypeOf<detail::Exposed<F>>(),
                      .isStatic = true,
                      .eventArguments = detail::EventArguments<std::remove_const_t<F>>()};
        member.getter = {[](const detail::Invoker& invoker, const Value&, std::span<const Value>) {
                             return detail::FieldValue({}, *invoker.As<F*>());
                         },
                         variable};
        if constexpr (!std::is_const_v<F> && !kIsEvent<F>) {
            member.setter = {[](const detail::Invoker& invoker, const Value&, std::span<const Value> value) {
                                 *invoker.As<F*>() = detail::FromArgument<F>(value[0]);
                                 return Value();
                             },
                             variable};
        }
        Add(std::move(member), options);
        return *this;
    }

    template <class Getter>
    TypeBuilder& StaticProperty(std::string name, Getter getter, MemberOptions options = kDefault) {
        Add(AsProperty(std::move(name), detail::DescribeStatic(detail::Plain(getter)), {}), options);
        return *this;
    }
    template <class Getter, class Setter>
    TypeBuilder& StaticProperty(std::string name, Getter getter, Setter setter, MemberOptions options = kDefault) {
        Add(AsProperty(std::move(name), detail::DescribeStatic(detail::Plain(getter)),
                       detail::DescribeStatic(detail::Plain(setter))),
            options);
        return *this;
    }

    /// Register a name again for each overload.
    template <class Function>
    TypeBuilder& StaticMethod(std::string name, Function function) {
        Add(std::move(name), detail::DescribeStatic(detail::Plain(function)));
        return *this;
    }

    /// For `RegisterEnum`.
    void Constants(std::vector<Type::EnumConstant> constants, bool isFlags);

protected:
    static Member AsProperty(std::string name, const Method& getter, const Method& setter);

    void Add(Member member, MemberOptions options);
    void Add(std::string name, Method method);
    void AddConstructor(Method constructor);
    void AddBase(Type::Base base) { type_.bases_.push_back(base); }
    /// One of each type; a later one takes the place of the earlier.
    void SetAttribute(std::type_index key, std::any value);

private:
    Type& type_;
};

/// Adds members to a class that is being registered. Its static members go last in the chain.
template <class T>
class ClassBuilder : public TypeBuilder {
public:
    using TypeBuilder::TypeBuilder;

    template <class Parent>
    ClassBuilder& Base() {
        AddBase(
            {&TypeOf<Parent>(), [](void* derived) -> void* { return static_cast<Parent*>(static_cast<T*>(derived)); }});
        return *this;
    }

    /// Declares an attribute of the class, which `Type::attribute<A>()` gives back.
    template <class A>
    ClassBuilder& Attribute(A value) {
        SetAttribute(typeid(A), std::any(std::move(value)));
        return *this;
    }

    template <class... Parameters>
    ClassBuilder& Constructor() {
        return Constructor([](Parameters... parameters) {
            if constexpr (std::is_base_of_v<Object, T>) {
                return Create<T>(std::move(parameters)...);
            } else {
                return std::make_shared<T>(std::move(parameters)...);
            }
        });
    }
    /// A function that makes one.
    template <class Function>
    ClassBuilder& Constructor(Function function) {
        AddConstructor(detail::DescribeStatic(detail::Plain(function)));
        return *this;
    }

    template <class F, class Owner>
    ClassBuilder& Field(std::string name, F Owner::*field, MemberOptions options = kDefault) {
        using Pointer = F Owner::*;
        Member member{.name = std::move(name),
                      .type = &TypeOf<detail::Exposed<F>>(),
                      .eventArguments = detail::EventArguments<std::remove_const_t<F>>()};
        member.getter = {[](const detail::Invoker& invoker, const Value& self, std::span<const Value>) {
                             return detail::FieldValue(self, FromValue<T>(self).*invoker.As<Pointer>());
                         },
                         field};
        if constexpr (!std::is_const_v<F> && !kIsEvent<F>) {
            member.setter = {[](const detail::Invoker& invoker, const Value& self, std::span<const Value> value) {
                                 FromValue<T>(self).*invoker.As<Pointer>() = detail::FromArgument<F>(value[0]);
                                 return Value();
                             },
                             field};
            member.isStored = !(options & kTransient) && member.type->kind() != TypeKind::Function &&
                              member.type->kind() != TypeKind::Script;
            member.copy = [](const Member& self, const void* from, void* to, Cloner& cloner) {
                const auto pointer = self.getter.As<Pointer>();
                static_cast<T*>(to)->*pointer = Clone(static_cast<const T*>(from)->*pointer, cloner);
            };
        }
        Add(std::move(member), options);
        return *this;
    }

    template <class Getter>
    ClassBuilder& Property(std::string name, Getter getter, MemberOptions options = kDefault) {
        Add(AsProperty(std::move(name), detail::DescribeInstance<T>(detail::Plain(getter)), {}), options);
        return *this;
    }
    template <class Getter, class Setter>
    ClassBuilder& Property(std::string name, Getter getter, Setter setter, MemberOptions options = kDefault) {
        using Get = decltype(detail::Plain(getter));
        using Set = decltype(detail::Plain(setter));
        Member member = AsProperty(std::move(name), detail::DescribeInstance<T>(detail::Plain(getter)),
                                   detail::DescribeInstance<T>(detail::Plain(setter)));
        member.isStored = options & kStored;
        member.copy = [](const Member& self, const void* from, void* to, Cloner& cloner) {
            auto& original = *static_cast<T*>(const_cast<void*>(from));
            std::invoke(self.setter.As<Set>(), *static_cast<T*>(to),
                        Clone(std::invoke(self.getter.As<Get>(), original), cloner));
        };
        Add(std::move(member), options);
        return *this;
    }

    /// Register a name again for each overload.
    template <class Function>
    ClassBuilder& Method(std::string name, Function function) {
        Add(std::move(name), detail::DescribeInstance<T>(detail::Plain(function)));
        return *this;
    }
};

/// A record, interface or engine object, with its direct bases and interfaces.
template <class T, class... Bases>
ClassBuilder<T> RegisterClass(Module& module, std::string fullName) {
    ClassBuilder<T> builder(module.Add(detail::MutableTypeOf<T>(), std::move(fullName)));
    (builder.template Base<Bases>(), ...);
    return builder;
}

/// A namespace, which scripts see as a class of static members.
inline TypeBuilder RegisterStatic(Module& module, std::string fullName) {
    return TypeBuilder(module.AddStatic(std::move(fullName)));
}

enum class EnumStyle { Plain, Flags };

template <class T>
void RegisterEnum(Module& module, std::string fullName, std::initializer_list<std::pair<const char*, T>> constants,
                  EnumStyle style = EnumStyle::Plain) {
    std::vector<Type::EnumConstant> list;
    for (const auto& [name, value] : constants) list.push_back({name, static_cast<int64_t>(value)});
    TypeBuilder(module.Add(detail::MutableTypeOf<T>(), std::move(fullName)))
        .Constants(std::move(list), style == EnumStyle::Flags);
}

}  // namespace platform
