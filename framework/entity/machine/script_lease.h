#pragma once

#include <fmt/format.h>

#include <memory>
#include <typeinfo>

#include "framework/entity/core/class_name.h"
#include "platform/core/error.h"

// How scripts hold the run-time objects of a machine. Machines, states and action contexts are pooled and reused for
// other entities, and a script may keep what it was handed past the run it came from: a kept handle must then fail
// clearly rather than reach another entity's run or freed memory. An object gives its handles out under a lease that
// ends when its run does; a handle reaches the object only while that lease lasts. Main thread.

namespace keln {

/// A script's handle on a run-time object: the object while the lease it came from lasts. Copies are the same handle.
template <class T>
class Leased {
public:
    Leased() = default;
    explicit Leased(std::weak_ptr<T> object) : object_(std::move(object)) {}

    /// Throws `MissingObjectError` once the lease has ended.
    T& get() const {
        const std::shared_ptr<T> object = object_.lock();
        if (!object) {
            throw platform::MissingObjectError(fmt::format(
                "This {0} has ended: a script kept it past the run it was handed in.", ClassName(typeid(T))));
        }
        return *object;
    }
    T* operator->() const { return &get(); }
    bool alive() const { return !object_.expired(); }

private:
    std::weak_ptr<T> object_;
};

/// The lease under which an object hands scripts handles on itself: made on the first handle, ended by `End` (or the
/// object's end), and made afresh for a handle given after that. A copy of the object starts without a lease.
class ScriptLease {
public:
    ScriptLease() = default;
    ScriptLease(const ScriptLease&) {}
    ScriptLease& operator=(const ScriptLease&) { return *this; }

    template <class T>
    Leased<T> Give(T& self) {
        if (!token_) token_ = std::make_shared<char>();
        // Shares the token's count only: the handle never keeps the object itself alive.
        return Leased<T>(std::weak_ptr<T>(std::shared_ptr<T>(token_, &self)));
    }
    /// Every handle given so far goes dead.
    void End() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

/// A handle on `object` under its `scriptLease`.
template <class T>
Leased<T> LeaseOf(T& object) {
    return object.scriptLease.Give(object);
}

}  // namespace keln
