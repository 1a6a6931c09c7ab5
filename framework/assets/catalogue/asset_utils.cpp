/*
 * Answers look-ups against the current catalogue: short addresses, paths, guids, icons and trees,
 * and starts load tasks for engine objects. Nearly every look-up goes through
 * `AssetDB::instance()` and the sheet of one kind, and a missing database or sheet counts as "not
 * found" instead of failing. The exception is the address book, which copies a sheet's names into
 * its own table on first use and then answers from that table until `ResetAddressBook` replaces
 * it.
 */
#include "framework/assets/catalogue/asset_utils.h"

#include <fmt/core.h>

#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/runtime/file_tools.h"
#include "framework/foundation/runtime/global_logger.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace keln {

bool AddressIndexer::Find(AssetType t, const std::string& key, std::string& url) {
    // Cleared before anything else, so a false result or a throw leaves `url` empty.
    url.clear();
    if (key.empty()) return false;
    // Returned as it stands, before the kind is looked at: such a key succeeds for kinds outside
    // the four as well, and its presence in the catalogue is not checked.
    if (key.starts_with("Assets/")) {
        url = key;
        return true;
    }
    RuntimeCache* entry = nullptr;
    for (RuntimeCache& cache : runtimes) {
        if (cache.type == t) entry = &cache;
    }
    if (!entry) throw InvalidOperationError(fmt::format("{} is not support element", AssetTypeName(t)));
    // The table is filled once, in the order of the sheet's snapshot. It is kept even when there
    // is no sheet, so later look-ups of this kind then find an empty table until the book is
    // reset.
    if (!entry->slot) {
        auto& table = entry->slot.emplace();
        const auto db = AssetDB::instance();
        const AssetSheet* sheet = db ? db->Sheet(t) : nullptr;
        if (sheet) {
            for (const auto& record : sheet->Snapshot()) {
                // `try_emplace` keeps the first record of a name, so a later record with the same
                // name cannot be reached by its short address.
                const auto [held, added] = table.try_emplace(record->name(), record);
                if (added) continue;
                const std::string lower = ToLower(record->name());
                for (const std::string_view prefix : check_prefix) {
                    if (!lower.starts_with(prefix)) continue;
                    GlobalLogger::Error(fmt::format("{} key {} conflict \r\n {} ={} ", AssetTypeName(t), record->name(),
                                                    held->second->file, record->file));
                    // One line per conflict is enough: a name such as `icon3d_coin` begins with
                    // both `icon3d` and `icon` and would otherwise be logged twice.
                    break;
                }
            }
        }
    }
    const auto found = entry->slot->find(key);
    if (found == entry->slot->end()) return false;
    url = found->second->file;
    return true;
}

namespace AssetUtils {
namespace {
// Owns the one address book. A reference taken from `addressBook()` is valid only until the next
// `ResetAddressBook`, which destroys the book it points to.
std::unique_ptr<AddressIndexer>& book() {
    static std::unique_ptr<AddressIndexer> s_address_book = std::make_unique<AddressIndexer>();
    return s_address_book;
}
const AssetSheet* SheetOf(AssetType type) {
    const auto db = AssetDB::instance();
    return db ? db->Sheet(type) : nullptr;
}
}  // namespace

namespace detail {
std::shared_ptr<EngineAssetBase> FindEngineRecord(AssetType kind, const std::string& file) {
    const AssetSheet* sheet = SheetOf(kind);
    // The cast turns a record that is not an engine object's into null, so callers treat a wrong
    // type and a missing record alike.
    return sheet ? std::dynamic_pointer_cast<EngineAssetBase>(sheet->SelectOne(file)) : nullptr;
}

void ThrowLost(const std::string& file, const std::string& type) {
    throw MissingObjectError(fmt::format("{} [{} lost]", file, type));
}
}  // namespace detail

std::shared_ptr<EngineLoadTask> Load(AssetType kind, const std::string& file, AssetLife life) {
    const auto record = detail::FindEngineRecord(kind, file);
    if (!record) detail::ThrowLost(file, AssetTypeName(kind));
    // `Load` and `Read` differ only in the second argument of `StartTask`: false here, true for
    // the reading routine.
    return record->StartTask(life, false);
}

std::shared_ptr<EngineLoadTask> Read(AssetType kind, const std::string& file, AssetLife life) {
    const auto record = detail::FindEngineRecord(kind, file);
    if (!record) detail::ThrowLost(file, AssetTypeName(kind));
    return record->StartTask(life, true);
}

namespace {
// Process-wide switches held as plain values without synchronisation.
struct Flags {
    bool systemReady = false;
    bool isPcDebuging = false;
    bool isSceneDebuging = false;
};
Flags& flags() {
    static Flags state;
    return state;
}
}  // namespace

bool systemReady() { return flags().systemReady; }
void setSystemReady(bool value) { flags().systemReady = value; }
bool isPcDebuging() { return flags().isPcDebuging; }
void setIsPcDebuging(bool value) { flags().isPcDebuging = value; }
bool isSceneDebuging() { return flags().isSceneDebuging; }
void setIsSceneDebuging(bool value) { flags().isSceneDebuging = value; }

void ResetAddressBook() { book() = std::make_unique<AddressIndexer>(); }
AddressIndexer& addressBook() { return *book(); }

bool Contains(AssetType type, const std::string& path) {
    const AssetSheet* sheet = SheetOf(type);
    // The path is tested before the sheet is asked, so an empty one never reaches the look-up.
    return !path.empty() && sheet && sheet->Contains(path);
}

bool Contains(AssetType type, const HashCode& hash) {
    const AssetSheet* sheet = SheetOf(type);
    return !hash.Empty() && sheet && sheet->SelectOne(hash);
}

std::string GUIDToPath(AssetType type, const HashCode& hash) {
    const AssetSheet* sheet = SheetOf(type);
    if (hash.Empty() || !sheet) return {};
    // Reached only with a non-zero hash and a sheet; an unknown hash gives the empty text, just as
    // those two cases do.
    const auto record = sheet->SelectOne(hash);
    return record ? record->file : std::string();
}

bool AddressToPath(AssetType type, const std::string& address, std::string& path) {
    return addressBook().Find(type, address, path);
}

// Goes from address to path to record to guid, and a miss at any step gives the zero hash. A short
// address of a kind the book does not hold still throws from `Find`, while a full `Assets/` path
// of that kind goes straight on to the sheet.
HashCode AddressToGUID(AssetType type, const std::string& addr) {
    std::string path;
    if (addr.empty() || !AddressToPath(type, addr, path)) return {};
    const AssetSheet* sheet = SheetOf(type);
    const auto record = sheet ? sheet->SelectOne(path) : nullptr;
    HashCode guid;
    if (!record || !record->GetGuid(guid)) return {};
    return guid;
}
}  // namespace AssetUtils

namespace IconUtils {
namespace {
std::shared_ptr<Asset_Icon> Find(const std::string& key) {
    const auto db = AssetDB::instance();
    return db ? db->SelectOne<Asset_Icon>(AssetType::Icon, key) : nullptr;
}
}  // namespace

// Both outputs are written in every case: on a miss `file` is empty and `type` is
// `IconType::Image`, so old values do not survive.
bool TryGet(const std::string& icon, std::string& file, IconType& type) {
    const auto found = Find(std::string(FileTools::GetFileName(icon)));
    file = found ? found->file : std::string();
    type = found ? found->iconType : IconType::Image;
    return static_cast<bool>(found);
}

bool Contains(const std::string& icon) {
    std::string file;
    IconType type;
    return TryGet(icon, file, type);
}

void TryGetIconSize(const std::string& icon, float& x, float& y) {
    // Unlike `TryGet`, the text is not reduced first. For `ui/coin.png`, `TryGet` searches for
    // `coin`, but this searches for the whole text.
    const auto found = Find(icon);
    x = found ? found->width : 0;
    y = found ? found->height : 0;
}
}  // namespace IconUtils

}  // namespace keln

namespace keln::TreeFileUtils {

void detail::ForEachTree(const std::string& name, const std::function<bool(const std::shared_ptr<TreeCore>&)>& visit) {
    const auto db = AssetDB::instance();
    const AssetSheet* sheet = db ? db->Sheet(AssetType::Tree) : nullptr;
    if (!sheet) return;
    // Only a "." triggers the reduction: `ai/patrol.tree` becomes `patrol`, while `ai/patrol` is
    // searched for unchanged.
    const std::string key = name.find('.') != std::string::npos ? std::string(FileTools::GetFileName(name)) : name;
    for (const auto& record : sheet->Snapshot()) {
        const auto tree = std::dynamic_pointer_cast<Asset_Tree>(record);
        std::shared_ptr<TreeCore> found;
        // The tests run left to right, so `visit` sees only non-null trees. Its false answer moves
        // on to the next record, which is how `TryGet` passes over trees of another type.
        if (tree && tree->TryGetTree(key, found) && found && visit(found)) return;
    }
}

bool Contains(const std::string& name) {
    std::shared_ptr<TreeCore> tree;
    // With `TreeCore` as the wanted type, the first tree of that name ends the walk.
    return TryGet(name, tree);
}

}  // namespace keln::TreeFileUtils
