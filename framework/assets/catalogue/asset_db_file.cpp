#include "framework/assets/catalogue/asset_db_file.h"

#include <fmt/core.h>

#include <algorithm>

#include "framework/assets/startup/hotfix_dll.h"
#include "framework/foundation/bindings/cpp_file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/unsafe_byte_reader.h"
#include "platform/core/error.h"

namespace keln {
namespace {

bool Accepts(const AssetTypeFilter& types, AssetType kind) {
    return !types || std::find(types->begin(), types->end(), kind) != types->end();
}

/// Counts read from a file only pre-size, and never beyond what the bytes left could hold.
int32_t Bounded(int32_t count, int32_t bytesLeft, int32_t bytesEach) {
    return std::clamp(count, 0, bytesLeft / bytesEach);
}

/// Creates, reads and adds the record of one record block; a kind without a class is skipped.
void ReadRecord(AssetDB& db, AssetReadContext& context, IByteReader& block) {
    const auto kind = static_cast<AssetType>(block.ReadInt());
    context.ba = &block;
    const std::shared_ptr<Asset> asset = AssetFactory::Create(kind);
    if (!asset) return;
    asset->ReadBytes(context);
    db.Add(kind, asset);
}

/// Records read and not yet entered, so that their sheet can look their keys up together. The records of a group
/// are entered before the next record of another kind, and before the decoder gives up on a damaged body, so the
/// catalogue sees them in the order they were read.
class RecordGroup {
public:
    explicit RecordGroup(AssetDB& db) : db_(db) {}
    RecordGroup(const RecordGroup&) = delete;
    RecordGroup& operator=(const RecordGroup&) = delete;

    void Add(AssetType kind, std::shared_ptr<Asset> asset) {
        AssetSheet* sheet = sheet_ && sheet_->type() == kind ? sheet_ : db_.Sheet(kind);
        if (sheet != sheet_ || records_.size() == kSize) Flush();
        if (!sheet) {
            db_.Add(kind, asset);  // throws as it names no sheet
            return;
        }
        sheet_ = sheet;
        records_.push_back(std::move(asset));
    }

    void Flush() {
        if (sheet_ && !records_.empty()) sheet_->AddRange(records_);
        records_.clear();
    }

private:
    static constexpr size_t kSize = 64;

    AssetDB& db_;
    AssetSheet* sheet_ = nullptr;
    std::vector<std::shared_ptr<Asset>> records_;
};

/// Creates and reads the record of the next record block of a sheet through a reader bounded to that block, so that
/// a record kind that reads to the end of its block, as one plugged in by game code may, stops at its own end. The
/// fields that a record of this kind does not know, and a kind without a class, are passed over.
void ReadRecordBlock(AssetReadContext& context, IByteReader& sheet, RecordGroup& group) {
    const std::shared_ptr<IByteReader> block = sheet.ReadChild();
    const auto kind = static_cast<AssetType>(block->ReadInt());
    context.ba = block.get();
    std::shared_ptr<Asset> asset = AssetFactory::Create(kind);
    if (asset) {
        asset->ReadBytes(context);
        group.Add(kind, std::move(asset));
    }
    context.ba = nullptr;
}

}  // namespace

void AssetDBDecoderV3::Decode(IByteReader& source) {
    if (types) db->partRead = true;
    source.Reset();
    total = source.byteAvailable();
    const uint32_t magic = source.ReadUint();
    if (magic != AssetDB::MAGIC_CODE) throw Error(fmt::format("{} is bad", magic));
    const int32_t encode = source.ReadInt();
    if (encode != AssetDB::ENCODE_VERSION) throw Error(fmt::format("encode version : {} is bad version", encode));
    db->versionCode = source.ReadLong();

    AssetReadContext context;
    const auto stringBlock = source.ReadChild();
    strings = stringBlock->byteAvailable();
    const int32_t count = stringBlock->ReadInt();
    context.strings.reserve(static_cast<size_t>(Bounded(count, stringBlock->byteAvailable(), 4)));
    // The count only pre-sizes: every string of the block is read.
    while (stringBlock->byteAvailable() > 0) context.strings.push_back(stringBlock->ReadString());

    const auto dataBlock = source.ReadChild();
    datas = dataBlock->byteAvailable();
    context.datas = dataBlock.get();
    RecordGroup group(*db);
    try {
        while (dataBlock->byteAvailable() > 0) {
            const auto sheetBlock = dataBlock->ReadChild();
            const auto kind = static_cast<AssetType>(sheetBlock->ReadInt());
            if (!Accepts(types, kind)) continue;
            AssetSheet* sheet = db->Sheet(kind);
            if (!sheet) continue;
            // A record block takes at least its size and its kind.
            sheet->Reserve(Bounded(sheetBlock->ReadInt(), sheetBlock->byteAvailable(), 8));
            while (sheetBlock->byteAvailable() > 0) ReadRecordBlock(context, *sheetBlock, group);
            group.Flush();
        }
    } catch (...) {
        // What was read before the damage stays.
        group.Flush();
        throw;
    }
    db->bufferSize = {strings, datas, total};
}

bool AssetDBDecoderExpired::Decode(IByteReader& source) {
    try {
        if (types) db->partRead = true;
        source.Reset();
        total = source.byteAvailable();
        AssetReadContext context;
        const auto stringBlock = source.ReadChild();
        strings = stringBlock->byteAvailable();
        while (stringBlock->byteAvailable() > 0) context.strings.push_back(stringBlock->ReadString());

        const auto dataBlock = source.ReadChild();
        datas = dataBlock->byteAvailable();
        context.datas = dataBlock.get();
        dataBlock->ReadChars(static_cast<int32_t>(AssetDB::MAGIC_HEAD.size()));
        const int32_t encode = dataBlock->ReadInt();
        if (encode >= AssetDB::ENCODE_VERSION) throw Error(fmt::format("{} is bad", encode));
        db->versionCode = dataBlock->ReadLong();
        while (dataBlock->byteAvailable() > 0) {
            const auto record = dataBlock->ReadChild();
            const auto kind = static_cast<AssetType>(record->ReadInt());
            if (!Accepts(types, kind)) continue;
            record->Reset();
            ReadRecord(*db, context, *record);
        }
        db->bufferSize = {strings, datas, total};
        return true;
    } catch (const std::exception& e) {
        // The older layout never throws, but a body that fails it must not pass as a good, empty catalogue.
        GlobalLogger::Error(e);
        return false;
    }
}

bool AssetDBDecoder::Decode(ByteSpan buffer, bool deflated) {
    ByteReader reader(deflated ? Bytes(buffer.begin(), buffer.end()) : ByteArrayTools::UnZip(buffer));
    return Decode(reader);
}

bool AssetDBDecoder::Decode(IByteReader& stream) {
    if (stream.ReadUint() == AssetDB::MAGIC_CODE) {
        const int32_t encode = stream.ReadInt();
        if (encode != AssetDB::ENCODE_VERSION) throw Error(fmt::format("Encode Version :{} is not supported", encode));
        AssetDBDecoderV3{db, types}.Decode(stream);
        return true;
    }
    return AssetDBDecoderExpired{db, types}.Decode(stream);
}

void AssetDBWriter::Write() {
    if (db->partRead) throw InvalidOperationError("can not save a part read db");
    ValuePool<std::string> pool;
    ByteWriter body, datas, strings;
    if (db->bufferSize.total >= 1) {
        body.Reserve(db->bufferSize.total);
        datas.Reserve(db->bufferSize.datas);
        strings.Reserve(db->bufferSize.strings);
    }
    body.WriteUint(AssetDB::MAGIC_CODE);
    body.WriteInt(AssetDB::ENCODE_VERSION);
    body.WriteLong(db->versionCode);

    AssetWriteContext context{&pool, nullptr};
    for (const auto& sheet : db->sheets()) {
        ByteWriter sheetWriter;
        sheetWriter.WriteInt(static_cast<int32_t>(sheet->type()));
        sheetWriter.WriteInt(sheet->size());
        context.sheet = &sheetWriter;
        for (const auto& record : sheet->Snapshot()) record->WriteBytes(context);
        datas.WriteChild(sheetWriter);
    }
    // After the data block, which fills the pool.
    strings.WriteInt(pool.Count());
    for (int32_t i = 0; i < pool.Count(); ++i) strings.WriteString(pool[i]);

    body.WriteChild(strings);
    body.WriteChild(datas);
    body.Compress();
    const Bytes file = body.ToBuffer();
    FileTools::WriteFile(path, file);
}

namespace AssetDBReader {
namespace {

bool Read(bool packed, const AssetTypeFilter& sheets, std::shared_ptr<AssetDB>& db) {
    db = nullptr;
    CppBufferGuard guard;
    const int32_t status =
        packed ? CppFileTools::ReadAsset(FileTools::streamAssetAssetsPath(), NAME, CppFileReadMode::Decompress,
                                         guard.result)
               : CppFileTools::ReadFile(HotfixDll::currentBundleFile(), CppFileReadMode::Decompress, guard.result);
    if (status != 0 || !guard.result.ptr) return false;
    auto made = std::make_shared<AssetDB>();
    db = made;
    UnsafeByteReader reader(guard.result);
    if (!AssetDBDecoder(*made, sheets).Decode(reader)) {
        db = nullptr;
        return false;
    }
    VersionData version;
    if (packed ? version.ReadStream() : version.ReadCurrent()) made->version = version;
    made->storage = packed ? StoragePath::Stream : StoragePath::Persist;
    return true;
}

}  // namespace

bool ReadStream(const AssetTypeFilter& sheets, std::shared_ptr<AssetDB>& db) { return Read(true, sheets, db); }
bool ReadStream(std::shared_ptr<AssetDB>& db) { return Read(true, std::nullopt, db); }
bool ReadCurrent(const AssetTypeFilter& sheets, std::shared_ptr<AssetDB>& db) { return Read(false, sheets, db); }
bool ReadCurrent(std::shared_ptr<AssetDB>& db) { return Read(false, std::nullopt, db); }

}  // namespace AssetDBReader
}  // namespace keln
