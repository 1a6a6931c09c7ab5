#pragma once

#include "framework/assets/catalogue/asset.h"

namespace keln {

/// The common part of the records whose content is a file of its own: version, content hash, size and storage place,
/// read and written in that order before the path. Kinds mix it into their record class.
class FileRecord : public IFileAsset {
public:
    int64_t _version = 0;
    HashCode _hashCode;
    int64_t _fileSize = 0;
    AssetStorge _storge = AssetStorge::Remote;

    HashCode hashCode() const override { return _hashCode; }
    void setHashCode(HashCode value) override { _hashCode = value; }
    int64_t version() const override { return _version; }
    void setVersion(int64_t value) override { _version = value; }
    int64_t fileSize() const override { return _fileSize; }
    void setFileSize(int64_t value) override { _fileSize = value; }
    AssetStorge storge() const override { return _storge; }
    void setStorge(AssetStorge value) override { _storge = value; }

protected:
    /// version, hash, size, storage, then the path as a string-table reference.
    void ReadFileFields(AssetReadContext& context, std::string& file);
    void WriteFileFields(const AssetWriteContext& context, ByteWriter& to, const std::string& file) const;
};

}  // namespace keln
