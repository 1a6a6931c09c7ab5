// Text from outside on its way into an error report (an exception's message, a server's answer, a player's input):
// cut and redacted. The first two bytes of the input are the length to cut to, which may be negative.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/errors/redaction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const auto max = static_cast<int16_t>(data[0] | data[1] << 8);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    keln::Redaction::Clean(text, max);
    keln::Redaction::Clean(text, 1 << 20);
    return 0;
}
