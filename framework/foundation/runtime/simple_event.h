#pragma once

#include "framework/foundation/vocabulary.h"
#include "platform/core/event.h"

namespace keln {

/// The framework's multicast event, of none to three arguments: the platform's `Event`, so that scripts reach it as
/// they reach every other event. The owner invokes it; listeners are `Delegate`s, which compare by function and
/// target, so that a listener added again moves to the end and runs once per invocation. An invocation calls the
/// listeners that were there when it began, and an exception from one of them ends it and reaches the caller.
/// Belongs to its owner's thread.
template <class... Arguments>
requires(sizeof...(Arguments) <= 3) using SimpleEvent = Event<Arguments...>;

/// What an event source shows to script code: its listeners can all be dropped.
class IEventInvoker {
public:
    virtual ~IEventInvoker() = default;
    virtual void RemoveAllListeners() = 0;
};

/// An event source with listeners of these arguments. Without arguments it only drops its listeners (the tween data
/// are such a source). Sources usually forward to a `SimpleEvent` of the same arguments. The invoker is a virtual
/// base, so that a source which is also another kind of invoker has one `RemoveAllListeners`.
template <class... Arguments>
class IEventDispatcher : public virtual IEventInvoker {
public:
    using Listener = Delegate<void(Arguments...)>;

    virtual void AddListener(const Listener& action) = 0;
    virtual void RemoveListener(const Listener& action) = 0;
};

template <>
class IEventDispatcher<> : public virtual IEventInvoker {};

}  // namespace keln
