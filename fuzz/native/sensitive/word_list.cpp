// A word list from outside (a zlib stream when it starts with 0x78), then a text to find its words in and censor.
// A zero byte ends the list; the rest of the input is the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "native/tarnvek.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* end = std::find(data, data + size, 0);
    const size_t listSize = end - data;
    const CppBuffer list{const_cast<uint8_t*>(data), static_cast<int32_t>(listSize)};
    const intptr_t filter = sensitive_read_mem(list, listSize > 0 && data[0] == 0x78);
    if (filter == 0) return 0;

    std::string text = listSize < size ? std::string(end + 1, data + size) : std::string(data, end);
    sensitive_find(filter, text.data(), static_cast<int32_t>(text.size()));
    int32_t length = static_cast<int32_t>(text.size());
    sensitive_censor(filter, text.data(), &length);
    if (length < 0 || static_cast<size_t>(length) > text.size()) __builtin_trap();
    sensitive_exclude(filter, text.data(), length);
    sensitive_dispose(filter);
    return 0;
}
