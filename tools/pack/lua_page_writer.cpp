/*
 * Packs Lua sources into a run of compressed pages with an index keyed by hash, and reads such a
 * pair back for comparison. WriteLuaPages builds each payload, scrambles it and zips it;
 * ReadLuaPages undoes these steps in reverse, so the two must change together. ContentOf computes
 * the expected result straight from the modules, without packing anything.
 */
#include "tools/pack/lua_page_writer.h"

#include <fmt/format.h>

#include <limits>

#include "framework/foundation/math/guid.h"
#include "framework/foundation/resources/resource_cipher.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/byte_reader.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "native/files/scrambler.h"
#include "platform/crypto/deflate.h"
#include "tools/pack/content_manifest.h"

namespace keln::pack {
namespace {

struct Page {
    std::string_view key;
    int32_t offset = 0;
    int32_t size = 0;
    int32_t fullsize = 0;
};

// Deflate comes before sealing, because sealed bytes hardly compress.
Bytes PayloadOf(std::string_view source, bool protect) {
    if (!protect) return Bytes(source.begin(), source.end());
    return ResourceCipher::Protect(platform::Deflate(platform::AsBytes(source)));
}

int32_t CheckedSize(size_t size, std::string_view what) {
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw PackError(fmt::format("{} would pass 2 GiB", what));
    }
    return static_cast<int32_t>(size);
}

}  // namespace

LuaPages WriteLuaPages(const LuaModules& modules, const std::string& packFile, int32_t mask, bool protect) {
    std::map<int32_t, Page> pages;
    // The index finds pages by hash alone, so two keys with one hash cannot both be entered. An
    // alias spelt like a module's key is refused for the same reason.
    const auto enter = [&](std::string_view key, const Page& page) {
        const int32_t hash = GUID::GetHashCode(key);
        if (const auto taken = pages.find(hash); taken != pages.end()) {
            throw PackError(
                fmt::format("the Lua modules {} and {} have the same key hash; rename one", taken->second.key, key));
        }
        pages[hash] = {key, page.offset, page.size, page.fullsize};
    };
    LuaPages written;
    std::map<std::string_view, Page> stored;
    for (const auto& [key, source] : modules.sources) {
        Bytes payload = PayloadOf(source, protect);
        // Measured before scrambling and zipping; with protect this is the length of the sealed
        // data, not of the source.
        const int32_t fullsize = CheckedSize(payload.size(), key);
        tarnvek::GameCpp::Xor(payload, mask);
        const Bytes zipped = ByteArrayTools::Zip(payload);
        const int32_t offset = CheckedSize(written.pack.size(), packFile);
        written.pack.insert(written.pack.end(), zipped.begin(), zipped.end());
        // Holds the whole pack within int32_t, which also keeps the cast of the zipped size below
        // exact. Pages of 120 and 80 bytes get offsets 0 and 120.
        CheckedSize(written.pack.size(), packFile);
        const Page page{key, offset, static_cast<int32_t>(zipped.size()), fullsize};
        enter(key, page);
        stored[key] = page;
    }
    // An alias adds an index entry but no bytes to the pack. Its target must be a key of sources,
    // or at() throws std::out_of_range.
    for (const auto& [alias, key] : modules.aliases) enter(alias, stored.at(key));

    ByteWriter body;
    body.WriteString(packFile);
    // Entries go out in hash order, not pack order. No count is written: the reader continues
    // until the block is used up, so nothing may follow the pages.
    for (const auto& [hash, page] : pages) {
        body.WriteInt(hash);
        body.WriteInt(page.offset);
        body.WriteInt(page.size);
        body.WriteInt(page.fullsize);
    }
    ByteWriter index;
    index.WriteInt(mask);
    index.WriteChild(body);
    written.index = index.Compress().ToBuffer();
    return written;
}

LuaPagesContent ReadLuaPages(ByteSpan index, ByteSpan pack) {
    ByteReader reader(ByteArrayTools::UnZip(index));
    LuaPagesContent content;
    content.mask = reader.ReadInt();
    const auto body = reader.ReadChild();
    content.packFile = body->ReadString();
    while (body->byteAvailable() > 0) {
        const int32_t key = body->ReadInt();
        const int32_t offset = body->ReadInt();
        const int32_t size = body->ReadInt();
        // The unpacked size is not needed here, but must be read to reach the next entry.
        body->ReadInt();
        // Negative values are ruled out before the casts, and the sum of two int32_t values fits
        // in size_t. In a pack of 200 bytes, offset 150 with size 60 would end at 210 and is
        // refused.
        if (offset < 0 || size < 0 || static_cast<size_t>(offset) + static_cast<size_t>(size) > pack.size()) {
            throw PackError(fmt::format("a page lies outside its pack: offset {}, size {}", offset, size));
        }
        Bytes payload = ByteArrayTools::UnZip(pack.subspan(static_cast<size_t>(offset), static_cast<size_t>(size)));
        tarnvek::GameCpp::Xor(payload, content.mask);
        // The index holds no protection flag, so the payload itself is asked, once unscrambling
        // has restored it.
        if (ResourceCipher::IsProtected(payload)) {
            const Bytes sealed = ResourceCipher::Unprotect(payload);
            payload = platform::Inflate(sealed, ResourceCipher::kInflatedLimit);
        }
        content.sources[key] = std::string(platform::AsText(payload));
    }
    return content;
}

LuaPagesContent ContentOf(const LuaModules& modules, const std::string& packFile, int32_t mask) {
    LuaPagesContent content{packFile, mask, {}};
    // A shared hash overwrites here instead of throwing, so the result matches only for modules
    // that WriteLuaPages accepts.
    for (const auto& [key, source] : modules.sources) content.sources[GUID::GetHashCode(key)] = source;
    for (const auto& [alias, key] : modules.aliases)
        content.sources[GUID::GetHashCode(alias)] = modules.sources.at(key);
    return content;
}

}  // namespace keln::pack
