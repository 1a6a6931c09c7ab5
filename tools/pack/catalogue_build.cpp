/*
 * Turns a pack plan into the asset catalogue that the client reads, and that catalogue into bytes.
 * BuildCatalogue makes one record for each file, bundled object and icon of the plan, and takes
 * version, hash and size of a file from the caller's stamp function. StampOf computes such a stamp
 * from the file's bytes, and CatalogueBytes serialises the finished catalogue.
 */
#include "tools/pack/catalogue_build.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/file_record.h"
#include "platform/core/file.h"
#include "platform/core/scope_exit.h"
#include "platform/crypto/digest.h"

namespace keln::pack {

std::shared_ptr<AssetDB> BuildCatalogue(const PackPlan& plan, AssetStorge storage,
                                        const std::function<FileStamp(const PackedFile&)>& stamp) {
    auto db = std::make_shared<AssetDB>();
    db->versionCode = plan.version.version;
    db->version = plan.version;
    for (const PackedFile& file : plan.files) {
        const std::shared_ptr<Asset> record = AssetFactory::Create(file.kind);
        // The factory chooses the record's class by kind. A kind whose record is no FileRecord has
        // nowhere to keep a hash or a size, so the build stops here.
        auto* fields = dynamic_cast<FileRecord*>(record.get());
        if (!fields) throw PackError(fmt::format("{}: the catalogue has no file record of that kind", file.file));
        record->file = file.file;
        const FileStamp stamped = stamp(file);
        fields->_version = stamped.version;
        fields->_hashCode = stamped.hash;
        fields->_fileSize = stamped.size;
        fields->_storge = storage;
        // Only bundle records have dependencies; for other kinds the cast gives null and the list
        // is passed over.
        if (auto* bundle = dynamic_cast<Asset_Bundle*>(record.get())) bundle->dependencies = file.dependencies;
        db->Add(file.kind, record);
    }
    for (const BundledObject& object : plan.objects) {
        const std::shared_ptr<Asset> record = AssetFactory::Create(object.kind);
        auto* address = dynamic_cast<AddressAsset*>(record.get());
        if (!address) throw PackError(fmt::format("{}: the catalogue has no bundle record of that kind", object.file));
        address->file = object.file;
        address->bundleName = object.bundle;
        address->guid = object.guid;
        db->Add(object.kind, record);
    }
    for (const IconSource& icon : plan.icons) {
        auto record = std::make_shared<Asset_Icon>();
        record->key = icon.key;
        record->file = icon.file;
        record->iconType = icon.type;
        db->Add(AssetType::Icon, record);
    }
    return db;
}

FileStamp StampOf(const PackedFile& file, int64_t version) {
    return {version, HashCode::FromBytes(platform::Md5(file.bytes)), static_cast<int64_t>(file.bytes.size())};
}

Bytes CatalogueBytes(AssetDB& db) {
    // The writer writes files only; it gets a folder of its own for the moment.
    std::string folder = (std::filesystem::temp_directory_path() / "keln-pack.XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string has to be writable and holds the real
    // folder name afterwards.
    if (!mkdtemp(folder.data())) throw PackError(fmt::format("{}: cannot make a working folder", folder));
    // Set up only once the folder exists, and runs on a throw as well. The error code overload
    // keeps a failed removal from throwing during cleanup.
    const platform::ScopeExit removeFolder([&] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    const std::string path = folder + "/bundle.ver";
    // The writer is a temporary, gone at the end of this statement and so before the file is read.
    // The bytes are in the return value before the guard removes the folder.
    AssetDBWriter{path, &db}.Write();
    return platform::ReadFile(path);
}

}  // namespace keln::pack
