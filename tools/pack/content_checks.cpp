#include "tools/pack/content_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/file.h"
#include "platform/core/text.h"
#include "platform/json/json.h"
#include "platform/script/lua_state.h"
#include "tools/pack/pack_plan.h"

namespace keln::pack {
namespace {

namespace fs = std::filesystem;
using platform::Json;

/// A file of the content folder: where it is, what it is called in faults, and what it holds.
struct SourceFile {
    fs::path path;
    std::string shown;
    std::string text;
};

/// The regular files below `folder` by their path relative to it, with "/" between steps.
std::map<std::string, SourceFile> FilesBelow(const fs::path& folder, const fs::path& content) {
    std::map<std::string, SourceFile> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        files.emplace(fs::relative(it->path(), folder).generic_string(),
                      SourceFile{it->path(), fs::relative(it->path(), content).generic_string(), {}});
    }
    if (error) throw PackError(fmt::format("{}: {}", folder.string(), error.message()));
    return files;
}

std::string TextOf(const SourceFile& file) {
    try {
        return std::string(platform::AsText(platform::ReadFile(file.path.string())));
    } catch (const platform::Error& error) {
        throw PackError(fmt::format("{}: {}", file.shown, error.what()));
    }
}

void CompileLua(const ContentManifest& manifest) {
    if (!manifest.lua) return;
    const std::shared_ptr<platform::LuaState> lua = platform::LuaState::Create();
    for (const auto& [path, file] : FilesBelow(manifest.lua->folder, manifest.folder)) {
        if (!path.ends_with(".lua")) continue;
        try {
            // "@" names the chunk as a file, so that Lua's own message starts with "<file>:<line>:".
            lua->Load(TextOf(file), "@" + file.shown);
        } catch (const platform::LuaError& error) {
            throw PackError(error.what());
        }
    }
}

/// Every entry that a reference may name: those of the bundles and of the resources.
struct Entries {
    std::map<std::string, SourceFile> files;

    const SourceFile* Find(const std::string& path) const {
        const auto found = files.find(path);
        return found == files.end() ? nullptr : &found->second;
    }
};

Entries GatherEntries(const ContentManifest& manifest) {
    Entries entries;
    std::vector<fs::path> folders;
    if (manifest.resources) folders.push_back(*manifest.resources);
    for (const BundleSource& bundle : manifest.bundles) folders.push_back(bundle.folder);
    for (const fs::path& folder : folders) entries.files.merge(FilesBelow(folder, manifest.folder));
    return entries;
}

bool IsPicture(std::string_view path) {
    const std::string lower = platform::ToLower(path);
    return lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

/// A text that names an entry: a whole path with an extension that the catalogue knows, then perhaps "#name".
/// Texts like "#Hinge" or "#RRGGBB", addresses and plain words are no such reference.
bool IsEntryReference(std::string_view text) {
    const std::string_view path = text.substr(0, text.find('#'));
    if (path.empty() || path.find_first_of(" \t\r\n") != std::string_view::npos || path.find("://") != path.npos)
        return false;
    const std::string lower = platform::ToLower(path);
    return !KindsOfBundleEntry(path).empty() || lower.ends_with(".txt") || lower.ends_with(".json") ||
           lower.ends_with(".bytes");
}

bool NamesObject(const Json& node, std::string_view name) {
    if (node.isObject()) {
        if (node["name"].AsText() == name || node["$id"].AsText() == name) return true;
        return std::ranges::any_of(node.members(),
                                   [&](const Json::Member& member) { return NamesObject(member.second, name); });
    }
    return node.isArray() &&
           std::ranges::any_of(node.items(), [&](const Json& item) { return NamesObject(item, name); });
}

/// Why the reference leads nowhere, or nothing when it leads somewhere.
std::string FaultOf(const Entries& entries, const std::string& reference) {
    const size_t hash = reference.find('#');
    const std::string path = reference.substr(0, hash);
    const SourceFile* target = entries.Find(path);
    if (!target) {
        return fmt::format("\"{}\" names {} that no bundle of the content holds", reference,
                           IsPicture(path) ? "a picture" : "an entry");
    }
    if (hash == std::string::npos) return {};
    const std::string name = reference.substr(hash + 1);
    if (IsPicture(path)) {
        const SourceFile* settings = entries.Find(path + ".json");
        const Json parsed = settings ? Json::TryParse(TextOf(*settings)) : Json();
        if (!parsed["sprites"].Contains(name))
            return fmt::format("\"{}\" names a sprite that the settings of {} do not list", reference, path);
    } else if (path.ends_with(".prefab") || path.ends_with(".scene")) {
        if (!NamesObject(Json::TryParse(TextOf(*target)), name))
            return fmt::format("\"{}\" names an object that {} does not hold", reference, path);
    }
    return {};
}

/// The line of the text's first appearance as a JSON string, counting from 1; 0 when it is written otherwise.
size_t LineOf(const std::string& text, const std::string& value) {
    const size_t at = text.find(fmt::format("\"{}\"", value));
    return at == std::string::npos ? 0 : 1 + std::count(text.begin(), text.begin() + at, '\n');
}

void CollectTexts(const Json& node, std::vector<std::string>& texts) {
    if (node.isText()) texts.push_back(node.AsText());
    for (const Json& item : node.isArray() ? node.items() : std::vector<Json>()) CollectTexts(item, texts);
    if (node.isObject()) {
        for (const auto& [key, value] : node.members()) CollectTexts(value, texts);
    }
}

void ResolveAssetReferences(const ContentManifest& manifest) {
    const Entries entries = GatherEntries(manifest);
    for (const auto& [path, entry] : entries.files) {
        if (!platform::ToLower(path).ends_with(".asset")) continue;
        const std::string text = TextOf(entry);
        Json asset;
        try {
            asset = Json::Parse(text);
        } catch (const platform::Error& error) {
            throw PackError(fmt::format("{}: no valid JSON: {}", entry.shown, error.what()));
        }
        std::vector<std::string> texts;
        CollectTexts(asset, texts);
        for (const std::string& reference : texts) {
            if (!IsEntryReference(reference)) continue;
            if (const std::string fault = FaultOf(entries, reference); !fault.empty())
                throw PackError(fmt::format("{}:{}: {}", entry.shown, LineOf(text, reference), fault));
        }
    }
}

}  // namespace

void CheckContent(const ContentManifest& manifest) {
    CompileLua(manifest);
    ResolveAssetReferences(manifest);
}

}  // namespace keln::pack
