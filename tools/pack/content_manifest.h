#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/catalogue/asset_type.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/version_data.h"
#include "platform/core/error.h"

// The content folder's manifest, content.json: what a pack is made of. docs/pack.md describes every member.

namespace keln::pack {

/// A fault in the input, named with its place: "content.json: bundles[1].folder: no such folder". The tool prints it
/// on one line and leaves nothing half-written.
class PackError : public platform::Error {
public:
    using Error::Error;
};

struct BundleSource {
    /// The bundle's catalogue path, which is also its name.
    std::string file;
    std::filesystem::path folder;
    std::vector<std::string> dependencies;
};

struct LuaSource {
    std::filesystem::path folder;
    /// Catalogue paths of the page index and of the pack it points into.
    std::string index;
    std::string pack;
    int32_t mask = 0;
};

struct DataSource {
    AssetType kind = AssetType::Buffer;
    std::string file;
    std::filesystem::path source;
    /// In the protected container (languages only).
    bool protect = false;
};

/// An entry of the icon catalogue: the short key that icon widgets name, and what it shows.
struct IconSource {
    std::string key;
    /// The catalogue path of a picture in a bundle (`Image`), or of a stored sprite list in one (`Movie`).
    std::string file;
    IconType type = IconType::Image;
};

struct ContentManifest {
    std::filesystem::path folder;
    VersionData version;
    bool protect = false;
    /// The bundle that comes with the application, and the scene in it that the client loads first.
    std::optional<std::filesystem::path> resources;
    std::string firstScene;
    std::vector<BundleSource> bundles;
    std::optional<LuaSource> lua;
    /// Code module names; each is "<name>.bytes" in the modules folder.
    std::vector<std::string> modules;
    /// Names of the client's own modules whose manifests ship beside the code.
    std::vector<std::string> metadata;
    std::vector<DataSource> data;
    std::vector<IconSource> icons;
};

/// Reads `folder`/content.json and checks that everything it names is there. Throws `PackError`.
ContentManifest ReadContentManifest(const std::filesystem::path& folder);

/// "1.2.3" as a version word: major and minor 0 to 65535, point 0 to 2147483647. None for any other text.
std::optional<int64_t> ParseVersionWord(std::string_view text);

}  // namespace keln::pack
