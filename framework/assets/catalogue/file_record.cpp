/*
 * Reads and writes the shared head of a file record in one fixed order; the two functions mirror
 * each other, so a field added or moved in one must change alike in the other.
 */
#include "framework/assets/catalogue/file_record.h"

namespace keln {

void FileRecord::ReadFileFields(AssetReadContext& context, std::string& file) {
    IByteReader& ba = *context.ba;
    _version = ba.ReadLong();
    _hashCode = ba.ReadHash();
    _fileSize = ba.ReadLong();
    _storge = static_cast<AssetStorge>(ba.ReadInt());
    file = context.ReadString();
}

void FileRecord::WriteFileFields(const AssetWriteContext& context, ByteWriter& to, const std::string& file) const {
    to.WriteLong(_version);
    to.WriteHash(_hashCode);
    to.WriteLong(_fileSize);
    to.WriteInt(static_cast<int32_t>(_storge));
    context.WriteString(to, file);
}

}  // namespace keln
