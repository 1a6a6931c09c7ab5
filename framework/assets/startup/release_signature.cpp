/*
 * Decides whether a newer release may be taken, by checking a detached signature over what was
 * downloaded for it. Check is a routine that starts two downloads through Fetch, yields frame by
 * frame until both end, and hands them to Judge. Judge decodes the code-module sheet, rebuilds the
 * signed text with Message and verifies it. The verdict reaches the loader through two fields:
 * remoteDB receives the sheet on success, remoteHigh is cleared on refusal. PackageKey supplies
 * the key text that Check takes as its argument.
 */
#include "framework/assets/startup/release_signature.h"

#include <fmt/core.h>

#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/startup/aot_loader.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/runtime/net/load_queue.h"
#include "framework/runtime/net/remote_asset_site.h"
#include "platform/content/packed_file.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/crypto/byte_text.h"
#include "platform/crypto/signature.h"

namespace keln::ReleaseSignature {
namespace {

// Starts one load and returns at once; the caller polls isDone and then looks at error. The
// version is given for the catalogue and left out for the signature, which therefore keeps the
// request's default size and mode.
std::shared_ptr<Req_Bytes> Fetch(const std::string& path, std::optional<int64_t> objectVersion) {
    auto request = std::make_shared<Req_Bytes>();
    request->url = RemoteAssetSite::ResourceRoot() + "/" + path;
    // The same request as the catalogue task's, so that the queue shares one download.
    if (objectVersion) {
        request->fileSize = 1000;
        request->mode = LoadMode::LoadCache;
    }
    // With no storage service the request goes out with its url alone.
    if (const std::shared_ptr<IStorageService> storage = RemoteAssetSite::GetStorage()) {
        if (objectVersion) storage->SetVersion(*objectVersion);
        request->storage = storage->SetName(RemoteAssetSite::ObjectName(path));
    }
    return AssetDB::loader().Load<Bytes, Req_Bytes>(std::move(request), nullptr, true);
}

/// Why the release is refused, or nothing when its signature holds; `sheet` then holds its code-module sheet.
std::optional<std::string> Judge(const VersionData& version, const Req_Bytes& signature, const Req_Bytes& catalogue,
                                 const std::string& publicKeyPem, std::shared_ptr<AssetDB>& sheet) {
    // The error flags come first, because the asset bytes used below count only after a successful
    // load.
    if (signature.error) return fmt::format("{} cannot be downloaded", FILE);
    if (catalogue.error) return "its bundle.ver cannot be downloaded";
    sheet = std::make_shared<AssetDB>();
    try {
        // Only the Hotfix sheet is asked for, as the message covers no other. A false result and
        // an exception are both refusals, with different wording.
        if (!AssetDBDecoder(*sheet, std::vector<AssetType>{AssetType::Hotfix}).Decode(catalogue.asset))
            return "its bundle.ver is no catalogue";
    } catch (const std::exception& e) {
        return fmt::format("its bundle.ver cannot be read: {}", e.what());
    }
    // The text is rebuilt from the downloaded data, so a changed path, version, hash, size or
    // entry order gives another message and the check fails.
    const std::string message = Message(version, *sheet);
    try {
        // A false result means a mismatch, while an exception is reported as a key that cannot be
        // used. Either way the sheet is already set, so a caller must go by the returned reason
        // and not by whether the sheet is null.
        if (!platform::Ed25519::Verify(publicKeyPem, platform::AsBytes(message), signature.asset))
            return "the signature does not match";
    } catch (const std::exception& e) {
        return fmt::format("the package's key cannot be used: {}", e.what());
    }
    return std::nullopt;
}

}  // namespace

std::string Message(const VersionData& version, const AssetDB& db) {
    // The 16 bytes become 32 hex digits on the second line. Signer and client must produce the
    // same bytes, so the separators, the order and the newline after the last entry are part of
    // the format.
    const std::array<uint8_t, 16> bytes = version.ToBuffer();
    std::string message = fmt::format("keln release\n{}\n", platform::ToHex(bytes));
    // Without a Hotfix sheet the message ends after its first two lines.
    if (const AssetSheet* sheet = db.Sheet(AssetType::Hotfix)) {
        for (const std::shared_ptr<Asset_Hotfix>& asset : sheet->ToArray<Asset_Hotfix>()) {
            message += fmt::format("{}|{}|{}|{}\n", asset->file, asset->version(), asset->hashCode().ToString(),
                                   asset->fileSize());
        }
    }
    return message;
}

std::optional<std::string> PackageKey() {
    std::string root = FileTools::streamAssetAssetsPath();
    while (root.ends_with('/')) root.pop_back();
    // The loop above has removed the trailing slashes, so a root of "data//" gives
    // "data/release_key.pem".
    const std::string path = root + "/" + std::string(KEY_FILE);
    // A package without a key is the usual case, not a failure to log.
    if (!platform::PackedFileExists(path)) return std::nullopt;
    return std::string(platform::AsText(platform::ReadPackedFile(path)));
}

Routine Check(AppAotLoader* loader, std::string publicKeyPem) {
    // A copy, so that the path, the signed message and the log line all speak of one release, even
    // if the loader's field changes during the wait.
    const VersionData version = loader->remoteVer;
    // Both loads are started before the first yield, so they run side by side.
    const std::shared_ptr<Req_Bytes> signature = Fetch(std::string(FILE), std::nullopt);
    const std::shared_ptr<Req_Bytes> catalogue =
        Fetch(version.directory() + "/" + std::string(AssetDBReader::NAME), version.version);
    while (!signature->isDone || !catalogue->isDone) co_yield Wait::Frame();
    std::shared_ptr<AssetDB> sheet;
    if (const std::optional<std::string> why = Judge(version, *signature, *catalogue, publicKeyPem, sheet)) {
        Log::Error(fmt::format("Release {} refused, staying on {}: {}", version.ToString(), loader->localVer.ToString(),
                               *why));
        // remoteDB is left as it was; clearing this flag is what keeps the client on its local
        // release.
        loader->remoteHigh = false;
        co_return;
    }
    loader->remoteDB = std::move(sheet);
}

}  // namespace keln::ReleaseSignature
