#pragma once

#include "platform/reflect/type.h"

namespace platform::lua {

/// A sequence as a list; named fields as the public members of a new record; any table as an interface that has an
/// adapter; one with `__call` as a function. Nothing is dropped: a key without a place is a `ConversionError`.
Value ConvertTable(const Value& table, const Type& type);

}  // namespace platform::lua
