#pragma once

#include <filesystem>
#include <string_view>

#include "tools/pack/pack_plan.h"

namespace keln::pack {

/// Signs the release that the site at `site` publishes now, its version file and the code-module sheet of its
/// catalogue, with the Ed25519 private key `privateKeyPem`, and writes the signature as "android/res/release.sig"
/// beside "version.ver". Throws `PackError` when the site publishes nothing, or the key is no Ed25519 private key.
void SignRelease(const std::filesystem::path& site, std::string_view privateKeyPem, const Progress& progress);

/// The public key that a package carries, from either key of the pair, as PEM. Throws `PackError` for text that holds
/// neither an Ed25519 public nor a private key.
std::string ReleaseKeyOf(const std::filesystem::path& file);

}  // namespace keln::pack
