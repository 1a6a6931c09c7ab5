#pragma once

#include <string>
#include <string_view>

#include "platform/core/error.h"

namespace platform {

/// Runs `action`. What it throws comes out as the `FormatError` "<place>: <message>", so that an author is led from the
/// file through the object to the field.
template <class Function>
auto At(std::string_view place, Function&& action) {
    try {
        return action();
    } catch (const std::exception& fault) {
        throw FormatError(std::string(place) + ": " + fault.what());
    }
}

}  // namespace platform
