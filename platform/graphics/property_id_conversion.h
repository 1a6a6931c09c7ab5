#pragma once

#include "platform/graphics/property_block.h"
#include "platform/reflect/conversion.h"

namespace platform {

/// A script names a property by its text or by its number. Include this wherever one is registered as a parameter.
template <>
struct Conversion<PropertyId> {
    static constexpr TypeKind kKind = TypeKind::Integer;
    static Value To(PropertyId id) { return id.number(); }
    static PropertyId From(const Value& value) {
        return value.ifString() ? PropertyId(*value.ifString()) : PropertyId(FromValue<int32_t>(value));
    }
    static Fit Match(const Value& value) {
        return value.ifString() ? Fit::Converted : Conversion<int32_t>::Match(value);
    }
};

}  // namespace platform
