#pragma once

#include <functional>
#include <memory>

#include "framework/assets/catalogue/asset_db.h"
#include "tools/pack/pack_plan.h"

namespace keln::pack {

/// What a file's record says of it where it is published.
struct FileStamp {
    int64_t version = 0;
    HashCode hash;
    int64_t size = 0;
};

/// The catalogue of a plan, with every file where `storage` says and stamped by `stamp`.
std::shared_ptr<AssetDB> BuildCatalogue(const PackPlan& plan, AssetStorge storage,
                                        const std::function<FileStamp(const PackedFile&)>& stamp);

/// The stamp of a file published at `version` with these bytes.
FileStamp StampOf(const PackedFile& file, int64_t version);

/// "bundle.ver" as the catalogue writer writes it.
Bytes CatalogueBytes(AssetDB& db);

}  // namespace keln::pack
