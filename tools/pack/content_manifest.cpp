/*
 * Turns content.json into a checked ContentManifest and stops at the first fault with a PackError.
 * ReadContentManifest parses the text and hands the root object to one reader per section; these
 * rely on the small Require and Optional helpers for kinds, paths and versions. A Place travels
 * beside the JSON node being read, so that a fault deep in a list can still name its member.
 * Source folders and files are looked up on disk, while a catalogue path such as an icon's file is
 * checked for its form alone.
 */
#include "tools/pack/content_manifest.h"

#include <fmt/format.h>

#include <charconv>
#include <initializer_list>
#include <set>

#include "platform/core/file.h"
#include "platform/core/safe_path.h"
#include "platform/json/json.h"

namespace keln::pack {
namespace {

namespace fs = std::filesystem;
using platform::Json;

constexpr std::string_view kManifest = "content.json";

/// A member's place, for messages: "content.json: bundles[1].folder".
class Place {
public:
    explicit Place(std::string text) : text_(std::move(text)) {}
    // Both operators return a new Place and leave this one as it was, so a loop can derive many
    // places from one base. Since [] binds tighter than /, callers must write (place /
    // "bundles")[i]; without the brackets the index would pick a character of the literal.
    Place operator/(std::string_view key) const { return Place(fmt::format("{}.{}", text_, key)); }
    Place operator[](size_t index) const { return Place(fmt::format("{}[{}]", text_, index)); }
    // Being noreturn, this lets a function such as RequireDataKind end in a failure without a
    // return value.
    [[noreturn]] void Fail(std::string_view what) const { throw PackError(fmt::format("{}: {}", text_, what)); }

private:
    std::string text_;
};

// Makes a misspelt optional member a fault, where it would otherwise pass unnoticed and leave the
// default in force. Each list of known names must therefore grow together with the code that reads
// a new member. The object's kind has to be checked first.
void RefuseUnknownMembers(const Json& object, const Place& place, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.members()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) (place / key).Fail("unknown member");
    }
}

// Hands the node back so that a check and a use fit in one expression. The result is a Json by
// value, not a reference to the argument.
Json RequireKind(const Json& node, Json::Kind kind, std::string_view kindName, const Place& place) {
    if (node.kind() != kind) place.Fail(fmt::format("must be {}", kindName));
    return node;
}

std::string RequireText(const Json& node, const Place& place) {
    RequireKind(node, Json::Kind::Text, "a text", place);
    return node.AsText();
}

bool OptionalBool(const Json& object, std::string_view key, bool fallback, const Place& place) {
    // Only an absent member gives the fallback; one that is present with another kind is a fault.
    if (!object.Contains(key)) return fallback;
    RequireKind(object[key], Json::Kind::Bool, "true or false", place / key);
    return object[key].AsBool();
}

/// A path that the client will join to its roots: relative, no "..", no NUL, no "!/", no empty step.
std::string RequireCataloguePath(const Json& node, const Place& place) {
    std::string path = RequireText(node, place);
    // The empty test comes first because back() on an empty string is undefined. The tests after
    // IsSafeRelativePath narrow the path to one spelling: "a//b", "a/" and "a\b" are all refused,
    // so paths can later be compared as plain texts.
    if (path.empty() || !platform::IsSafeRelativePath(path) || path.find("//") != std::string::npos ||
        path.back() == '/' || path.find('\\') != std::string::npos) {
        place.Fail(fmt::format("\"{}\" is no relative path of the form a/b.c", path));
    }
    return path;
}

/// A file or folder inside the content folder.
fs::path RequireSource(const fs::path& folder, const Json& node, const Place& place, bool wantFolder) {
    // Source paths follow the catalogue rules too, so a folder is written "ui/main" and not
    // "ui/main/".
    const std::string relative = RequireCataloguePath(node, place);
    const fs::path path = platform::SafeJoin(folder.string(), relative);
    std::error_code error;
    // With the error_code overloads a path that cannot be examined counts as not found and gets
    // the message below, instead of a filesystem exception.
    const bool found = wantFolder ? fs::is_directory(path, error) : fs::is_regular_file(path, error);
    if (!found) place.Fail(fmt::format("no such {} {}", wantFolder ? "folder" : "file", path.string()));
    return path;
}

std::vector<Json> OptionalArray(const Json& object, std::string_view key, const Place& place) {
    if (!object.Contains(key)) return {};
    // The list is returned by value because RequireKind yields a temporary Json that is gone once
    // this statement ends.
    return RequireKind(object[key], Json::Kind::Array, "a list", place / key).items();
}

int64_t RequireVersion(const Json& node, const Place& place) {
    const std::string text = RequireText(node, place);
    const auto word = ParseVersionWord(text);
    if (!word) place.Fail(fmt::format("\"{}\" is no version of the form 1.2.3", text));
    return *word;
}

// Works in three passes: read all the bundles, refuse repeated files, then resolve dependencies.
// Because the names are complete before the last pass, a bundle may depend on one that is listed
// after it.
std::vector<BundleSource> ReadBundles(const fs::path& folder, const Json& root, const Place& place) {
    std::vector<BundleSource> bundles;
    const auto items = OptionalArray(root, "bundles", place);
    for (size_t i = 0; i < items.size(); ++i) {
        const Place at = (place / "bundles")[i];
        const Json item = RequireKind(items[i], Json::Kind::Object, "an object", at);
        RefuseUnknownMembers(item, at, {"file", "folder", "dependencies"});
        BundleSource bundle;
        bundle.file = RequireCataloguePath(item["file"], at / "file");
        bundle.folder = RequireSource(folder, item["folder"], at / "folder", true);
        const auto dependencies = OptionalArray(item, "dependencies", at);
        for (size_t d = 0; d < dependencies.size(); ++d) {
            bundle.dependencies.push_back(RequireCataloguePath(dependencies[d], (at / "dependencies")[d]));
        }
        bundles.push_back(std::move(bundle));
    }
    std::set<std::string> files;
    for (size_t i = 0; i < bundles.size(); ++i) {
        // insert reports false for a file already in the set, so the fault points at the later of
        // the two bundles.
        if (!files.insert(bundles[i].file).second) ((place / "bundles")[i] / "file").Fail("is named twice");
    }
    for (size_t i = 0; i < bundles.size(); ++i) {
        for (size_t d = 0; d < bundles[i].dependencies.size(); ++d) {
            if (!files.contains(bundles[i].dependencies[d])) {
                (((place / "bundles")[i] / "dependencies")[d]).Fail("names no bundle of this content");
            }
        }
    }
    return bundles;
}

// No "lua" member means a pack without Lua. When it is there, only "folder" is required; index,
// pack and mask have defaults.
std::optional<LuaSource> ReadLua(const fs::path& folder, const Json& root, const Place& place) {
    if (!root.Contains("lua")) return std::nullopt;
    const Place at = place / "lua";
    const Json lua = RequireKind(root["lua"], Json::Kind::Object, "an object", at);
    RefuseUnknownMembers(lua, at, {"folder", "index", "pack", "mask"});
    LuaSource source;
    source.folder = RequireSource(folder, lua["folder"], at / "folder", true);
    source.index = lua.Contains("index") ? RequireCataloguePath(lua["index"], at / "index") : "lua/meta64.bytes";
    source.pack = lua.Contains("pack") ? RequireCataloguePath(lua["pack"], at / "pack") : "lua/pages.bytes";
    // The file name must match as a whole step, hence the separate tests with a leading "/" and
    // for the bare name: "lua/meta32.bytes" and "meta32.bytes" pass, "lua/mymeta32.bytes" does
    // not.
    if (!source.index.ends_with("/meta64.bytes") && !source.index.ends_with("/meta32.bytes") &&
        source.index != "meta64.bytes" && source.index != "meta32.bytes") {
        (at / "index").Fail("must end in meta64.bytes or meta32.bytes, which the client looks for");
    }
    // Compared after the defaults are filled in, so a pack named "lua/meta64.bytes" is refused
    // even when the manifest gives no index.
    if (source.pack == source.index) (at / "pack").Fail("is the index itself");
    if (lua.Contains("mask")) {
        const Json mask = lua["mask"];
        // The range is tested on the 64-bit value, so a number too large for int32_t is refused
        // here and the narrowing read below cannot lose bits.
        if (mask.kind() != Json::Kind::Integer || mask.AsInt64() < 0 || mask.AsInt64() > 0xFFFFFF) {
            (at / "mask").Fail("must be a whole number from 0 to 16777215 (value, position and step bytes)");
        }
        source.mask = mask.AsInt32();
    }
    return source;
}

// Used for both "modules" and "metadata". Repeats are looked for within one list only, so the same
// name may stand in both.
std::vector<std::string> ReadNames(const Json& root, std::string_view key, const Place& place) {
    std::vector<std::string> names;
    const auto items = OptionalArray(root, key, place);
    for (size_t i = 0; i < items.size(); ++i) {
        const Place at = (place / key)[i];
        std::string name = RequireText(items[i], at);
        if (name.empty() || !platform::IsSafeRelativePath(name) || name.find('/') != std::string::npos) {
            at.Fail(fmt::format("\"{}\" is no module name", name));
        }
        if (std::find(names.begin(), names.end(), name) != names.end()) at.Fail("is named twice");
        names.push_back(std::move(name));
    }
    return names;
}

AssetType RequireDataKind(const Json& node, const Place& place) {
    const std::string name = RequireText(node, place);
    // These four kinds are the ones a data entry may have; another AssetType is refused even
    // though it has a name of its own.
    for (const AssetType kind : {AssetType::Lang, AssetType::Buffer, AssetType::Tree, AssetType::Machine}) {
        if (name == AssetTypeName(kind)) return kind;
    }
    place.Fail(fmt::format("\"{}\" is no data kind: Lang, Buffer, Tree or Machine", name));
}

std::vector<DataSource> ReadData(const fs::path& folder, const Json& root, bool protect, const Place& place) {
    std::vector<DataSource> data;
    const auto items = OptionalArray(root, "data", place);
    for (size_t i = 0; i < items.size(); ++i) {
        const Place at = (place / "data")[i];
        const Json item = RequireKind(items[i], Json::Kind::Object, "an object", at);
        RefuseUnknownMembers(item, at, {"kind", "file", "source", "protected"});
        DataSource entry;
        entry.kind = RequireDataKind(item["kind"], at / "kind");
        entry.file = RequireCataloguePath(item["file"], at / "file");
        entry.source = RequireSource(folder, item["source"], at / "source", false);
        // The manifest's own "protected" flag is only a default, and only for languages. With it
        // set, a Lang entry without the member is protected and a Buffer entry is not, while a
        // Lang entry can still opt out with false. Without the kind test here, the check below
        // would refuse every other data entry of a protected pack.
        entry.protect = OptionalBool(item, "protected", protect && entry.kind == AssetType::Lang, at);
        if (entry.protect && entry.kind != AssetType::Lang) (at / "protected").Fail("only languages are protected");
        data.push_back(std::move(entry));
    }
    return data;
}

std::vector<IconSource> ReadIcons(const Json& root, const Place& place) {
    std::vector<IconSource> icons;
    const auto items = OptionalArray(root, "icons", place);
    for (size_t i = 0; i < items.size(); ++i) {
        const Place at = (place / "icons")[i];
        const Json item = RequireKind(items[i], Json::Kind::Object, "an object", at);
        RefuseUnknownMembers(item, at, {"key", "file", "type"});
        IconSource icon;
        icon.key = RequireText(item["key"], at / "key");
        if (icon.key.empty()) (at / "key").Fail("is empty");
        // Only earlier icons are compared, as this one is appended at the end of the loop; a
        // repeated key is thus reported at its second place.
        for (const IconSource& earlier : icons) {
            if (earlier.key == icon.key) (at / "key").Fail(fmt::format("\"{}\" is listed twice", icon.key));
        }
        icon.file = RequireCataloguePath(item["file"], at / "file");
        if (item.Contains("type")) {
            const std::string type = RequireText(item["type"], at / "type");
            if (type != "Image" && type != "Movie")
                (at / "type").Fail(fmt::format("\"{}\" is no icon type: Image or Movie", type));
            icon.type = type == "Movie" ? IconType::Movie : IconType::Image;
        }
        icons.push_back(std::move(icon));
    }
    return icons;
}

}  // namespace

std::optional<int64_t> ParseVersionWord(std::string_view text) {
    int64_t parts[3] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at == end || *at != '.') return std::nullopt;
            ++at;
        }
        // from_chars would accept a minus sign, so a digit is demanded first. Leading zeros do
        // pass: "01.2.3" reads as 1.2.3.
        if (at == end || *at < '0' || *at > '9') return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        // Digits beyond the range of int64_t end here, before the limits of the single parts are
        // tested.
        if (error != std::errc()) return std::nullopt;
        at = next;
    }
    // Text left over after the third number, as in "1.2.3b", is refused. The limits keep each part
    // inside its own bits, so that none spills into its neighbour.
    if (at != end || parts[0] > 0xFFFF || parts[1] > 0xFFFF || parts[2] > INT32_MAX) return std::nullopt;
    // Major takes bits 48 to 63, minor bits 32 to 47 and point the low 32. For "1.2.3" that is
    // 281474976710656 + 8589934592 + 3 = 281483566645251. A major of 32768 or more sets the top
    // bit, which makes the signed word negative.
    return static_cast<int64_t>((static_cast<uint64_t>(parts[0]) << 48) | (static_cast<uint64_t>(parts[1]) << 32) |
                                static_cast<uint64_t>(parts[2]));
}

ContentManifest ReadContentManifest(const fs::path& folder) {
    const Place place{(folder / kManifest).string()};
    std::error_code error;
    // Tested before the file is read, so that a wrong folder is not reported as a missing
    // manifest.
    if (!fs::is_directory(folder, error)) throw PackError(fmt::format("{}: no such content folder", folder.string()));
    const auto text = platform::ReadFileIfExists((folder / kManifest).string());
    if (!text) place.Fail("missing");
    Json root;
    try {
        root = Json::Parse(platform::AsText(*text));
    } catch (const platform::Error& parse) {
        // Parser errors are turned into PackError, so that they carry the manifest's place like
        // the other faults.
        place.Fail(fmt::format("no valid JSON: {}", parse.what()));
    }
    RequireKind(root, Json::Kind::Object, "an object", place);
    RefuseUnknownMembers(root, place,
                         {"version", "sdkVersion", "protected", "resources", "firstScene", "bundles", "lua", "modules",
                          "metadata", "data", "icons"});

    ContentManifest manifest;
    manifest.folder = folder;
    // Asked for separately so that an absent version is reported as missing and not as a value of
    // the wrong kind.
    if (!root.Contains("version")) (place / "version").Fail("missing");
    manifest.version.version = RequireVersion(root["version"], place / "version");
    manifest.version.sdkVer =
        root.Contains("sdkVersion") ? RequireVersion(root["sdkVersion"], place / "sdkVersion") : 0;
    // Must be read before the "data" section, which takes it as the default for its languages.
    manifest.protect = OptionalBool(root, "protected", false, place);
    if (root.Contains("resources"))
        manifest.resources = RequireSource(folder, root["resources"], place / "resources", true);
    if (root.Contains("firstScene"))
        manifest.firstScene = RequireCataloguePath(root["firstScene"], place / "firstScene");
    // "resources" and "firstScene" come together or not at all. An empty firstScene here means the
    // member is absent, since RequireCataloguePath refuses an empty text. After these two checks
    // the scene can be joined to the resources folder, to which it is relative.
    if (!manifest.firstScene.empty() && !manifest.resources) (place / "firstScene").Fail("needs \"resources\"");
    if (manifest.resources && manifest.firstScene.empty()) (place / "firstScene").Fail("missing");
    if (manifest.resources &&
        !fs::is_regular_file(platform::SafeJoin(manifest.resources->string(), manifest.firstScene), error)) {
        (place / "firstScene").Fail(fmt::format("no such scene in {}", manifest.resources->string()));
    }
    manifest.bundles = ReadBundles(folder, root, place);
    manifest.lua = ReadLua(folder, root, place);
    manifest.modules = ReadNames(root, "modules", place);
    manifest.metadata = ReadNames(root, "metadata", place);
    manifest.data = ReadData(folder, root, manifest.protect, place);
    manifest.icons = ReadIcons(root, place);
    return manifest;
}

}  // namespace keln::pack
