#include "framework/foundation/runtime/file_hash.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/file.h"
#include "platform/core/file_descriptor.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/digest.h"

namespace keln {

HashCode FileMD5::CalcHash() {
    if (!FileExists(_file)) {
        GlobalLogger::Error(fmt::format("{0} not exit", _file));
        return HashCode::Zero;
    }
    const FileDescriptor file = HasNul(_file) ? FileDescriptor() : FileDescriptor::Open(_file, O_RDONLY);
    if (!file) ThrowIoError("open", _file, HasNul(_file) ? EINVAL : errno);

    std::array<uint8_t, 4096> block;
    Md5Hasher hasher;
    for (;;) {
        const ssize_t read = ::read(file.get(), block.data(), block.size());
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) ThrowIoError("read", _file, errno);
        if (read == 0) break;
        hasher.Update(ByteSpan(block.data(), static_cast<size_t>(read)));
        done_.fetch_add(read, std::memory_order_relaxed);
    }
    return HashCode::FromBytes(hasher.Finish());
}

namespace FileHash {

std::string hash_to_string(ByteSpan buffer, std::string* builder) {
    // One for each thread, where the shared one used to serve any thread that came.
    thread_local std::string s_default_builder;
    std::string& text = builder ? *builder : s_default_builder;
    text.clear();
    text += ToHex(buffer);
    return text;
}

std::string ComputeMD5(ByteSpan stream) { return hash_to_string(Md5(stream)); }

std::string ComputeMD5(std::string_view str) { return ComputeMD5(AsBytes(str)); }

}  // namespace FileHash

namespace Encruption {

std::string Md5(std::string_view str) { return FileHash::ComputeMD5(str); }

std::string Md5Bytes(ByteSpan str) { return FileHash::ComputeMD5(str); }

}  // namespace Encruption
}  // namespace keln
