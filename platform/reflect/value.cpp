/*
 * Builds values so that null objects, instances, functions and scripts all end up as the one Null
 * kind, and describes and compares what values hold. Objects and instances get their names from
 * their Type, while script values answer for themselves.
 */
#include "platform/reflect/value.h"

#include <fmt/core.h>

#include "platform/reflect/type.h"

namespace platform {

// Inline, this makes g++ 12 warn of uninitialised strings that are not there.
Value::Value(Ref<platform::Object> object) {
    if (!object.isNull()) data_.emplace<Ref<platform::Object>>(object);
}

Value::Value(Instance instance) {
    if (instance.pointer) data_.emplace<Instance>(std::move(instance));
}

// An empty list stays a list and does not become Null.
Value::Value(List items) : data_(std::in_place_type<SharedList>, std::make_shared<const List>(std::move(items))) {}

Value::Value(Function function) {
    if (function) data_.emplace<Function>(std::move(function));
}

Value::Value(std::shared_ptr<ScriptValue> script) {
    if (script) data_.emplace<std::shared_ptr<ScriptValue>>(std::move(script));
}

const Type* Value::type() const {
    // A reference whose object is gone keeps the kind Object but has no type, which Describe
    // reports as "destroyed object".
    if (const auto* object = ifObject()) return *object ? &Type::Of(**object) : nullptr;
    return ifInstance() ? ifInstance()->type : nullptr;
}

std::string Value::Describe() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return *ifBool() ? "true" : "false";
        case Kind::Integer:
            return fmt::format("{}", *ifInteger());
        case Kind::Float:
            return fmt::format("{}", *ifFloat());
        case Kind::String:
            return "text";
        case Kind::List:
            return "list";
        case Kind::Function:
            return "function";
        case Kind::Script:
            return (*ifScript())->Describe();
        case Kind::Object:
        case Kind::Instance:
            break;
    }
    return type() ? type()->name() : "destroyed object";
}

bool Value::operator==(const Value& other) const {
    // Different kinds are unequal, so integer 1 differs from float 1.0. Lists compare by shared
    // pointer: two built separately from the same items differ.
    return ifScript() && other.ifScript() ? (*ifScript())->Equals(**other.ifScript()) : data_ == other.data_;
}

}  // namespace platform
