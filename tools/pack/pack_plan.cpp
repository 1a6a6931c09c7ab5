/*
 * Turns the sources named by a content manifest into a `PackPlan`: finished file bytes, records of
 * the objects inside bundles, and icons. `BuildPlan` runs one step per sort of content, and each
 * step appends to the same plan, so order matters where a step reads what an earlier one added.
 * Files that lie on their own carry a closure that opens an earlier publication's file and
 * compares plain content. Faults in the input are reported as `PackError` with the name or path of
 * what is at fault, and nothing is written to disk here.
 */
#include "tools/pack/pack_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "framework/foundation/resources/resource_cipher.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "platform/content/bundle_file.h"
#include "platform/core/file.h"
#include "platform/core/text.h"
#include "platform/crypto/digest.h"
#include "platform/json/json.h"
#include "platform/modules/module_metadata.h"
#include "platform/modules/module_note.h"
#include "platform/reflect/module.h"
#include "tools/pack/content_checks.h"
#include "tools/pack/lua_page_writer.h"

namespace keln::pack {
namespace {

namespace fs = std::filesystem;

// Turns a platform error into a `PackError` that begins with the path, so that callers need not
// add which source failed.
Bytes ReadSource(const fs::path& path) {
    try {
        return platform::ReadFile(path.string());
    } catch (const platform::Error& error) {
        throw PackError(fmt::format("{}: {}", path.string(), error.what()));
    }
}

/// The regular files below `folder`, by their path relative to it with "/" between steps, in name order.
std::map<std::string, fs::path> FilesBelow(const fs::path& folder) {
    // A sorted map, since a directory iterator promises no order: bundle entries are written in
    // the same order on each run, whatever the file system returns.
    std::map<std::string, fs::path> files;
    std::error_code error;
    // Opening the folder and each step forward report through `error`, which ends the loop; the
    // check after the loop then throws, so that a listing cut short is not taken for a complete
    // one. A folder that does not exist ends up there too.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string relative = fs::relative(it->path(), folder).generic_string();
        files.emplace(std::move(relative), it->path());
    }
    if (error) throw PackError(fmt::format("{}: {}", folder.string(), error.message()));
    return files;
}

/// How a file is opened again to compare it with a new one: inflated when it is a zlib stream, then taken out of
/// its container when it is protected.
std::function<bool(const EarlierFile&)> SameContent(AssetType kind, std::string file, Bytes plain, bool zlib) {
    // The closure owns its copy of the plain content, because the published bytes may be sealed or
    // deflated and could not be compared directly.
    return [kind, file = std::move(file), plain = std::move(plain), zlib](const EarlierFile& earlier) {
        const auto bytes = earlier(kind, file);
        if (!bytes) return false;
        try {
            // Undoes the steps of `WholeFile` in reverse: inflate first, then open the container.
            // Whether there is a container is asked of the earlier bytes themselves, not of the
            // current settings.
            Bytes opened = zlib ? ByteArrayTools::UnZip(*bytes) : *bytes;
            if (ResourceCipher::IsProtected(opened)) opened = ResourceCipher::Unprotect(opened);
            return opened == plain;
        } catch (const std::exception&) {
            // An earlier file that cannot be opened counts as different, so it does not stop the
            // pack.
            return false;
        }
    };
}

// Seals first and deflates second; `SameContent` relies on that order. `bytes` gets the published
// form, while the comparison keeps the plain one.
PackedFile WholeFile(AssetType kind, std::string file, Bytes plain, bool protect, bool zlib) {
    PackedFile packed;
    packed.kind = kind;
    packed.file = file;
    // `plain` is copied, not moved, when there is no protection, because the comparison below
    // still needs it.
    Bytes sealed = protect ? ResourceCipher::Protect(plain) : plain;
    packed.bytes = zlib ? ByteArrayTools::Zip(sealed) : std::move(sealed);
    packed.sameAsEarlier = SameContent(kind, std::move(file), std::move(plain), zlib);
    return packed;
}

// Depends on the path alone: new content under the same path keeps the guid, while a renamed entry
// gets another one.
HashCode GuidOf(std::string_view path) { return HashCode::FromBytes(platform::Md5(platform::AsBytes(path))); }

/// A picture's settings lie beside it as "ok.png.json"; such an entry is no asset of its own.
bool IsSettingsOf(const std::map<std::string, fs::path>& entries, const std::string& path) {
    // For "ok.png.json" the last five characters are cut and "ok.png" is looked up. A "table.json"
    // with no entry named "table" beside it is therefore not a settings file.
    return path.ends_with(".json") && entries.contains(path.substr(0, path.size() - 5));
}

// Puts in all the entries, including settings files and others that get no catalogue record.
// Errors from `ReadSource` pass through unchanged, as they already name the file; errors of the
// writer gain the bundle's name.
Bytes WriteBundle(const std::string& name, const std::map<std::string, fs::path>& entries) {
    try {
        platform::BundleWriter writer(name);
        for (const auto& [path, source] : entries) writer.Add(path, ReadSource(source));
        return writer.ToBytes();
    } catch (const PackError&) {
        throw;
    } catch (const platform::Error& error) {
        throw PackError(fmt::format("bundle {}: {}", name, error.what()));
    }
}

void AddBundles(const ContentManifest& manifest, PackPlan& plan, const Progress& progress) {
    // Maps a catalogued path to the bundle that holds it, across all bundles of the manifest, so
    // that the error for a duplicate can name both.
    std::map<std::string, std::string> owners;
    for (const BundleSource& bundle : manifest.bundles) {
        const auto entries = FilesBelow(bundle.folder);
        if (entries.empty())
            throw PackError(fmt::format("bundle {}: {} holds no file", bundle.file, bundle.folder.string()));
        size_t records = 0;
        for (const auto& [path, source] : entries) {
            if (IsSettingsOf(entries, path)) continue;
            const auto kinds = KindsOfBundleEntry(path);
            if (!kinds.empty()) {
                // Paths without a kind are not checked, so two bundles may each hold a
                // "readme.txt", but not the same "ui/ok.png".
                if (const auto [owner, added] = owners.emplace(path, bundle.file); !added) {
                    throw PackError(fmt::format("{} is in the bundles {} and {}", path, owner->second, bundle.file));
                }
            }
            // One entry can give several records: "ui/ok.png" becomes a texture and a sprite with
            // the same path, bundle and guid, and adds 2 to `records`.
            for (const AssetType kind : kinds) plan.objects.push_back({kind, path, bundle.file, GuidOf(path)});
            records += kinds.size();
        }
        PackedFile packed =
            WholeFile(AssetType::Bundle, bundle.file, WriteBundle(bundle.file, entries), manifest.protect, false);
        packed.dependencies = bundle.dependencies;
        progress(fmt::format("bundle {}: {} entries, {} catalogued, {} bytes", bundle.file, entries.size(), records,
                             packed.bytes.size()));
        plan.files.push_back(std::move(packed));
    }
}

/// Each icon must show a picture or a stored sprite list that a bundle of this pack holds.
void AddIcons(const ContentManifest& manifest, PackPlan& plan, const Progress& progress) {
    for (const IconSource& icon : manifest.icons) {
        // A movie icon needs a record made from an ".asset" entry, any other icon the sprite
        // record of a picture. The search goes through `plan.objects`, so `AddBundles` must have
        // run before.
        const AssetType kind = icon.type == IconType::Movie ? AssetType::EngineAsset : AssetType::Sprite;
        const bool held = std::ranges::any_of(
            plan.objects, [&](const BundledObject& object) { return object.kind == kind && object.file == icon.file; });
        if (!held) {
            throw PackError(fmt::format("icon {}: no bundle holds {} {}", icon.key,
                                        kind == AssetType::Sprite ? "the picture" : "the stored object", icon.file));
        }
        plan.icons.push_back(icon);
    }
    if (!plan.icons.empty()) progress(fmt::format("icons: {}", plan.icons.size()));
}

void AddLua(const ContentManifest& manifest, PackPlan& plan, const Progress& progress) {
    if (!manifest.lua) return;
    const LuaSource& lua = *manifest.lua;
    LuaModules modules;
    // The host asks for a module by the bare name of its file, and scripts by its dotted path; both find it, as long
    // as no other module has the same bare name.
    std::map<std::string, std::vector<std::string>> bareNames;
    for (const auto& [path, source] : FilesBelow(lua.folder)) {
        if (!path.ends_with(".lua")) continue;
        std::string key = path.substr(0, path.size() - 4);
        // The bare name is taken while the steps are still divided by "/". "ui/shop/main.lua"
        // gives the key "ui/shop/main" and the bare name "main", and the key then becomes
        // "ui.shop.main". At the top level `rfind` finds nothing, and `npos + 1` wraps to 0, so
        // the bare name is the whole key.
        std::string bare = key.substr(key.rfind('/') + 1);
        std::replace(key.begin(), key.end(), '/', '.');
        // A top-level module is already found by its bare name and needs no alias. The key is
        // copied here, since it is moved into `sources` below.
        if (bare != key) bareNames[std::move(bare)].push_back(key);
        const Bytes text = ReadSource(source);
        modules.sources.emplace(std::move(key), std::string(platform::AsText(text)));
    }
    if (modules.sources.empty()) throw PackError(fmt::format("lua: {} holds no .lua file", lua.folder.string()));
    for (const auto& [bare, keys] : bareNames) {
        // With "ui.main" and "shop.main" the name "main" would be ambiguous, so neither gets it. A
        // real module called "main" also keeps its name from being used as an alias. This can be
        // decided only now that all the modules are known.
        if (keys.size() == 1 && !modules.sources.contains(bare)) modules.aliases.emplace(bare, keys.front());
    }
    const LuaPages pages = WriteLuaPages(modules, lua.pack, lua.mask, manifest.protect);
    // Shared, because the closure is copied into two packed files and both can use one copy of the
    // content.
    const auto content = std::make_shared<LuaPagesContent>(ContentOf(modules, lua.pack, lua.mask));
    // The index records offsets into the pack, so the two are the same as before only together.
    const auto pairSame = [content, index = lua.index, pack = lua.pack](const EarlierFile& earlier) {
        const auto oldIndex = earlier(AssetType::Lua, index);
        const auto oldPack = earlier(AssetType::Lua, pack);
        if (!oldIndex || !oldPack) return false;
        try {
            return ReadLuaPages(*oldIndex, *oldPack) == *content;
        } catch (const std::exception&) {
            return false;
        }
    };
    plan.files.push_back({AssetType::Lua, lua.index, pages.index, pairSame, {}});
    plan.files.push_back({AssetType::Lua, lua.pack, pages.pack, pairSame, {}});
    progress(
        fmt::format("lua: {} modules, pages {} bytes, index {}", modules.sources.size(), pages.pack.size(), lua.index));
}

void AddModules(const ContentManifest& manifest, const fs::path& modulesFolder, PackPlan& plan,
                const Progress& progress) {
    for (const std::string& name : manifest.modules) {
        const fs::path path = modulesFolder / (name + ".bytes");
        std::error_code error;
        // With the `error` overload a path that cannot be examined does not throw, but is reported
        // like a file that is not there.
        if (!fs::is_regular_file(path, error))
            throw PackError(fmt::format("module {}: no such file {}", name, path.string()));
        Bytes image = ReadSource(path);
        platform::ModuleIdentity identity;
        try {
            // The identity is read from the plain image, so this has to come before `WholeFile`,
            // which may seal it and takes it over by move.
            identity = platform::ReadModuleIdentity(image);
        } catch (const platform::Error& fault) {
            throw PackError(fmt::format("module {}: {}: {}", name, path.string(), fault.what()));
        }
        // The name in the manifest decides the file to read and the path to publish, so an image
        // that was copied under another module's name is refused here.
        if (identity.name != name) {
            throw PackError(fmt::format("module {}: {} names itself \"{}\"", name, path.string(), identity.name));
        }
        // The versions must be equal; a module built for an older interface is refused just as one
        // built for a newer.
        if (identity.interfaceVersion != platform::kModuleInterfaceVersion) {
            throw PackError(fmt::format("module {}: {} was built for interface version {}, the client speaks {}", name,
                                        path.string(), identity.interfaceVersion, platform::kModuleInterfaceVersion));
        }
        PackedFile packed = WholeFile(AssetType::Hotfix, fmt::format("asm/hotfix/{}.bytes", name), std::move(image),
                                      manifest.protect, false);
        progress(fmt::format("module {}: {} bytes", name, packed.bytes.size()));
        plan.files.push_back(std::move(packed));
    }
    // The ending ".dll" is optional in the manifest. "keln.dll" becomes "keln", is looked up as
    // "assets", and is still published as "asm/metadata/keln.bytes".
    for (const std::string& name : manifest.metadata) {
        const std::string_view bare = std::string_view(name).ends_with(".dll")
                                          ? std::string_view(name).substr(0, name.size() - 4)
                                          : std::string_view(name);
        // The framework's own name, "keln", carries the manifest of "assets", the layer that starts game code.
        const platform::Module* module = platform::Module::Find(bare == "keln" ? std::string_view("assets") : bare);
        if (!module) throw PackError(fmt::format("metadata {}: the client has no module \"{}\"", name, bare));
        // Published plain, whatever `manifest.protect` says, unlike the code modules above.
        plan.files.push_back(WholeFile(AssetType::Hotfix, fmt::format("asm/metadata/{}.bytes", bare),
                                       platform::WriteMetadata(*module), false, false));
        progress(fmt::format("metadata {}: the manifest of the client's module", name));
    }
}

/// A language given as a JSON object of texts becomes its key and text pairs; any other source is taken as it is.
Bytes DataContent(const DataSource& data) {
    Bytes source = ReadSource(data.source);
    // The extension is compared exactly, so a language file ending in ".JSON" is taken as it is.
    if (data.kind != AssetType::Lang || data.source.extension() != ".json") return source;
    platform::Json texts;
    try {
        texts = platform::Json::Parse(platform::AsText(source));
    } catch (const platform::Error& error) {
        throw PackError(fmt::format("{}: no valid JSON: {}", data.source.string(), error.what()));
    }
    if (!texts.isObject()) throw PackError(fmt::format("{}: must be an object of texts", data.source.string()));
    ByteWriter pairs;
    // {"ok": "Yes"} is written as the two strings "ok" and "Yes", one after the other. There is no
    // count in front, and an empty object gives no pairs at all. A value that is not a text stops
    // the pack with its key in the message.
    for (const auto& [key, text] : texts.members()) {
        if (!text.isText()) throw PackError(fmt::format("{}: {}: must be a text", data.source.string(), key));
        pairs.WriteString(key);
        pairs.WriteString(text.AsText());
    }
    return pairs.ToBuffer();
}

void AddData(const ContentManifest& manifest, PackPlan& plan, const Progress& progress) {
    for (const DataSource& data : manifest.data) {
        // Each data file has its own protection setting, which is used here instead of the
        // manifest's, and data files are deflated, unlike bundles and modules.
        plan.files.push_back(WholeFile(data.kind, data.file, DataContent(data), data.protect, true));
        progress(fmt::format("{} {}: {} bytes", AssetTypeName(data.kind), data.file, plan.files.back().bytes.size()));
    }
}

// The path alone must be unique: a data file and a bundle with the same path clash although their
// kinds differ. Names in the package and on the site are made from the path without the kind.
void CheckPathsAreOnce(const PackPlan& plan) {
    std::map<std::string, AssetType> seen;
    for (const PackedFile& file : plan.files) {
        if (const auto [taken, added] = seen.emplace(file.file, file.kind); !added) {
            throw PackError(fmt::format("{} is named twice in the content", file.file));
        }
    }
}

}  // namespace

std::vector<AssetType> KindsOfBundleEntry(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    // The ending is lowered first, so "OK.PNG" counts as a picture. For "v1.2/readme" the last dot
    // lies in the folder's name; the ending is then ".2/readme", which is not in the table, and
    // the entry gets no record.
    const std::string extension = platform::ToLower(path.substr(dot));
    static const std::map<std::string, std::vector<AssetType>, std::less<>> kinds = {
        {".prefab", {AssetType::Prefab}},
        {".scene", {AssetType::Scene}},
        {".png", {AssetType::Texture, AssetType::Sprite}},
        {".jpg", {AssetType::Texture, AssetType::Sprite}},
        {".jpeg", {AssetType::Texture, AssetType::Sprite}},
        {".mat", {AssetType::Material}},
        {".shader", {AssetType::Shader}},
        {".anim", {AssetType::Animation}},
        {".controller", {AssetType::Animator}},
        {".wav", {AssetType::Audio}},
        {".ogg", {AssetType::Audio}},
        {".mp3", {AssetType::Audio}},
        {".ttf", {AssetType::Font}},
        {".otf", {AssetType::Font}},
        {".asset", {AssetType::EngineAsset}},
        {".mesh", {AssetType::Fbx}},
    };
    const auto found = kinds.find(extension);
    return found == kinds.end() ? std::vector<AssetType>{} : found->second;
}

PackPlan BuildPlan(const ContentManifest& manifest, const fs::path& modulesFolder, const Progress& progress) {
    PackPlan plan;
    plan.version = manifest.version;
    progress(fmt::format("content {}: version {}, {}", manifest.folder.string(), manifest.version.ToString(),
                         manifest.protect ? "protected" : "plain"));
    // Runs before the bundles, scripts, modules and data are read.
    CheckContent(manifest);
    // The resources bundle goes into a field of its own, not into `plan.files`, so it is neither
    // protected nor checked for a duplicate path there, and its entries add no records to
    // `plan.objects`.
    if (manifest.resources) {
        const auto entries = FilesBelow(*manifest.resources);
        plan.resources = WriteBundle("resources.bundle", entries);
        plan.firstScene = manifest.firstScene;
        progress(fmt::format("resources: {} entries, first scene {}", entries.size(), manifest.firstScene));
    }
    AddBundles(manifest, plan, progress);
    AddLua(manifest, plan, progress);
    AddModules(manifest, modulesFolder, plan, progress);
    AddData(manifest, plan, progress);
    // Has to follow `AddBundles`, whose records it searches.
    AddIcons(manifest, plan, progress);
    // Comes after all the steps that append to `plan.files`, so that clashes between different
    // sorts of content are found as well.
    CheckPathsAreOnce(plan);
    return plan;
}

}  // namespace keln::pack
