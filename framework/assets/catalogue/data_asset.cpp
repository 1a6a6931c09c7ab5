/*
 * Reads data files synchronously and converts catalogue records to and from their stored form.
 * `Read` picks the place by the record's storage and hands the inflated bytes to the kind's
 * `ParseBytes`. Records of data files hold the common fields first and the kind's extras after
 * them, while videos and icons lay out their own. Every reader must take its fields in the order
 * and width in which its writer puts them.
 */
#include "framework/assets/catalogue/data_asset.h"

#include <fmt/core.h>

#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/core/safe_path.h"
#include "platform/core/text.h"

namespace keln {

void DataAsset::Read() {
    const std::string root = GetRootDirectory(_storge);
    std::optional<Bytes> bytes;
    switch (_storge) {
        case AssetStorge::Persist: {
            // The path comes from a catalogue: it is joined so that it cannot leave the cache.
            const std::string base = root.ends_with('/') ? root.substr(0, root.size() - 1) : root;
            // The cached name carries the hash, so two versions of one file do not share a name:
            // `a/b.bytes` with the hash `12ab` is read from `a/b.bytes.12ab`.
            const std::string path = SafeJoin(base, file + "." + _hashCode.ToString());
            CppFileTools::read_file(path, CppFileReadMode::Decompress, bytes);
            break;
        }
        case AssetStorge::Stream:
            // Root and path go to the package reader separately, with no join to refuse a bad
            // path, so the path is checked here first.
            if (!IsSafeRelativePath(file)) throw ArgumentError(fmt::format("{} leads out of its root", file));
            CppFileTools::ReadAsset(root, file, CppFileReadMode::Decompress, bytes);
            break;
        default:
            throw InvalidOperationError(fmt::format("{} is not support", AssetStorgeName(_storge)));
    }
    if (bytes) {
        // A damaged file is the record's error, as a missing one is: the callers expect no exception here.
        try {
            ParseBytes(std::move(*bytes));
        } catch (const Error& failure) {
            GlobalLogger::Error(fmt::format("{} is damaged: {}", file, failure.what()));
            error = true;
        }
    } else {
        GlobalLogger::Error(fmt::format("read error:{}; {}; {}", AssetStorgeName(_storge), root, file));
        error = true;
    }
    // Set after a failed read too, which is why `available` also looks at `error`. An exception
    // from the switch above skips this line.
    isDone = true;
}

void DataAsset::Destory() {
    isDone = false;
    error = false;
    OnDestroy();
}

// `OnRead` comes last because kinds derive values from the fields just read, as `Asset_Tree` does
// from `file`.
void DataAsset::ReadBytes(AssetReadContext& context) {
    ReadFileFields(context, file);
    ReadExtra(context);
    OnRead();
}

void DataAsset::WriteBytes(AssetWriteContext& context) {
    // An empty hash is only logged; the record is still written.
    if (_hashCode.Empty()) GlobalLogger::Error(fmt::format("{} hash code is null", file));
    ByteWriter record = BeginRecord();
    WriteFileFields(context, record, file);
    WriteExtra(record, *context.stringPool);
    AppendRecord(context, record);
}

// The whole path is searched, folders included: `tree/Npc_Packed.bytes` counts as packed.
void Asset_Tree::OnRead() { isPackedFile = ToLower(file).find("packed") != std::string::npos; }

// `WriteExtra` writes the type as a 32-bit integer. Changing the width on one side alone would
// shift whatever is read after it.
void Asset_Buffer::ReadExtra(AssetReadContext& context) { bufferType = static_cast<BufferType>(context.ba->ReadInt()); }

void Asset_Buffer::WriteExtra(ByteWriter& writer, ValuePool<std::string>&) {
    writer.WriteInt(static_cast<int32_t>(bufferType));
}

void Asset_Video::ReadBytes(AssetReadContext& context) { ReadFileFields(context, file); }

void Asset_Video::WriteBytes(AssetWriteContext& context) {
    ByteWriter record = BeginRecord();
    WriteFileFields(context, record, file);
    AppendRecord(context, record);
}

// An icon is not a `FileRecord`, so it has no common file fields and reads its own five values, in
// the order of `WriteBytes`.
void Asset_Icon::ReadBytes(AssetReadContext& context) {
    key = context.ReadString();
    file = context.ReadString();
    iconType = static_cast<IconType>(context.ba->ReadByte());
    width = context.ba->ReadFloat();
    height = context.ba->ReadFloat();
}

void Asset_Icon::WriteBytes(AssetWriteContext& context) {
    ByteWriter record = BeginRecord();
    context.WriteString(record, key);
    context.WriteString(record, file);
    record.WriteByte(static_cast<uint8_t>(iconType));
    record.WriteFloat(width);
    record.WriteFloat(height);
    AppendRecord(context, record);
}

}  // namespace keln
