#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/catalogue/asset_type.h"
#include "framework/assets/catalogue/version_data.h"
#include "framework/foundation/math/hash_code.h"
#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"
#include "tools/pack/content_manifest.h"

// Everything that a pack publishes, built in memory from the content folder before anything is written.

namespace keln::pack {

using Progress = std::function<void(std::string_view line)>;

/// What an earlier publication holds under a catalogue path of a kind; none when it holds nothing there.
using EarlierFile = std::function<std::optional<Bytes>(AssetType kind, const std::string& file)>;

/// A file of the catalogue that lies on its own: a bundle, a Lua index or pack, a code module, a manifest, a data file.
struct PackedFile {
    AssetType kind = AssetType::Buffer;
    std::string file;
    /// As published.
    Bytes bytes;
    /// Whether the earlier publication's file of this path holds the same content. Protected files differ in every
    /// pack, since each container has a fresh IV, so this opens them rather than comparing bytes.
    std::function<bool(const EarlierFile& earlier)> sameAsEarlier;
    /// Of a bundle.
    std::vector<std::string> dependencies;
};

/// An engine object inside a bundle.
struct BundledObject {
    AssetType kind = AssetType::Prefab;
    std::string file;
    std::string bundle;
    /// The MD5 of the path, so that it stays the same from one pack to the next.
    HashCode guid;
};

struct PackPlan {
    VersionData version;
    std::vector<PackedFile> files;
    std::vector<BundledObject> objects;
    std::vector<IconSource> icons;
    /// The bundle that comes with the application, and the scene in it that the client loads first.
    std::optional<Bytes> resources;
    std::string firstScene;
    /// The publisher's public key (PEM) that the package carries, so that it takes only releases signed with it.
    std::optional<std::string> releaseKey;
    /// The publisher's private key (PEM), with which a release published on a site is signed.
    std::optional<std::string> signingKey;
};

/// Reads every source that `manifest` names and builds what a pack of it publishes. Code modules are
/// `modulesFolder`/<name>.bytes; the manifests of the client's own modules are taken from the running tool, whose
/// layers are the client's. Throws `PackError` for a fault in the input.
PackPlan BuildPlan(const ContentManifest& manifest, const std::filesystem::path& modulesFolder,
                   const Progress& progress);

/// The kind of record that a bundle entry gets in the catalogue, by its extension; none for entries that only other
/// entries use.
std::vector<AssetType> KindsOfBundleEntry(std::string_view path);

}  // namespace keln::pack
