/*
 * Writes a plan either as one application package or as a new version on a resource site. Both
 * build a catalogue from the plan, but the package stamps each file as new, while the site
 * compares with its current version and reuses the records of unchanged files. On the site,
 * content files go first and the version file last, and files that a failed run had added are
 * removed again.
 */
#include "tools/pack/publish.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/file_record.h"
#include "framework/assets/startup/release_signature.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "platform/core/atomic_file.h"
#include "platform/core/file.h"
#include "platform/core/safe_path.h"
#include "platform/crypto/digest.h"
#include "platform/json/json.h"
#include "tools/pack/catalogue_build.h"
#include "tools/pack/package_archive.h"
#include "tools/pack/release_signing.h"

namespace keln::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPackedFolder = "assets/";
constexpr std::string_view kSiteFolder = "android/res";

void WriteWhole(const std::string& path, ByteSpan bytes) {
    platform::AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

/// What the site publishes as its current version.
struct EarlierSite {
    VersionData version;
    std::shared_ptr<AssetDB> db;
    // Kept as read from the site, to compare with the new catalogue when the same version is
    // published again.
    Bytes catalogue;
};

std::optional<EarlierSite> ReadEarlierSite(const fs::path& resources) {
    const std::string versionFile = (resources / VersionData::FILE).string();
    EarlierSite earlier;
    try {
        // When `Read` returns false, the site counts as having no earlier version. An exception is
        // reported as damage instead, so that such a site is not treated as a new one.
        if (!earlier.version.Read(versionFile)) return std::nullopt;
    } catch (const std::exception& error) {
        throw PackError(fmt::format("{}: damaged: {}", versionFile, error.what()));
    }
    const std::string catalogueFile =
        (resources / earlier.version.directory() / std::string(AssetDBReader::NAME)).string();
    try {
        earlier.catalogue = platform::ReadFile(catalogueFile);
        earlier.db = std::make_shared<AssetDB>();
        // This error is caught just below, where it gains the path of the catalogue.
        if (!AssetDBDecoder(*earlier.db).Decode(earlier.catalogue)) throw PackError("not a catalogue");
    } catch (const std::exception& error) {
        throw PackError(
            fmt::format("{}: the site's current catalogue cannot be read: {}", catalogueFile, error.what()));
    }
    return earlier;
}

const FileRecord* EarlierRecord(const EarlierSite& earlier, AssetType kind, const std::string& file) {
    // The result is null when there is no such record and also when the record is of another type,
    // since `dynamic_cast` passes null through.
    return dynamic_cast<const FileRecord*>(earlier.db->SelectOne(kind, file).get());
}

// "ui/main.bundle" is stored as "ui/main.bundle." and the hash, so changed content gets a new name
// and the file that an earlier catalogue refers to stays in place.
std::string SitePath(const fs::path& resources, const std::string& file, const HashCode& hash) {
    return platform::SafeJoin(resources.string(), fmt::format("{}.{}", file, hash.ToString()));
}

/// Files that this publication added, removed again unless it completes.
class AddedFiles {
public:
    // Runs during unwinding too, when a write in `PublishSite` throws. Removal uses the overload
    // with an error code, because an exception from a destructor would end the program.
    ~AddedFiles() {
        if (kept_) return;
        for (const std::string& path : paths_) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }
    void Write(const std::string& path, const std::function<void()>& write) {
        std::error_code error;
        // Has to be asked before the write, as the file exists afterwards in either case. Files
        // that were there before are not listed for removal.
        const bool existed = fs::exists(path, error);
        write();
        if (!existed) paths_.push_back(path);
    }
    void Keep() { kept_ = true; }

private:
    std::vector<std::string> paths_;
    bool kept_ = false;
};

}  // namespace

void WritePackage(const PackPlan& plan, const fs::path& file, const Progress& progress) {
    // No earlier publication is consulted: each file is stamped with the plan's own version.
    const auto db = BuildCatalogue(plan, AssetStorge::Stream,
                                   [&](const PackedFile& packed) { return StampOf(packed, plan.version.version); });
    PackageArchive archive;
    const auto packed = [&](std::string_view name) { return fmt::format("{}{}", kPackedFolder, name); };
    if (plan.resources) {
        const std::string application = platform::Json::Object({{"firstScene", plan.firstScene}}).ToString();
        archive.Add(packed("application.json"), Bytes(application.begin(), application.end()));
        archive.Add(packed("resources.bundle"), *plan.resources);
    }
    const auto version = plan.version.ToBuffer();
    archive.Add(packed(VersionData::FILE), Bytes(version.begin(), version.end()));
    if (plan.releaseKey)
        archive.Add(packed(ReleaseSignature::KEY_FILE), Bytes(plan.releaseKey->begin(), plan.releaseKey->end()));
    archive.Add(packed(AssetDBReader::NAME), CatalogueBytes(*db));
    for (const PackedFile& entry : plan.files) archive.Add(packed(entry.file), entry.bytes);
    // The whole archive is laid out before the disk is touched, so one that is too large creates
    // neither folder nor file.
    const Bytes bytes = archive.ToBytes();
    try {
        // A bare file name has no parent folder to create.
        if (file.has_parent_path()) fs::create_directories(file.parent_path());
        WriteWhole(file.string(), bytes);
    } catch (const std::exception& error) {
        throw PackError(fmt::format("{}: {}", file.string(), error.what()));
    }
    progress(fmt::format("package {}: {} entries, {} bytes, version {}", file.string(), archive.size(), bytes.size(),
                         plan.version.ToString()));
}

void PublishSite(const PackPlan& plan, const fs::path& site, const Progress& progress) {
    const fs::path resources = site / kSiteFolder;
    const std::optional<EarlierSite> earlier = ReadEarlierSite(resources);
    // An equal version passes here and is dealt with below, once it is known whether the content
    // differs.
    if (earlier && earlier->version > plan.version) {
        throw PackError(fmt::format("{}: the site publishes {}, newer than {}", site.string(),
                                    earlier->version.ToString(), plan.version.ToString()));
    }
    const EarlierFile earlierFile = [&](AssetType kind, const std::string& file) -> std::optional<Bytes> {
        const FileRecord* record = earlier ? EarlierRecord(*earlier, kind, file) : nullptr;
        if (!record) return std::nullopt;
        // A file that the catalogue lists but the site no longer holds gives no content, so it
        // counts as changed.
        return platform::ReadFileIfExists(SitePath(resources, file, record->_hashCode));
    };

    // Filled by the callback while the catalogue is built. The pointers lead into `plan.files`,
    // which must not change until the writing is done.
    std::vector<const PackedFile*> changed;
    const auto db = BuildCatalogue(plan, AssetStorge::Remote, [&](const PackedFile& file) {
        if (file.sameAsEarlier(earlierFile)) {
            // `earlier` and the record exist here: `sameAsEarlier` returns true only after
            // `earlierFile` has delivered this file's content, and that needs both. The old
            // version and hash are kept, so the new catalogue refers to the file already on the
            // site.
            const FileRecord* record = EarlierRecord(*earlier, file.kind, file.file);
            return FileStamp{record->_version, record->_hashCode, record->_fileSize};
        }
        changed.push_back(&file);
        return StampOf(file, plan.version.version);
    });
    const Bytes catalogue = CatalogueBytes(*db);
    const std::optional<Bytes> signature =
        plan.signingKey ? std::optional(SignRelease(plan.version, catalogue, *plan.signingKey)) : std::nullopt;
    const std::string signatureFile = (resources / std::string(ReleaseSignature::FILE)).string();

    if (earlier && earlier->version == plan.version) {
        // The catalogues are compared inflated, so that their content decides and not how it was
        // compressed. Publishing the same version again is accepted if nothing differs, and can
        // then still write a signature.
        if (!changed.empty() || ByteArrayTools::UnZip(catalogue) != ByteArrayTools::UnZip(earlier->catalogue)) {
            throw PackError(fmt::format("{}: version {} is published already, with other content; raise the version",
                                        site.string(), plan.version.ToString()));
        }
        if (signature) platform::WriteFileAtomically(signatureFile, *signature);
        progress(fmt::format("site {}: version {} is up to date{}", site.string(), plan.version.ToString(),
                             signature ? ", signed" : ""));
        return;
    }

    AddedFiles added;
    size_t written = 0;
    try {
        for (const PackedFile* file : changed) {
            // Only the hash of this stamp is used, so the version given as 0 has no effect.
            const HashCode hash = StampOf(*file, 0).hash;
            const std::string path = SitePath(resources, file->file, hash);
            // Names carry the content's hash, so a file of that name that still has it is this file.
            const auto present = platform::ReadFileIfExists(path);
            // A file under the right name whose content does not match the hash is written again.
            if (present && HashCode::FromBytes(platform::Md5(*present)) == hash) continue;
            added.Write(path, [&] { WriteWhole(path, file->bytes); });
            ++written;
        }
        const std::string catalogueFile =
            (resources / plan.version.directory() / std::string(AssetDBReader::NAME)).string();
        added.Write(catalogueFile, [&] { WriteWhole(catalogueFile, catalogue); });
        // The signature goes up before the version that it signs, so that no client meets the new version without it.
        if (signature) added.Write(signatureFile, [&] { platform::WriteFileAtomically(signatureFile, *signature); });
        // The version file is where `ReadEarlierSite` starts and leads to the catalogue. It is
        // written last, so that until then the site still names the earlier version, and
        // everything the new one refers to is in place.
        const std::string versionFile = (resources / VersionData::FILE).string();
        added.Write(versionFile, [&] { plan.version.Write(versionFile); });
    } catch (const PackError&) {
        throw;
    } catch (const std::exception& error) {
        throw PackError(fmt::format("{}: {}", site.string(), error.what()));
    }
    // Reached only when all the writes have succeeded; any exception before this leaves the
    // removal to the destructor.
    added.Keep();
    // The two counts can differ: with 5 changed files of which 2 already lie on the site, 3 are
    // written.
    progress(fmt::format("site {}: version {}, {} of {} files changed, {} written{}", site.string(),
                         plan.version.ToString(), changed.size(), plan.files.size(), written,
                         signature ? ", signed" : ""));
}

}  // namespace keln::pack
