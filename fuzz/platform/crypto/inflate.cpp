// Raw deflate data and gzip members from outside, through each unpacking entry point, under a limit of 1 MiB.

#include <cstddef>
#include <cstdint>

#include "platform/core/error.h"
#include "platform/crypto/deflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kLimit = 1 << 20;
    const platform::ByteSpan stream(data, size);
    try {
        if (platform::Inflate(stream, kLimit).size() > kLimit) __builtin_trap();
    } catch (const platform::FormatError&) {
    }
    try {
        if (platform::InflateSecret(stream, kLimit).size() > kLimit) __builtin_trap();
    } catch (const platform::FormatError&) {
    }
    try {
        if (platform::Gunzip(stream, kLimit).size() > kLimit) __builtin_trap();
    } catch (const platform::FormatError&) {
    }
    return 0;
}
