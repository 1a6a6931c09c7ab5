// Zlib streams and raw deflate data from outside, through every inflating entry point: the whole stream, and the
// first bytes of raw data as the archive reader asks for them (the first three bytes of the input are that count).
// Whatever the zlib library unpacks, ours unpacks to the same bytes; and what we pack, we unpack.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/support/zlib_reference.h"
#include "native/files/raw_deflate.h"
#include "native/tarnvek.h"

namespace {

constexpr size_t kLimit = 64 << 20;

bool Same(const uint8_t* data, size_t size, const std::vector<uint8_t>& expected) {
    return size == expected.size() && std::equal(expected.begin(), expected.end(), data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CppBuffer plain{};
    const int32_t status = cpp_unzip(data, static_cast<int32_t>(size), &plain);
    if (const auto expected = fuzz::ZlibUnpack(data, size, fuzz::Framing::Zlib, kLimit)) {
        if (status != CppStatus::kOk || !Same(plain.ptr, plain.size, expected->plain)) __builtin_trap();
    }
    if (status == CppStatus::kOk) cpp_free_memory(plain.ptr);

    const tarnvek::ByteView bytes(data, size);
    const auto inflated = tarnvek::RawDeflate::Inflate(bytes, [](uint32_t) { return true; });
    if (const auto expected = fuzz::ZlibUnpack(data, size, fuzz::Framing::Raw, kLimit)) {
        if (!inflated || !Same(inflated->data(), inflated->size(), expected->plain)) __builtin_trap();
    }
    if (size >= 3) {
        const size_t wanted = data[0] | data[1] << 8 | data[2] << 16;
        const auto first = tarnvek::RawDeflate::InflateFirst(bytes.subspan(3), wanted);
        const auto expected = fuzz::ZlibUnpack(data + 3, size - 3, fuzz::Framing::Raw, kLimit);
        if (expected && expected->plain.size() >= wanted) {
            if (!first ||
                !Same(first->data(), first->size(), {expected->plain.begin(), expected->plain.begin() + wanted}))
                __builtin_trap();
        }
    }

    CppBuffer packed{};
    if (cpp_zip(data, static_cast<int32_t>(size), size > 0 ? data[0] % 11 - 1 : 6, &packed) != CppStatus::kOk)
        __builtin_trap();
    if (cpp_unzip(packed.ptr, packed.size, &plain) != CppStatus::kOk || plain.size != static_cast<int32_t>(size) ||
        !std::equal(data, data + size, plain.ptr))
        __builtin_trap();
    cpp_free_memory(packed.ptr);
    cpp_free_memory(plain.ptr);
    return 0;
}
