#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/assets/catalogue/version_data.h"
#include "platform/core/routine.h"

namespace keln {

class AppAotLoader;

/// The publisher's signature over a release: Ed25519 over its version file and the code-module sheet of its
/// catalogue, in one detached file "release.sig" beside "version.ver" on the resource site. A package that carries the
/// publisher's public key ("release_key.pem" among its packed files) takes a newer release only when that signature
/// verifies over what it downloaded; a package without one takes releases on TLS and the catalogue's MD5 alone.
namespace ReleaseSignature {

inline constexpr std::string_view FILE = "release.sig";
inline constexpr std::string_view KEY_FILE = "release_key.pem";

/// What is signed, as text: a first line, the version file's 16 bytes in hex, then one line
/// "<path>|<version>|<hash>|<size>" for each entry of the code-module sheet, in sheet order.
std::string Message(const VersionData& version, const AssetDB& db);

/// The packed public key, or none.
std::optional<std::string> PackageKey();

/// Main thread. Downloads the signature and the catalogue of `loader->remoteVer`, and checks the one over the other
/// and the version under `publicKeyPem`. When it holds, the catalogue's code-module sheet becomes the loader's
/// `remoteDB`, so that the modules come from the very sheet that was checked. Otherwise it logs why, as an error,
/// and clears `remoteHigh`: the client stays on the release that it has. The loader outlives the routine.
Routine Check(AppAotLoader* loader, std::string publicKeyPem);

}  // namespace ReleaseSignature
}  // namespace keln
