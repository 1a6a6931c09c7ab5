#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"

namespace platform {

namespace detail {

/// What a delegate's target lives by. A delegate never keeps its target alive.
class TargetLife {
public:
    TargetLife() = default;
    explicit TargetLife(Ref<Object> object) : kind_(Kind::Engine), object_(object) {}
    explicit TargetLife(std::weak_ptr<const void> shared) : kind_(Kind::Shared), shared_(std::move(shared)) {}

    bool alive() const { return kind_ == Kind::Unwatched || object_ || !shared_.expired(); }
    /// Like `alive`, and `hold` keeps a shared target for the length of a call.
    bool Pin(std::shared_ptr<const void>& hold) const {
        if (kind_ == Kind::Shared) hold = shared_.lock();
        return kind_ == Kind::Unwatched || object_ || hold;
    }
    Ref<Object> object() const { return object_; }

private:
    enum class Kind : uint8_t { Unwatched, Engine, Shared };

    Kind kind_ = Kind::Unwatched;
    Ref<Object> object_;
    std::weak_ptr<const void> shared_;
};

template <class Class, class Method>
struct BoundMethod {
    Class* target;
    Method Class::*method;

    template <class... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const {
        return (target->*method)(std::forward<Arguments>(arguments)...);
    }
    bool operator==(const BoundMethod&) const = default;
};

}  // namespace detail

template <class Signature>
class Delegate;

/// A callback that can be compared, so that a listener can be removed again.
///
///     Delegate<void(int)> a = &OnCount;                      // equal to any other of that function
///     Delegate<void(int)> b = {this, &Panel::OnCount};       // equal to any other of that target and method
///     Delegate<void(int)> c = [](int) {};                    // equal to its own copies
///     Delegate<void(int)> d = {this, [this](int) {}};        // the same, and ends with the engine object `this`
///
/// A function object that has `==` is compared with it. One bound to an engine object or to a `shared_ptr` is skipped
/// once that is gone; any other target must outlive the delegate. A skipped or empty delegate returns `Result()`.
/// Copies share one callable, which stays alive during its own call whatever happens to the delegate.
template <class Result, class... Arguments>
class Delegate<Result(Arguments...)> {
    template <class Function>
    static constexpr bool kCallable = std::is_invocable_r_v<Result, Function&, Arguments...>;

public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class Function>
    requires(!std::same_as<Function, Delegate> && kCallable<Function>) Delegate(Function function) {
        if constexpr (std::is_pointer_v<Function>) {
            if (!function) return;
        }
        Bind(std::move(function), {});
    }

    template <class Function>
    requires(!std::is_member_pointer_v<Function> && kCallable<Function>)
        Delegate(Ref<Object> owner, Function function) {
        Bind(std::move(function), detail::TargetLife(owner));
    }

    template <class Target, class Class, class Method>
    Delegate(Target* target, Method Class::*method) {
        const Ref<Object> object = EngineObjectOf(target);
        if (target) BindMethod(target, method, object.isNull() ? detail::TargetLife() : detail::TargetLife(object));
    }

    template <class Target, class Class, class Method>
    Delegate(Ref<Target> target, Method Class::*method) : Delegate(target.get(), method) {}

    template <class Target, class Class, class Method>
    Delegate(const std::shared_ptr<Target>& target, Method Class::*method) {
        if (target) BindMethod(target.get(), method, detail::TargetLife(target));
    }

    /// False when a call would be skipped.
    explicit operator bool() const { return callable_ && callable_->life.alive(); }

    Result operator()(Arguments... arguments) const {
        const std::shared_ptr<Callable> callable = callable_;
        std::shared_ptr<const void> target;
        if (!callable || !callable->life.Pin(target)) return Result();
        return callable->Call(std::forward<Arguments>(arguments)...);
    }

    bool operator==(const Delegate& other) const {
        if (callable_ == other.callable_) return true;
        return callable_ && other.callable_ && callable_->life.object() == other.callable_->life.object() &&
               callable_->Equals(*other.callable_);
    }

    /// The function object inside, when it is a `Function`.
    template <class Function>
    const Function* functionAs() const {
        const auto* holder = dynamic_cast<const Holder<Function>*>(callable_.get());
        return holder ? &holder->function : nullptr;
    }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual Result Call(Arguments&&... arguments) = 0;
        virtual bool Equals(const Callable& other) const = 0;

        detail::TargetLife life;
    };

    template <class Function>
    struct Holder final : Callable {
        explicit Holder(Function&& held) : function(std::move(held)) {}

        Result Call(Arguments&&... arguments) override {
            return static_cast<Result>(function(std::forward<Arguments>(arguments)...));
        }
        bool Equals([[maybe_unused]] const Callable& other) const override {
            if constexpr (std::equality_comparable<Function>) {
                const auto* same = dynamic_cast<const Holder*>(&other);
                return same && same->function == function;
            }
            return false;
        }

        Function function;
    };

    template <class Function>
    void Bind(Function function, detail::TargetLife life) {
        callable_ = std::make_shared<Holder<Function>>(std::move(function));
        callable_->life = std::move(life);
    }

    template <class Target, class Class, class Method>
    void BindMethod(Target* target, Method Class::*method, detail::TargetLife life) {
        Bind(detail::BoundMethod<Class, Method>{target, method}, std::move(life));
    }

    template <class Target>
    static Ref<Object> EngineObjectOf([[maybe_unused]] Target* target) {
        if constexpr (std::is_polymorphic_v<Target>) return dynamic_cast<Object*>(target);
        return nullptr;
    }

    std::shared_ptr<Callable> callable_;
};

using Action = Delegate<void()>;

}  // namespace platform
