#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/serialize/byte_reader.h"

// "bundle.ver": one zlib stream of the catalogue body. The current layout is the magic 0xAB4FF4BA, the encode
// version 3, the int64 version code, a child block of strings (an int32 count, then the strings) and a child block of
// sheets; each sheet is a child block of its int32 kind, its int32 record count and one child block per record
// (int32 kind, then the kind's fields, strings as indexes into the string block). The older layout, still read, has
// no magic: a block of strings without a count, then a block of "ver", the encode version (at most 2), the version
// code and the record blocks with no sheet level.

namespace keln {

using AssetTypeFilter = std::optional<std::vector<AssetType>>;

/// The current layout. Throws on a body that is cut short or malformed; the records read so far stay.
struct AssetDBDecoderV3 {
    AssetDB* db;
    AssetTypeFilter types;
    int32_t strings = 0, datas = 0, total = 0;

    void Decode(IByteReader& source);
};

/// The older layout. Logs every failure and answers false; the records read so far stay.
struct AssetDBDecoderExpired {
    AssetDB* db;
    AssetTypeFilter types;
    int32_t strings = 0, datas = 0, total = 0;

    bool Decode(IByteReader& source);
};

/// Picks the layout by the magic.
struct AssetDBDecoder {
    AssetDB* db;
    AssetTypeFilter types;

    explicit AssetDBDecoder(AssetDB& mgt, AssetTypeFilter filter = std::nullopt) : db(&mgt), types(std::move(filter)) {}

    /// Inflates the buffer first unless `deflated`. False when an older-layout body failed, which is logged.
    bool Decode(ByteSpan buffer, bool deflated = false);
    bool Decode(IByteReader& stream);
};

/// Writes a catalogue to a file, whole or not at all.
struct AssetDBWriter {
    std::string path;
    AssetDB* db;

    void Write();
};

namespace AssetDBReader {
inline constexpr std::string_view NAME = "bundle.ver";

/// The catalogue packed with the application, and the one in the download cache. False, with `db` null, when the
/// file is missing, does not inflate, or is an older-layout body that failed; a malformed current-layout body throws.
bool ReadStream(const AssetTypeFilter& sheets, std::shared_ptr<AssetDB>& db);
bool ReadStream(std::shared_ptr<AssetDB>& db);
bool ReadCurrent(const AssetTypeFilter& sheets, std::shared_ptr<AssetDB>& db);
bool ReadCurrent(std::shared_ptr<AssetDB>& db);
}  // namespace AssetDBReader

}  // namespace keln
