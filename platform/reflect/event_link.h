#pragma once

#include "platform/core/event.h"
#include "platform/reflect/conversion.h"

namespace platform {

template <class T>
inline constexpr bool kIsEvent = false;
template <class... Arguments>
inline constexpr bool kIsEvent<Event<Arguments...>> = true;

/// An `Event` of any signature as scripts see it: they may listen, and only its owner raises it.
///
/// It keeps a shared owner alive, and throws `MissingObjectError` once an engine object that owns the event is gone.
class EventLink {
public:
    /// `owner` is null for an event that lives as long as the process.
    template <class... Arguments>
    EventLink(Value owner, Event<Arguments...>& event)
        : owner_(std::move(owner)), event_(&event), apply_(&Apply<Event<Arguments...>>) {}

    void AddListener(const Value::Function& listener) const { Make(Change::Add, listener); }
    void RemoveListener(const Value::Function& listener) const { Make(Change::Remove, listener); }
    void RemoveAllListeners() const { Make(Change::RemoveAll, {}); }

private:
    enum class Change { Add, Remove, RemoveAll };

    template <class Typed>
    static void Apply(void* event, Change change, const Value& listener) {
        Typed& typed = *static_cast<Typed*>(event);
        switch (change) {
            case Change::Add:
                return typed.AddListener(FromValue<typename Typed::Listener>(listener));
            case Change::Remove:
                return typed.RemoveListener(FromValue<typename Typed::Listener>(listener));
            case Change::RemoveAll:
                return typed.RemoveAllListeners();
        }
    }

    void Make(Change change, const Value::Function& listener) const;

    Value owner_;
    void* event_;
    void (*apply_)(void* event, Change change, const Value& listener);
};

}  // namespace platform
