#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

// MD5 digests of files, bytes and text. They find damage, such as a cached download cut short; they protect nothing.

namespace keln {

/// Hashes one file on disk, in blocks. Any thread; `done` may be read from another while `CalcHash` runs.
class FileMD5 {
public:
    explicit FileMD5(std::string file) : _file(std::move(file)) {}

    /// The digest of the file as it is now, or `HashCode::Zero` and an error line when there is no such file, which
    /// never matches an expected hash. A read that fails throws `IoError`. Each call reads the file again.
    HashCode CalcHash();

    const std::string& file() const { return _file; }
    /// Bytes hashed so far, over all calls.
    int64_t done() const { return done_.load(std::memory_order_relaxed); }

private:
    const std::string _file;
    std::atomic<int64_t> done_ = 0;
};

namespace FileHash {

/// Two lower-case hex digits a byte, in order, written into `builder` after clearing it, or into one of the calling
/// thread's own when `builder` is null.
std::string hash_to_string(ByteSpan buffer, std::string* builder = nullptr);
/// 32 lower-case hex digits.
std::string ComputeMD5(ByteSpan stream);
/// Of the text's UTF-8 bytes.
std::string ComputeMD5(std::string_view str);

}  // namespace FileHash

/// The same two digests under the names that script code knows. Nothing is enciphered.
namespace Encruption {

std::string Md5(std::string_view str);
std::string Md5Bytes(ByteSpan str);

}  // namespace Encruption
}  // namespace keln
