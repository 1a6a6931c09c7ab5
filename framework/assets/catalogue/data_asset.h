#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/assets/catalogue/file_record.h"
#include "platform/core/bytes.h"
#include "platform/core/routine.h"

namespace keln {

/// A record whose content is a plain data file: the common record, the flags of a read and one synchronous read
/// from the package or the cache. Kinds add a parser and, where needed, extra record fields. Main thread.
class DataAsset : public Asset, public FileRecord {
public:
    bool isDone = false;
    bool error = false;

    std::string id() const override { return file; }
    std::string filePath() const override { return file; }
    bool available() const override { return isDone && !error; }
    AssetReadMode readMode() const { return AssetReadMode::AssetBundle; }

    /// The root of the file's storage place.
    std::string Location() const { return GetRootDirectory(_storge); }
    /// Reads, inflates and parses the file; `isDone` is set whatever came of it. Throws "Remote is not support" for a
    /// file that is only on the resource site, and `ArgumentError` for a path that leads out of its root.
    void Read();
    void Destory() override;
    /// Fetches the file through the catalogue's download queue, in cache mode, and parses it. A failed download sets
    /// `error` and never `isDone`. The caller keeps the record while the routine runs.
    virtual Routine Load() = 0;

    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;

protected:
    virtual void ParseBytes(Bytes bytes) = 0;
    virtual void ReadExtra(AssetReadContext&) {}
    virtual void OnRead() {}
    virtual void OnDestroy() = 0;
    virtual void WriteExtra(ByteWriter&, ValuePool<std::string>&) {}
};

/// A data record that holds many named objects of one kind.
template <class T>
class IMulitDataAsset {
public:
    virtual ~IMulitDataAsset() = default;
    /// The object stored under that name, or null.
    virtual std::shared_ptr<T> GetData(std::string_view file) = 0;
};

}  // namespace keln
