#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Builds application packages and zlib streams as byte strings, without any of our own code.
namespace support {

inline constexpr uint16_t kZipStored = 0;
inline constexpr uint16_t kZipDeflated = 8;

struct ZipEntry {
    std::string name;
    std::string content;
    /// Under any method but `kZipDeflated` the content is written as it is.
    uint16_t method = kZipStored;
    /// Bytes in the extra field of the local header only, as packaging tools add them for alignment.
    uint16_t localPadding = 0;
    /// For damaged packages: what the headers claim in place of the true sizes.
    std::optional<uint32_t> claimedSize = {};
    std::optional<uint32_t> claimedPackedSize = {};
};

std::string ZipPackage(const std::vector<ZipEntry>& entries, std::string_view comment = {});

std::string ZlibStream(std::string_view content);

}  // namespace support
