#include "framework/foundation/resources/protected_bundle_io.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/foundation/bindings/cpp_buffer_guard.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "platform/android/android.h"
#include "platform/content/packed_file.h"
#include "platform/core/file.h"
#include "platform/core/file_descriptor.h"
#include "platform/core/scope_exit.h"
#include "platform/crypto/secret.h"
#include "platform/device/device.h"

namespace keln::ProtectedBundleIO {
namespace {

constexpr std::string_view kPackedAssets = "!/assets/";
constexpr std::string_view kIntoArchive = "!/";
constexpr int64_t kLargestFile = (int64_t{1} << 31) - 1;

std::optional<Bytes> AskHost(std::string_view entry) {
    AndroidValue answer = AndroidClass("com.wexo.zu.ResourceReader").Call("readProtectedAsset", {std::string(entry)});
    if (Bytes* bytes = std::get_if<Bytes>(&answer)) return std::move(*bytes);
    return std::nullopt;
}

/// Reads until `into` is full or the file ends, and answers how much it read.
size_t ReadUpTo(const FileDescriptor& file, std::span<uint8_t> into, const std::string& path) {
    size_t done = 0;
    while (done < into.size()) {
        const ssize_t read = ::read(file.get(), into.data() + done, into.size() - done);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) ThrowIoError("read", path, errno);
        if (read == 0) break;
        done += static_cast<size_t>(read);
    }
    return done;
}

std::optional<Bytes> ReadFromFile(const std::string& path) {
    if (HasNul(path) || !FileExists(path)) return std::nullopt;
    const FileDescriptor file = FileDescriptor::Open(path, O_RDONLY);
    struct stat facts {};
    if (!file || ::fstat(file.get(), &facts) != 0) ThrowIoError("open", path, errno);

    std::array<uint8_t, ResourceCipher::Magic.size()> start{};
    if (ReadUpTo(file, start, path) < start.size() || !ResourceCipher::IsProtected(start)) return std::nullopt;

    if (::lseek(file.get(), 0, SEEK_SET) != 0) ThrowIoError("read", path, errno);
    if (facts.st_size > kLargestFile) throw IoError("Protected resource is too large");
    Bytes whole(static_cast<size_t>(facts.st_size));
    if (ReadUpTo(file, whole, path) < whole.size()) {
        throw IoError(fmt::format("The protected resource {} ended before its {} bytes", path, whole.size()));
    }
    return whole;
}

/// An entry of the application's package, which only the archive reader knows; its first bytes tell a container
/// without inflating the rest.
std::optional<Bytes> ReadFromPackage(const std::string& path) {
    if (!PackedFileExists(path)) return std::nullopt;
    CppBufferGuard start;
    const PageInfo magic{.offset = 0, .size = ResourceCipher::Magic.size(), .mode = {}, .mask = 0};
    if (::cpp_read_file_block(path.c_str(), magic, &start.result) != CppStatus::kOk ||
        !ResourceCipher::IsProtected(start.bytes())) {
        return std::nullopt;
    }
    Bytes whole = ReadPackedFile(path);
    if (std::ssize(whole) > kLargestFile) throw IoError("Protected resource is too large");
    return whole;
}

template <class Open>
auto OpenDecrypted(const Bytes& container, Open open) {
    Bytes plain = ResourceCipher::Unprotect(container);
    const ScopeExit wipe([&] { Wipe(plain); });
    return open(ByteSpan(plain));
}

}  // namespace

std::optional<Bytes> ReadProtected(const std::string& path) {
    const size_t assets = path.find(kPackedAssets);
    if (assets != std::string::npos && Device::platformKind() == PlatformKind::Android) {
        return AskHost(std::string_view(path).substr(assets + kPackedAssets.size()));
    }
    if (path.find(kIntoArchive) != std::string::npos) return ReadFromPackage(path);
    return ReadFromFile(path);
}

Ref<Bundle> LoadFromFile(const std::string& path) {
    const std::optional<Bytes> container = ReadProtected(path);
    if (!container) return Bundle::OpenFile(path);
    return OpenDecrypted(*container, &Bundle::OpenMemory);
}

std::shared_ptr<BundleRequest> LoadFromFileAsync(const std::string& path) {
    const std::optional<Bytes> container = ReadProtected(path);
    if (!container) return Bundle::OpenFileAsync(path);
    return OpenDecrypted(*container, &Bundle::OpenMemoryAsync);
}

}  // namespace keln::ProtectedBundleIO
