/*
 * Holds the conversions that need no template parameter and the errors that the templates share.
 * Each `From` gives a result or throws through `ThrowNotConvertible`. `WholeNumber` turns floats
 * into integers for the integer and enum templates, which then check the range of their own type.
 */
#include "platform/reflect/conversion.h"

#include <fmt/core.h>

#include <cmath>

#include "platform/core/error.h"

namespace platform {

void detail::ThrowNotConvertible(const Value& value, const Type& type) {
    if (value.ifObject() && !*value.ifObject() && type.kind() == TypeKind::Class) {
        throw MissingObjectError(fmt::format("The {} has been destroyed but is still in use", type.name()));
    }
    throw ConversionError(fmt::format("Expected {}, got {}", type.name(), value.Describe()));
}

void detail::ThrowWrongArgumentCount(size_t given, size_t wanted) {
    throw ArgumentError(fmt::format("A function of {} parameters was given {} arguments", wanted, given));
}

std::optional<int64_t> detail::WholeNumber(const Value& value) {
    if (const int64_t* integer = value.ifInteger()) return *integer;
    const double* number = value.ifFloat();
    // NaN fails the first test, since it equals nothing, and the infinities fail the bounds. 2^63
    // is excluded because it does not fit an `int64_t`, while -2^63 does; casting a float outside
    // that range is undefined. So 3.0 gives 3, and 2.5 gives none.
    if (!number || *number != std::trunc(*number) || *number < -0x1p63 || *number >= 0x1p63) return std::nullopt;
    return static_cast<int64_t>(*number);
}

bool Conversion<bool>::From(const Value& value) {
    if (!value.ifBool()) detail::ThrowNotConvertible(value, TypeOf<bool>());
    return *value.ifBool();
}

const std::string& Conversion<std::string>::From(const Value& value) {
    if (const std::string* text = value.ifString()) return *text;
    if (!value.isNull()) detail::ThrowNotConvertible(value, TypeOf<std::string>());
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string empty;
    return empty;
}

Value::Function Conversion<Value::Function>::From(const Value& value) {
    // Past this check the value is null or a function, so `ifFunction` can be dereferenced below.
    if (Match(value) == Fit::None) detail::ThrowNotConvertible(value, TypeOf<Value::Function>());
    return value.isNull() ? Value::Function() : *value.ifFunction();
}

}  // namespace platform
