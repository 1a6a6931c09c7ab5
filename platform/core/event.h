#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/log.h"

namespace platform {

/// A list of listeners, each at most once, in the order of their latest addition. Belongs to one thread.
///
/// An invocation calls the listeners that were there when it began: they may change the list, or destroy the event.
template <class... Arguments>
class Event {
public:
    using Listener = Delegate<void(Arguments...)>;

    void AddListener(const Listener& listener) {
        if (!listener) return;
        List changed = Without(listener);
        changed.push_back(listener);
        Replace(std::move(changed));
    }
    void RemoveListener(const Listener& listener) { Replace(Without(listener)); }
    void RemoveAllListeners() { listeners_.reset(); }
    bool Empty() const { return !listeners_; }

    /// An exception ends the invocation and reaches the caller.
    void Invoke(Arguments... arguments) const {
        ForEach([&](const Listener& listener) { listener(arguments...); });
    }
    /// An exception is logged, and the other listeners still run.
    void InvokeGuarded(Arguments... arguments) const {
        ForEach([&](const Listener& listener) { Log::Guard(nullptr, [&] { listener(arguments...); }); });
    }

private:
    using List = std::vector<Listener>;

    template <class Visitor>
    void ForEach(Visitor visit) const {
        if (const std::shared_ptr<const List> snapshot = listeners_) std::ranges::for_each(*snapshot, visit);
    }

    /// Also drops the listeners whose target is gone, so that they do not pile up.
    List Without(const Listener& unwanted) const {
        List kept;
        ForEach([&](const Listener& listener) {
            if (listener && listener != unwanted) kept.push_back(listener);
        });
        return kept;
    }

    void Replace(List list) { listeners_ = list.empty() ? nullptr : std::make_shared<const List>(std::move(list)); }

    std::shared_ptr<const List> listeners_;
};

}  // namespace platform
