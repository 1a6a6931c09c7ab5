#include "tools/pack/release_signing.h"

#include <fmt/format.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/startup/release_signature.h"
#include "platform/core/atomic_file.h"
#include "platform/core/file.h"
#include "platform/crypto/signature.h"

namespace keln::pack {

namespace fs = std::filesystem;

void SignRelease(const fs::path& site, std::string_view privateKeyPem, const Progress& progress) {
    const fs::path resources = site / "android" / "res";
    const std::string versionFile = (resources / VersionData::FILE).string();
    VersionData version;
    AssetDB db;
    try {
        if (!version.Read(versionFile)) throw PackError("no version is published");
        const Bytes catalogue =
            platform::ReadFile((resources / version.directory() / std::string(AssetDBReader::NAME)).string());
        if (!AssetDBDecoder(db, std::vector<AssetType>{AssetType::Hotfix}).Decode(catalogue))
            throw PackError("the published bundle.ver is no catalogue");
        const std::string message = ReleaseSignature::Message(version, db);
        const Bytes signature = platform::Ed25519::Sign(privateKeyPem, platform::AsBytes(message));
        platform::WriteFileAtomically((resources / std::string(ReleaseSignature::FILE)).string(), signature);
    } catch (const std::exception& error) {
        throw PackError(fmt::format("{}: cannot sign: {}", site.string(), error.what()));
    }
    progress(fmt::format("site {}: version {} signed", site.string(), version.ToString()));
}

std::string ReleaseKeyOf(const fs::path& file) {
    std::string text;
    try {
        text = std::string(platform::AsText(platform::ReadFile(file.string())));
    } catch (const std::exception& error) {
        throw PackError(fmt::format("{}: {}", file.string(), error.what()));
    }
    try {
        // A public key is taken as it stands once it verifies as one; a private key gives its public half.
        platform::Ed25519::Verify(text, {}, {});
        return text;
    } catch (const std::exception&) {
    }
    try {
        return platform::Ed25519::PublicKeyOf(text);
    } catch (const std::exception&) {
        throw PackError(fmt::format("{}: holds no Ed25519 key", file.string()));
    }
}

}  // namespace keln::pack
