#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "framework/assets/catalogue/asset.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/runtime/net/file_asset.h"

namespace keln {

/// Short addresses (bare asset names) of the current catalogue, by kind: templates, sounds, sprites and engine data
/// objects. Each kind's table is built on its first look-up and kept; the catalogue replaces the whole book when
/// another catalogue becomes current. Main thread.
class AddressIndexer {
public:
    /// A name conflict is logged only for names that begin, lower-cased, with one of these.
    static constexpr std::array<std::string_view, 4> check_prefix = {"icon3d", "icon", "rp", "ep"};

    /// A key that begins with "Assets/" is a catalogue path already. Throws "{kind} is not support element" for a
    /// kind outside the four.
    bool Find(AssetType t, const std::string& key, std::string& url);

private:
    struct RuntimeCache {
        AssetType type;
        std::optional<std::unordered_map<std::string, std::shared_ptr<Asset>>> slot;
    };
    std::array<RuntimeCache, 4> runtimes_ = {RuntimeCache{AssetType::Prefab, {}}, RuntimeCache{AssetType::Audio, {}},
                                             RuntimeCache{AssetType::Sprite, {}},
                                             RuntimeCache{AssetType::EngineAsset, {}}};
};

/// The facade's look-ups over the current catalogue, by kind. Main thread.
namespace AssetUtils {
void ResetAddressBook();
AddressIndexer& addressBook();

/// False for an empty path or the zero hash.
bool Contains(AssetType type, const std::string& path);
bool Contains(AssetType type, const HashCode& hash);
/// The empty text when there is none.
std::string GUIDToPath(AssetType type, const HashCode& hash);
bool AddressToPath(AssetType type, const std::string& address, std::string& path);
/// The zero hash when there is none.
HashCode AddressToGUID(AssetType type, const std::string& addr);

constexpr bool isGameMode() { return true; }
}  // namespace AssetUtils

/// Icons by their short key.
namespace IconUtils {
/// The key is the file name of `icon` without folder and extension.
bool TryGet(const std::string& icon, std::string& file, IconType& type);
bool Contains(const std::string& icon);
/// `icon` is the key as it stands; 0 and 0 when there is none.
void TryGetIconSize(const std::string& icon, float& x, float& y);
}  // namespace IconUtils

}  // namespace keln
