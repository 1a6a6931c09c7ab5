#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/runtime/file_hash.h"
#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/load_queue.h"
#include "platform/core/file.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"

namespace keln::bundle_test {

/// A catalogue of bundle records over folders of their own, whose files the test writes where each record's storage
/// says. Every engine bundle still open is unloaded at the end, so that names are free for the next test.
class BundleCatalogue {
public:
    BundleCatalogue() { support::StartDrivenPlatform(); }
    ~BundleCatalogue() {
        for (const auto& bundle : Bundle::AllOpen()) bundle->Unload();
        GlobalLogger::Release();
    }

    /// The bytes of a bundle named `file` that holds "a.txt".
    static std::string BundleFile(const std::string& file, const std::string& text = "one") {
        return support::BundleBytes({{"a.txt", text}}, file);
    }

    /// A record of `content`'s size and digest, in the catalogue.
    std::shared_ptr<Asset_Bundle> Record(const std::string& file, AssetStorge storge, const std::string& content,
                                         std::vector<std::string> dependencies = {}) {
        auto record = std::make_shared<Asset_Bundle>();
        record->file = file;
        record->_storge = storge;
        record->_fileSize = std::ssize(content);
        record->_hashCode = HashCode::Parse(FileHash::ComputeMD5(std::string_view(content)));
        record->dependencies = std::move(dependencies);
        db->Add(AssetType::Bundle, record);
        return record;
    }

    /// Writes `content` where the record's storage says its file lies: packed, or cached under its hash.
    std::string Place(const Asset_Bundle& record, const std::string& content) {
        const std::string path = record.localFile();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FileTools::WriteFile(path, content);
        return path;
    }

    /// A record whose file lies in its place.
    std::shared_ptr<Asset_Bundle> Placed(const std::string& file, AssetStorge storge = AssetStorge::Stream,
                                         std::vector<std::string> dependencies = {}) {
        const std::string content = BundleFile(file);
        auto record = Record(file, storge, content, std::move(dependencies));
        Place(*record, content);
        return record;
    }

    std::vector<std::string> Errors() {
        GlobalLogger::Release();
        return log.messages(LogType::Error);
    }
    std::vector<std::string> Warnings() {
        GlobalLogger::Release();
        return log.messages(LogType::Warning);
    }

    CatalogueFolders folders;
    support::LogCapture log;
    std::shared_ptr<AssetDB> db = std::make_shared<AssetDB>();
};

/// What a record's load event told, in order.
struct Heard {
    void operator()(std::shared_ptr<Asset_Bundle> bundle, LoadResult result) {
        events.push_back(bundle->file + (result == LoadResult::OK ? " OK" : " Error"));
    }
    std::vector<std::string> events;
};

}  // namespace keln::bundle_test
