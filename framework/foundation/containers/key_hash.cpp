#include "framework/foundation/containers/key_hash.h"

#include <bit>

namespace keln::detail {

int32_t ValueHashCode(const Value& key) {
    // Equal values must hash alike. Values that compare by identity hash their address; a function or a script's
    // value compares by what it stands for, which has no hash, so all of one kind share one.
    switch (key.kind()) {
        case Value::Kind::Bool:
            return *key.ifBool() ? 1 : 0;
        case Value::Kind::Integer:
            return Fold(static_cast<uint64_t>(*key.ifInteger()));
        case Value::Kind::Float: {
            // 0 and -0 are equal.
            const double number = *key.ifFloat();
            return number == 0 ? 0 : Fold(std::bit_cast<uint64_t>(number));
        }
        case Value::Kind::String:
            return Fold(std::hash<std::string>()(*key.ifString()));
        case Value::Kind::Object:
            return Fold(key.ifObject()->hash());
        case Value::Kind::Instance:
            return Fold(reinterpret_cast<uintptr_t>(key.ifInstance()->pointer.get()));
        case Value::Kind::List:
            return Fold(reinterpret_cast<uintptr_t>(key.ifList()));
        default:
            return static_cast<int32_t>(key.kind());
    }
}

}  // namespace keln::detail
