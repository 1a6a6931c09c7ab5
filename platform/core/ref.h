#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>

namespace platform {

class Object;

namespace detail {

struct ObjectSlot {
    /// Changes when the slot's object is destroyed. Never 0 once the slot has been used.
    std::atomic<uint32_t> generation;
    Object* object;
};

/// The object table. It grows by whole pages that never move, which is what lets any thread test a reference.
inline constexpr uint32_t kSlotsPerPage = 4096;
inline constexpr uint32_t kMaxObjectPages = 4096;
extern ObjectSlot* objectPages[kMaxObjectPages];

struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    ObjectSlot& slot() const { return objectPages[index / kSlotsPerPage][index % kSlotsPerPage]; }
    bool alive() const { return generation != 0 && slot().generation.load(std::memory_order_relaxed) == generation; }
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

[[noreturn]] void ThrowMissingObject(const std::type_info& type, bool destroyed);

}  // namespace detail

/// A reference to an engine object that does not own it. It turns false once the object is destroyed, and using it
/// then throws `MissingObjectError`.
///
/// `T` is a class derived from `Object`, or an interface that the object implements. A reference may be copied,
/// compared and tested on any thread; the object itself belongs to the main thread.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
    requires std::convertible_to<U*, T*> Ref(U* object) {
        if constexpr (std::is_base_of_v<Object, U>) {
            if (object) handle_ = static_cast<const ObjectOf<U>*>(object)->handle_;
        } else {
            if (const auto* whole = dynamic_cast<const ObjectOf<U>*>(object)) handle_ = whole->handle_;
        }
    }

    /// Every reference converts to `Ref<Object>`, one to an interface included.
    template <class U>
    requires(!std::same_as<U, T> && (std::same_as<T, Object> || std::convertible_to<U*, T*>)) Ref(Ref<U> other)
        : handle_(other.handle_) {}

    explicit operator bool() const { return handle_.alive(); }
    /// True when it has never referred to anything, as opposed to something since destroyed.
    bool isNull() const { return handle_.generation == 0; }

    /// The object, or null. The pointer is good until the end of the frame, even if the object is destroyed meanwhile.
    T* get() const { return handle_.alive() ? Downcast(handle_.slot().object) : nullptr; }
    T* operator->() const {
        if (!handle_.alive()) [[unlikely]]
            detail::ThrowMissingObject(typeid(T), !isNull());
        return Downcast(handle_.slot().object);
    }
    T& operator*() const { return *operator->(); }

    /// The same object as a `U`. Null when it is not one; a destroyed reference stays a destroyed reference.
    template <class U>
    Ref<U> As() const {
        Ref<U> result;
        if (!handle_.alive() || dynamic_cast<U*>(static_cast<ObjectOf<U>*>(handle_.slot().object))) {
            result.handle_ = handle_;
        }
        return result;
    }

    /// Identity, which outlasts the object: a destroyed reference still finds its entry in a map.
    template <class U>
    bool operator==(Ref<U> other) const {
        return handle_ == other.handle_;
    }
    template <class U>
    bool operator==(U* other) const {
        return other ? *this == Ref<std::remove_const_t<U>>(const_cast<std::remove_const_t<U>*>(other)) : !*this;
    }
    /// A destroyed object counts as none.
    bool operator==(std::nullptr_t) const { return !*this; }

    size_t hash() const { return (size_t{handle_.generation} << 32) | handle_.index; }

private:
    template <class U>
    friend class Ref;

    /// `Object`, spelled so that it need not be complete until the template is used.
    template <class U>
    using ObjectOf = std::conditional_t<true, Object, U>;

    static T* Downcast(ObjectOf<T>* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }

    detail::ObjectHandle handle_;
};

}  // namespace platform

template <class T>
struct std::hash<platform::Ref<T>> {
    size_t operator()(platform::Ref<T> ref) const noexcept { return ref.hash(); }
};
