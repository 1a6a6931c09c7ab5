#pragma once

#include <string>

#include "platform/core/error.h"

namespace support {

/// The message of the `Error` that `action` throws, or "no error".
template <class Function>
std::string ErrorOf(Function action) {
    try {
        action();
    } catch (const platform::Error& error) {
        return error.what();
    }
    return "no error";
}

/// The parameter that the `ArgumentOutOfRangeError` thrown by `action` names, or "no such error".
template <class Function>
std::string ParameterOf(Function action) {
    try {
        action();
    } catch (const platform::ArgumentOutOfRangeError& error) {
        return error.parameter();
    }
    return "no such error";
}

}  // namespace support
