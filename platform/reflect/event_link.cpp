#include "platform/reflect/event_link.h"

#include "platform/core/error.h"

namespace platform {

void EventLink::Make(Change change, const Value::Function& listener) const {
    if (owner_.ifObject() && !*owner_.ifObject()) throw MissingObjectError("The owner of the event has been destroyed");
    apply_(event_, change, Value(listener));
}

}  // namespace platform
