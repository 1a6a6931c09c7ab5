/*
 * Fills and searches the process-wide lookup tables of currency themes and property definitions.
 * ConfigureData_Dll::Init passes an asset's lists to each type's Init, which empties its table and
 * refills it, and then makes the asset the game ticker's configuration. The lookups read the same
 * tables, so before the first Init they find nothing. A miss gives a plain answer such as null, -1
 * or false, except in GetMaxProperty, which throws.
 */
#include "framework/runtime/ticker/configure_data.h"

#include <fmt/format.h>

#include <unordered_map>

#include "framework/runtime/ticker/game_ticker.h"
#include "platform/core/error.h"

namespace keln {
namespace {

// Both property maps share one record. Their keys are copies made by Init, so changing a record's
// id or key afterwards does not move it: one filed as "hp" and renamed "mp" is still found by
// "hp".
struct Tables {
    std::unordered_map<int32_t, std::shared_ptr<CurrencyTheme>> themes;
    std::unordered_map<std::string, std::shared_ptr<PropertyData>> keys;
    std::unordered_map<int32_t, std::shared_ptr<PropertyData>> ids;
};

Tables& GetTables() {
    static Tables tables;
    return tables;
}

/// Adds, or fails as a dictionary does on a key it has.
template <class Map, class Key, class Record>
void AddUnique(Map& map, const Key& key, const Record& record) {
    if (!map.emplace(key, record).second) {
        throw ArgumentError(fmt::format("An item with the same key has already been added. Key: {0}", key));
    }
}

template <class Record>
void RequireRecord(const std::shared_ptr<Record>& record) {
    // Has to run before the callers read the record's fields for the table key.
    if (!record) throw ArgumentError("Object reference not set to an instance of an object.");
}

[[noreturn]] void ThrowMissing(const auto& key) {
    throw KeyNotFoundError(fmt::format("The given key '{0}' was not present in the dictionary.", key));
}

}  // namespace

void CurrencyTheme::Init(std::span<const std::shared_ptr<CurrencyTheme>> themes) {
    auto& pool = GetTables().themes;
    pool.clear();
    for (const auto& theme : themes) {
        RequireRecord(theme);
        AddUnique(pool, theme->type, theme);
    }
}

bool CurrencyTheme::TryGet(int32_t type, std::shared_ptr<CurrencyTheme>& theme) {
    const auto& pool = GetTables().themes;
    const auto found = pool.find(type);
    theme = found == pool.end() ? nullptr : found->second;
    return theme != nullptr;
}

void PropertyData::Init(std::span<const std::shared_ptr<PropertyData>> list) {
    Tables& tables = GetTables();
    tables.ids.clear();
    tables.keys.clear();
    for (const auto& record : list) {
        RequireRecord(record);
        AddUnique(tables.ids, record->id, record);
        AddUnique(tables.keys, record->key, record);
    }
}

std::shared_ptr<PropertyData> PropertyData::Find(std::string_view key) {
    const auto& keys = GetTables().keys;
    // The map's default hash takes a std::string, so each lookup makes one from the view.
    const auto found = keys.find(std::string(key));
    return found == keys.end() ? nullptr : found->second;
}

std::shared_ptr<PropertyData> PropertyData::Find(int32_t id) {
    const auto& ids = GetTables().ids;
    const auto found = ids.find(id);
    return found == ids.end() ? nullptr : found->second;
}

int32_t PropertyData::Key2Id(std::string_view key) {
    const auto record = Find(key);
    return record ? record->id : -1;
}

std::string PropertyData::Id2Key(int32_t id) {
    const auto record = Find(id);
    return record ? record->key : "<unknown>";
}

bool PropertyData::Is(int32_t id, std::string_view key) {
    const auto record = Find(id);
    return record && record->key == key;
}

bool PropertyData::IsRuntime(int32_t id) {
    const auto record = Find(id);
    return record && record->runtime;
}

bool PropertyData::IsRuntime(std::string_view key) {
    const auto record = Find(key);
    return record && record->runtime;
}

// With id 3 filed under "hp", this looks up "hpMax" and returns that record's id. Given the id of
// "hpMax" itself, it looks for "hpMaxMax".
int32_t PropertyData::GetMaxProperty(int32_t id) {
    const auto record = Find(id);
    if (!record) ThrowMissing(id);
    const std::string maxKey = record->key + "Max";
    const auto max = Find(maxKey);
    if (!max) ThrowMissing(maxKey);
    return max->id;
}

void ConfigureData_Dll::Init() {
    // Each table is replaced when its turn comes, so an error in the properties leaves the new
    // themes in place.
    CurrencyTheme::Init(resourceTheme);
    ColorUtils::InitPlatters(colorPlatters);
    PropertyData::Init(properties);
    GameTicker::setConfig(this);
}

}  // namespace keln
