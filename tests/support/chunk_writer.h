#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace support {

/// Lays out the little-endian values and length-prefixed chunks of a scene file.
struct ChunkWriter {
    /// Appends each value at the width of its own type.
    template <typename... Values>
    ChunkWriter& Put(Values... values) {
        (Append(&values, sizeof values), ...);
        return *this;
    }

    ChunkWriter& PutChunk(const ChunkWriter& chunk) {
        Put(static_cast<int32_t>(chunk.bytes.size()));
        Append(chunk.bytes.data(), chunk.bytes.size());
        return *this;
    }

    std::vector<uint8_t> bytes;

private:
    void Append(const void* data, size_t size) {
        if (size == 0) return;
        bytes.resize(bytes.size() + size);
        std::memcpy(&bytes[bytes.size() - size], data, size);
    }
};

}  // namespace support
