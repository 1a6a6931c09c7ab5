#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

namespace keln {

/// A resource version and an SDK version, each one word of major (top 16 bits), minor (next 16) and point (low 32),
/// all signed. The comparison operators look at the resource word alone; `Equals` looks at both. Its file form,
/// "version.ver", is the two words little-endian, 16 bytes. A plain value.
struct VersionData {
    static constexpr std::string_view FILE = "version.ver";

    int64_t version = 0;
    int64_t sdkVer = 0;

    int16_t major() const { return static_cast<int16_t>(static_cast<uint64_t>(version) >> 48); }
    int16_t minor() const { return static_cast<int16_t>(static_cast<uint64_t>(version) >> 32); }
    int32_t point() const { return static_cast<int32_t>(static_cast<uint32_t>(version)); }
    int16_t sdkMajor() const { return static_cast<int16_t>(static_cast<uint64_t>(sdkVer) >> 48); }
    int16_t sdkMinor() const { return static_cast<int16_t>(static_cast<uint64_t>(sdkVer) >> 32); }
    int32_t sdkPoint() const { return static_cast<int32_t>(static_cast<uint32_t>(sdkVer)); }
    /// Major and minor of the SDK word as one signed number.
    int32_t minimumSdk() const { return static_cast<int32_t>(static_cast<uint64_t>(sdkVer) >> 32); }

    /// "1.2.3": major and minor unsigned.
    std::string ToString() const;
    std::string sdkName() const;
    /// "1_2_3": major and minor signed, so that 32768 prints as -32768. Names a version's folder on the site.
    std::string directory() const;

    bool Equals(const VersionData& other) const { return version == other.version && sdkVer == other.sdkVer; }
    int32_t GetHashCode() const;

    /// Both words from the first 16 bytes; throws the byte reader's out-of-range error for fewer.
    void Read(ByteSpan buf);
    std::array<uint8_t, 16> ToBuffer() const;
    static VersionData Parse(int64_t val) { return {val, val}; }

    /// Whole or not at all, creating the folder. `Write()` writes the cache "version.ver".
    void Write(const std::string& file) const;
    void Write() const;
    /// False, with the value unchanged, when the file is missing.
    bool Read(const std::string& file);
    bool ReadCurrent();
    /// The packed "version.ver"; false when it cannot be read, which the package reader logs.
    bool ReadStream();

    friend bool operator==(const VersionData& a, const VersionData& b) { return a.version == b.version; }
    friend auto operator<=>(const VersionData& a, const VersionData& b) { return a.version <=> b.version; }
};

struct VesionCache {
    VersionData ver;
};

enum class VersionHigher : int32_t { kStream = 1, kRemote = 2, kHotfix = 4, kApp = 8 };
enum class DirtyAsset : int32_t { kLua = 1, kShader = 2, kLang = 4, kHotfix = 8 };

/// Published version state for scripts; nothing here writes it. Main thread.
namespace VersionGroup {
/// Throws `OutOfRangeError` outside 0 to 2.
VersionData GetVersion(int32_t location);
int32_t GetHighElement();
int32_t GetDirtyElement();
int32_t miniumnSdk();
}  // namespace VersionGroup

}  // namespace keln
