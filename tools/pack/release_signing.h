#pragma once

#include <filesystem>
#include <string_view>

#include "framework/assets/catalogue/version_data.h"
#include "tools/pack/pack_plan.h"

namespace keln::pack {

/// The signature of a release, over its version file and the code-module sheet of its catalogue (`catalogue`, the
/// bytes of "bundle.ver" as published), with the Ed25519 private key `privateKeyPem`: the content of "release.sig".
/// Throws `PackError` when the catalogue cannot be read or the key is no Ed25519 private key.
Bytes SignRelease(const VersionData& version, const Bytes& catalogue, std::string_view privateKeyPem);

/// The public key that a package carries, from either key of the pair, as PEM. Throws `PackError` for text that holds
/// neither an Ed25519 public nor a private key.
std::string ReleaseKeyOf(const std::filesystem::path& file);

}  // namespace keln::pack
