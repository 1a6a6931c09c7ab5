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

}  // namespace support
