#pragma once

#include <cstdint>
#include <string_view>

#include "native/files/heap_bytes.h"

/// Views of the raw arguments of the entry points. A null pointer, or a size of 0 or less, is an empty one.
namespace tarnvek::GameCpp {

inline std::string_view TextArgument(const char* text) { return text != nullptr ? text : ""; }

inline std::string_view TextArgument(const char* text, int32_t size) {
    return text != nullptr && size > 0 ? std::string_view(text, size) : std::string_view();
}

inline ByteView BytesArgument(const uint8_t* data, int32_t size) {
    return data != nullptr && size > 0 ? ByteView(data, size) : ByteView();
}

}  // namespace tarnvek::GameCpp
