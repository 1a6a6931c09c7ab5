#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "framework/assets/catalogue/asset.h"
#include "framework/assets/catalogue/asset_type_utils.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/runtime/net/file_asset.h"
#include "platform/reflect/type.h"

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
    std::array<RuntimeCache, 4> runtimes = {RuntimeCache{AssetType::Prefab, {}}, RuntimeCache{AssetType::Audio, {}},
                                            RuntimeCache{AssetType::Sprite, {}},
                                            RuntimeCache{AssetType::EngineAsset, {}}};
};

/// The facade over the current catalogue: engine objects loaded by path and life mode, and look-ups by kind. Main
/// thread.
namespace AssetUtils {
namespace detail {
/// The record of `kind` with id `file` when it is an engine object's record; null otherwise.
std::shared_ptr<EngineAssetBase> FindEngineRecord(AssetType kind, const std::string& file);
/// "{file} [{type} lost]".
[[noreturn]] void ThrowLost(const std::string& file, const std::string& type);

template <class T>
std::shared_ptr<EngineAsset<T>> RecordOf(AssetType kind, const std::string& file) {
    auto record = std::dynamic_pointer_cast<EngineAsset<T>>(FindEngineRecord(kind, file));
    if (!record) ThrowLost(file, TypeOf<T>().name());
    return record;
}
}  // namespace detail

/// The load task of the record of `T`'s kind with id `file`. Throws "{file} [{T} lost]" when there is none or it
/// holds another type of object.
template <class T>
std::shared_ptr<IAssetTask<T>> Load(const std::string& file, AssetLife life) {
    return detail::RecordOf<T>(AssetTypeUtils::GetType<T>(), file)->Load(life);
}
/// The same with the reading routine.
template <class T>
std::shared_ptr<IAssetTask<T>> Read(const std::string& file, AssetLife life) {
    return detail::RecordOf<T>(AssetTypeUtils::GetType<T>(), file)->Read(life);
}
/// A data object's load task, from the `EngineAsset` sheet; the error names `T`.
template <class T>
std::shared_ptr<IAssetTask<DataObject>> LoadAsset(const std::string& file, AssetLife life) {
    const auto record =
        std::dynamic_pointer_cast<EngineAsset<DataObject>>(detail::FindEngineRecord(AssetType::EngineAsset, file));
    if (!record) detail::ThrowLost(file, TypeOf<T>().name());
    return record->Load(life);
}
/// For scripts, by kind: the task of the engine object's record, whatever its type. Throws "{file} [{kind} lost]".
std::shared_ptr<EngineLoadTask> Load(AssetType kind, const std::string& file, AssetLife life);
std::shared_ptr<EngineLoadTask> Read(AssetType kind, const std::string& file, AssetLife life);

/// Published for scripts; false at start.
bool systemReady();
void setSystemReady(bool value);
bool isPcDebuging();
void setIsPcDebuging(bool value);
bool isSceneDebuging();
void setIsSceneDebuging(bool value);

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

/// Trees of the loaded tree packages, by name.
namespace TreeFileUtils {
/// A name with a "." is reduced to its file name without folder and extension. The first tree of that name that is a
/// `T`, walking the tree records in order; a tree of another type does not stop the walk.
template <class T>
bool TryGet(const std::string& name, std::shared_ptr<T>& tree);
bool Contains(const std::string& name);

namespace detail {
/// Calls `visit` with each tree of that name until it answers true.
void ForEachTree(const std::string& name, const std::function<bool(const std::shared_ptr<TreeCore>&)>& visit);
}  // namespace detail

template <class T>
bool TryGet(const std::string& name, std::shared_ptr<T>& tree) {
    tree = nullptr;
    detail::ForEachTree(name, [&](const std::shared_ptr<TreeCore>& found) {
        tree = std::dynamic_pointer_cast<T>(found);
        return static_cast<bool>(tree);
    });
    return static_cast<bool>(tree);
}
}  // namespace TreeFileUtils

/// A reference to an asset that components keep in their saved fields: its catalogue path and guid text.
struct AssetPtr {
    std::string file;
    std::string guid;

    operator const std::string&() const { return file; }
};

}  // namespace keln
