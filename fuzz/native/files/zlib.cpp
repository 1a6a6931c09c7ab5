// Zlib streams and raw deflate data from outside, through every inflating entry point: the whole stream, and the
// first bytes of raw data as the archive reader asks for them. The first three bytes of the input are that count.

#include <cstddef>
#include <cstdint>

#include "native/files/raw_deflate.h"
#include "native/tarnvek.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CppBuffer plain{};
    if (cpp_unzip(data, static_cast<int32_t>(size), &plain) == CppStatus::kOk) cpp_free_memory(plain.ptr);

    const tarnvek::ByteView bytes(data, size);
    tarnvek::RawDeflate::Inflate(bytes, [](uint32_t adler) { return adler % 2 == 0; });
    if (size >= 3) {
        const size_t wanted = data[0] | data[1] << 8 | data[2] << 16;
        tarnvek::RawDeflate::InflateFirst(bytes.subspan(3), wanted);
    }
    return 0;
}
