#include "framework/assets/catalogue/version_data.h"

#include <fmt/core.h>

#include <cstring>

#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "platform/core/error.h"

namespace keln {

std::string VersionData::ToString() const {
    return fmt::format("{}.{}.{}", static_cast<uint16_t>(major()), static_cast<uint16_t>(minor()), point());
}

std::string VersionData::sdkName() const {
    return fmt::format("{}.{}.{}", static_cast<uint16_t>(sdkMajor()), static_cast<uint16_t>(sdkMinor()), sdkPoint());
}

std::string VersionData::directory() const { return fmt::format("{}_{}_{}", major(), minor(), point()); }

int32_t VersionData::GetHashCode() const {
    return (point() >> 2) ^ static_cast<int32_t>(major()) ^ static_cast<int32_t>(static_cast<uint32_t>(minor()) << 2);
}

void VersionData::Read(ByteSpan buf) {
    // Through the byte reader, so that a short buffer fails as every short record does.
    ByteReader reader(Bytes(buf.begin(), buf.end()));
    const int64_t first = reader.ReadLong();
    const int64_t second = reader.ReadLong();
    version = first;
    sdkVer = second;
}

std::array<uint8_t, 16> VersionData::ToBuffer() const {
    std::array<uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), &version, 8);
    std::memcpy(bytes.data() + 8, &sdkVer, 8);
    return bytes;
}

void VersionData::Write(const std::string& file) const {
    const auto bytes = ToBuffer();
    FileTools::WriteFile(file, ByteSpan(bytes.data(), bytes.size()));
}

void VersionData::Write() const { Write(HotfixDll::currentVersionFile()); }

bool VersionData::Read(const std::string& file) {
    Bytes bytes;
    if (!FileTools::ReadFile(file, bytes)) return false;
    Read(bytes);
    return true;
}

bool VersionData::ReadCurrent() { return Read(HotfixDll::currentVersionFile()); }

bool VersionData::ReadStream() {
    std::optional<Bytes> bytes;
    if (!CppFileTools::ReadAsset(FileTools::streamAssetAssetsPath(), FILE, bytes) || !bytes) return false;
    Read(*bytes);
    return true;
}

namespace VersionGroup {
namespace {
struct State {
    std::array<VesionCache, 3> caches{};
    int32_t higher = 0;
    int32_t dirty = 0;
    int32_t miniumnSdk = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

VersionData GetVersion(int32_t location) {
    if (location < 0 || location >= 3) {
        throw OutOfRangeError(fmt::format("Index was outside the bounds of the array: {}", location));
    }
    return state().caches[static_cast<size_t>(location)].ver;
}
int32_t GetHighElement() { return state().higher; }
int32_t GetDirtyElement() { return state().dirty; }
int32_t miniumnSdk() { return state().miniumnSdk; }
}  // namespace VersionGroup

}  // namespace keln
