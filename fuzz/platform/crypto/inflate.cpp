// Raw deflate data and gzip members from outside, through each unpacking entry point, under a limit of 1 MiB.
// Whatever the zlib library unpacks to the end of the input within the limit, ours unpacks to the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/support/zlib_reference.h"
#include "platform/core/error.h"
#include "platform/crypto/deflate.h"

namespace {

constexpr size_t kLimit = 1 << 20;

/// Runs `unpack`, and holds it to zlib.
template <typename Unpack>
void Check(const uint8_t* data, size_t size, fuzz::Framing framing, Unpack unpack) {
    auto expected = fuzz::ZlibUnpack(data, size, framing, kLimit);
    if (expected && expected->left > 0) expected.reset();
    try {
        const auto plain = unpack(platform::ByteSpan(data, size));
        if (plain.size() > kLimit) __builtin_trap();
        if (expected && !std::equal(plain.begin(), plain.end(), expected->plain.begin(), expected->plain.end()))
            __builtin_trap();
    } catch (const platform::FormatError&) {
        if (expected) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(data, size, fuzz::Framing::Raw, [](platform::ByteSpan stream) { return platform::Inflate(stream, kLimit); });
    Check(data, size, fuzz::Framing::Raw,
          [](platform::ByteSpan stream) { return platform::InflateSecret(stream, kLimit); });
    Check(data, size, fuzz::Framing::Gzip, [](platform::ByteSpan stream) { return platform::Gunzip(stream, kLimit); });
    return 0;
}
