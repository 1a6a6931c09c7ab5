#include <fmt/core.h>

#include <array>

#include "platform/core/atomic_file.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/secret.h"
#include "platform/device/device.h"

namespace platform::Device {
namespace {

constexpr size_t kIdBytes = 16;

// Servers see the id, so it is not derived from anything that names the machine.
std::string DrawId() {
    std::array<uint8_t, kIdBytes> bytes;
    FillSecureRandom(bytes);
    return ToHex(bytes);
}

bool IsId(std::string_view text) {
    return text.size() == 2 * kIdBytes && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

/// A file that cannot be read is not replaced: the id in it may be readable again in the next run.
std::string LoadOrDrawId(const std::string& path, std::string& warning) {
    const std::string fresh = DrawId();
    try {
        const std::optional<Bytes> stored = ReadFileIfExists(path);
        if (stored && IsId(AsText(*stored))) return std::string(AsText(*stored));
        WriteFileAtomically(path, fresh, FileAccess::OwnerOnly);
        if (stored) warning = fmt::format("The device id in {} was damaged and has been replaced.", path);
    } catch (const IoError& error) {
        warning = fmt::format("The device id holds for this run only. {}", error.what());
    }
    return fresh;
}

}  // namespace

const std::string& uniqueId() {
    // Logged only once the id stands, because a listener may ask for it.
    std::string warning;
    static const std::string id = LoadOrDrawId(persistentPath() + "/device_id", warning);
    if (!warning.empty()) Log::Warning(warning);
    return id;
}

}  // namespace platform::Device
