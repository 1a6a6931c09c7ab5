#include "tools/pack/release_signing.h"

#include <fmt/format.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/startup/release_signature.h"
#include "platform/core/file.h"
#include "platform/crypto/signature.h"

namespace keln::pack {

namespace fs = std::filesystem;

Bytes SignRelease(const VersionData& version, const Bytes& catalogue, std::string_view privateKeyPem) {
    AssetDB db;
    try {
        // The sheet is read back from the bytes that go out, as a client reads it.
        if (!AssetDBDecoder(db, std::vector<AssetType>{AssetType::Hotfix}).Decode(catalogue))
            throw PackError("the catalogue cannot be read back");
        const std::string message = ReleaseSignature::Message(version, db);
        return platform::Ed25519::Sign(privateKeyPem, platform::AsBytes(message));
    } catch (const std::exception& error) {
        throw PackError(fmt::format("version {}: cannot sign: {}", version.ToString(), error.what()));
    }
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
