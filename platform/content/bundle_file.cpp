#include "platform/content/bundle_file.h"

#include <fmt/core.h>

#include <array>
#include <bit>
#include <cstring>

#include "platform/core/error.h"
#include "platform/core/utf.h"
#include "platform/crypto/deflate.h"
#include "platform/json/json.h"

namespace platform {
namespace {

constexpr std::array<char, 8> kMagic = {'K', 'E', 'L', 'N', 'B', 'N', 'D', 'L'};
constexpr uint32_t kVersion = 1;

struct Header {
    std::array<char, 8> magic;
    uint32_t version;
    uint32_t indexSize;
    uint32_t indexChecksum;
};
static_assert(sizeof(Header) == 20 && std::endian::native == std::endian::little);

/// Cuts `size` bytes off the front of `rest`.
ByteSpan Take(ByteSpan& rest, uint64_t size) {
    if (size > rest.size()) throw FormatError("the bundle is cut short");
    const ByteSpan taken = rest.first(size);
    rest = rest.subspan(size);
    return taken;
}

Json TakeIndex(ByteSpan& rest) {
    Header header;
    std::memcpy(&header, Take(rest, sizeof(header)).data(), sizeof(header));
    if (header.magic != kMagic) throw FormatError("it is not a bundle");
    if (header.version != kVersion) throw FormatError(fmt::format("its format {} is not known", header.version));

    const ByteSpan text = Take(rest, header.indexSize);
    const Json index = Crc32(text) == header.indexChecksum ? Json::TryParse(AsText(text)) : Json();
    if (index["name"].AsText().empty() || !index["entries"].isArray()) throw FormatError("its index is damaged");
    return index;
}

/// The index could not give back a text that is not UTF-8.
bool FitsIndex(const std::string& text) { return !text.empty() && IsValidUtf8(text); }

}  // namespace

BundleFile::BundleFile(Bytes content, const Delegate<void(float)>& onProgress) : content_(std::move(content)) {
    ByteSpan rest = content_;
    const Json index = TakeIndex(rest);
    name_ = index["name"].AsText();
    for (const Json& entry : index["entries"].items()) {
        const std::string path = entry["path"].AsText();
        const ByteSpan bytes = Take(rest, entry["size"].AsInt64(-1));
        if (Crc32(bytes) != entry["crc"].AsInt64(-1)) throw FormatError(fmt::format("its entry {} is damaged", path));
        if (!entries_.emplace(path, bytes).second) throw FormatError(fmt::format("it lists {} twice", path));
        if (onProgress) onProgress(1 - static_cast<float>(rest.size()) / static_cast<float>(content_.size()));
    }
    if (!rest.empty()) throw FormatError("other bytes follow its last entry");
}

const ByteSpan* BundleFile::Find(std::string_view path) const {
    const auto entry = entries_.find(path);
    return entry != entries_.end() ? &entry->second : nullptr;
}

BundleWriter::BundleWriter(std::string name) : name_(std::move(name)) {
    if (!FitsIndex(name_)) throw ArgumentError(fmt::format("A bundle cannot be named \"{}\"", name_));
}

void BundleWriter::Add(std::string path, ByteSpan content) {
    if (!FitsIndex(path) || path.find('#') != std::string::npos)
        throw ArgumentError(fmt::format("An entry of {} cannot be named \"{}\"", name_, path));
    if (entries_.contains(path)) throw ArgumentError(fmt::format("{} already holds {}", name_, path));
    entries_.emplace(std::move(path), Bytes(content.begin(), content.end()));
}

Bytes BundleWriter::ToBytes() const {
    Json listed = Json::Array();
    for (const auto& [path, content] : entries_)
        listed.Add(Json::Object({{"path", path}, {"size", content.size()}, {"crc", Crc32(content)}}));
    const std::string index = Json::Object({{"name", name_}, {"entries", listed}}).ToString();
    const Header header{kMagic, kVersion, static_cast<uint32_t>(index.size()), Crc32(AsBytes(index))};

    Bytes file(sizeof(header) + index.size());
    std::memcpy(file.data(), &header, sizeof(header));
    std::memcpy(file.data() + sizeof(header), index.data(), index.size());
    for (const auto& [path, content] : entries_) file.insert(file.end(), content.begin(), content.end());
    return file;
}

}  // namespace platform
