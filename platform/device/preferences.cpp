/*
 * Keeps a working map of texts in memory beside a copy of what the file holds. The first look at a
 * key, or change to one, loads the file into both; changes then touch the working map alone, and
 * Save compares the two to decide whether to write. The path comes from Device::persistentPath, so
 * Device::SetPaths has to come before the first use.
 */
#include "platform/device/preferences.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>

#include "platform/core/atomic_file.h"
#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/json/json.h"

namespace platform::Preferences {
namespace {

using Entries = std::map<std::string, std::string, std::less<>>;

struct State {
    bool loaded = false;
    Entries entries;
    /// As they were last read or written.
    Entries saved;
};

State& GetState() {
    static State state;
    return state;
}

std::string FilePath() { return Device::persistentPath() + "/preferences.json"; }

Entries Read(const std::string& path) {
    const std::optional<Bytes> content = ReadFileIfExists(path);
    // No file is the normal state of a first run, so it gives an empty map and no error.
    if (!content) return {};
    try {
        return Parse(AsText(*content));
    } catch (const FormatError&) {
        throw FormatError(fmt::format("{} is damaged.", path));
    }
}

std::string ToJsonText(const Entries& entries) {
    Json root = Json::Object();
    for (const auto& [key, value] : entries) root.Set(key, value);
    return root.ToString();
}

Entries& LoadedEntries() {
    State& state = GetState();
    if (state.loaded) return state.entries;

    // Asked for before `loaded` is set: while the persistent folder is unknown this throws, and a
    // later call can still load the file.
    const std::string path = FilePath();
    // Set before reading, so that a bad file is tried and logged once, and a log listener that
    // asks for a preference does not start a second load.
    state.loaded = true;
    try {
        // If Read throws, neither map is assigned. Both stay empty and equal, so Save leaves the
        // bad file alone until a key is set.
        state.entries = state.saved = Read(path);
    } catch (const Error& error) {
        Log::Error(fmt::format("The preferences start empty. {}", error.what()));
    }
    return state.entries;
}

}  // namespace

Entries Parse(std::string_view text) {
    const Json root = Json::TryParse(text);
    const std::vector<Json::Member> members = root.members();
    // The values may be secrets, so nothing of the content is quoted.
    if (!root.isObject() || !std::ranges::all_of(members, &Json::isText, &Json::Member::second))
        throw FormatError("The preferences are no JSON object of texts.");
    Entries entries;
    for (const auto& [key, value] : members) entries[key] = value.AsText();
    return entries;
}

bool HasKey(std::string_view key) { return LoadedEntries().contains(key); }

std::string GetString(std::string_view key, std::string_view fallback) {
    const Entries& entries = LoadedEntries();
    const auto found = entries.find(key);
    return found != entries.end() ? found->second : std::string(fallback);
}

void SetString(std::string_view key, std::string_view value) { LoadedEntries()[std::string(key)] = value; }

void DeleteKey(std::string_view key) { LoadedEntries().erase(std::string(key)); }

bool Save() {
    State& state = GetState();
    // This also holds before anything has been loaded, since both maps are then empty.
    if (state.entries == state.saved) return true;
    try {
        WriteFileAtomically(FilePath(), ToJsonText(state.entries), FileAccess::OwnerOnly);
    } catch (const IoError& error) {
        Log::Error(fmt::format("The preferences were not saved. {}", error.what()));
        return false;
    }
    // Updated after the write has succeeded; after a failure the maps still differ, which is what
    // makes the next call write again.
    state.saved = state.entries;
    return true;
}

}  // namespace platform::Preferences
