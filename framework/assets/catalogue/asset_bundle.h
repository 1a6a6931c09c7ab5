#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/assets/catalogue/file_record.h"

namespace platform {
class Bundle;
}

namespace keln {

/// An asset bundle file: where it lies, its hash and version, the bundles it needs, and whether it is open. Main
/// thread.
class Asset_Bundle final : public Asset, public FileRecord {
public:
    enum class Status : int32_t { Nothing = 0, Loading = 1, Error = 2, Loaded = 3 };

    /// Set to the catalogue's version when the record is read; scripts may change it.
    int64_t installVersion = 0;
    std::vector<std::string> dependencies;
    Status _status = Status::Nothing;
    int32_t _refcount = 0;
    bool keepForever = false;
    /// Whether the engine bundle is open. Opening bundles is the loader's.
    bool bundleOpen = false;
    /// The open engine bundle, or none.
    Ref<Bundle> nativeBundle;

    AssetType type() const override { return AssetType::Bundle; }
    std::string id() const override { return file; }
    std::string filePath() const override { return file; }
    bool available() const override { return bundleOpen; }
    void Destory() override;
    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;

    /// The packed root for `Stream`, the cache root otherwise, "/" and the path.
    std::string fileURL() const;
};

}  // namespace keln
