/*
 * Logs two reports on loaded resources. Print gathers the names of the loaded materials, textures
 * and meshes; PrintKind tallies each kind, compares it with the tally kept from the previous call
 * and stores the new one in its place. PrintSceneObjectPoolUsage starts from the children of the
 * long-lived object, resolves them to template names, finds the bundles of the prefabs so named,
 * and compares those bundles with the keepForever flags. It keeps nothing between calls, whereas
 * the differences that Print logs depend on when it last ran.
 */
#include "framework/assets/diagnostics/memory_resource_print.h"

#include <fmt/format.h>

#include <unordered_map>
#include <unordered_set>

#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db.h"
#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "platform/core/log.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/texture.h"
#include "platform/reflect/type.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace keln::MemoryResourcePrint {
namespace {

struct Histories {
    std::optional<History> materials, textures, meshs;
};

Histories& H() {
    static Histories histories;
    return histories;
}

// The heading uses the reflected full name; the fallback serves when no reflected type is found.
template <class T>
void Count(std::string_view fallbackName, std::optional<History>& history) {
    std::vector<std::string> names;
    for (const Ref<T>& object : AllObjects<T>()) names.push_back(object->name());
    const Type* type = Type::Find(typeid(T));
    PrintKind(type ? std::string_view(type->fullName()) : fallbackName, names, history);
}

/// An engine object's text form: its name and its class.
std::string ObjectText(const Object& object) {
    return fmt::format("{0} ({1})", object.name(), Type::Of(object).name());
}

// The index maps a name to its place in hash, which keeps the order first met. Its keys view the
// caller's strings, not those in hash, since these move when the vector grows. For a, b, a the
// result is a:2, b:1 and a count of 3.
History Tally(const std::vector<std::string>& names) {
    History current;
    std::unordered_map<std::string_view, size_t> index;
    for (const std::string& name : names) {
        const auto [at, added] = index.emplace(name, current.hash.size());
        if (added) current.hash.emplace_back(name, 0);
        ++current.hash[at->second].second;
    }
    current.count = static_cast<int32_t>(names.size());
    return current;
}

}  // namespace

void PrintKind(std::string_view typeName, const std::vector<std::string>& names, std::optional<History>& history) {
    History current = Tally(names);
    Log::Info(fmt::format("-------- count of <{0}> current:{1} ,history:{2}--------", typeName, current.count,
                          history ? history->count : 0));
    // The first call for a kind has nothing to compare with: it logs a previous count of 0 and
    // only stores the tally.
    if (history) {
        // The keys view strings inside history, so history must stay unchanged until the message
        // is built.
        std::unordered_map<std::string_view, int32_t> before;
        for (const auto& [name, count] : history->hash) before.emplace(name, count);
        std::string message = fmt::format("dif<{0}>--------------\r\n", typeName);
        std::unordered_map<std::string_view, bool> now;
        for (const auto& [name, count] : current.hash) {
            now.emplace(name, true);
            const auto found = before.find(name);
            if (found == before.end()) {
                message += fmt::format("{0} add {1}\r\n", name, count);
            } else if (count > found->second) {
                message += fmt::format("{0} {1}=>{2} +{3}\r\n", name, count, found->second, count - found->second);
            } else if (count < found->second) {
                message += fmt::format("{0} {1}=>{2} -{3}\r\n", name, count, found->second, found->second - count);
            }
        }
        // Names that vanished do not occur in the current tally, so they need this second pass.
        for (const auto& [name, count] : history->hash) {
            if (!now.contains(name)) message += fmt::format("{0} delete {1}\r\n", name, count);
        }
        Log::Info(message);
    }
    history = std::move(current);
}

void Print() {
    Histories& h = H();
    Count<Material>("Material", h.materials);
    // The 2D textures: render targets are not among them.
    Count<PixelTexture>("PixelTexture", h.textures);
    Count<Mesh>("Mesh", h.meshs);
}

void PrintSceneObjectPoolUsage() {
    // Listing the pools logs those whose template is gone; what follows does not depend on the list.
    SceneObjectPool::GetPoolingPrefabs(LifeMode::LongLife);

    std::unordered_set<std::string> names;
    for (const Ref<Transform>& child : SceneObjectUtils::longLiveObject()->transform()->children()) {
        const Ref<SceneObject> object = child->sceneObject();
        // A pooled instance is known by its template's name, because the catalogue is searched by
        // prefab name; an object without this component stands under its own.
        if (const Ref<IPrefabSource> info = object->GetComponent<IPrefabSource>()) {
            if (const Ref<SceneObject> prefab = info->prefab()) {
                names.insert(prefab->name());
            } else {
                Log::Error(fmt::format("{0} has info {1} but no prefab", ObjectText(*object),
                                       ObjectText(*dynamic_cast<Object*>(info.get()))));
            }
        } else {
            names.insert(object->name());
        }
    }

    // In the order first added, so that the report reads the same on every run.
    std::vector<std::shared_ptr<Asset_Bundle>> used;
    std::unordered_set<const Asset_Bundle*> usedSet;
    // The set admits each bundle once and the vector fixes the order. The set's bare pointers stay
    // valid because the vector shares ownership of the bundles.
    auto use = [&](const std::shared_ptr<Asset_Bundle>& bundle) {
        if (usedSet.insert(bundle.get()).second) used.push_back(bundle);
    };
    // Without a catalogue both sheets are null and the report is empty.
    const std::shared_ptr<AssetDB> db = AssetDB::instance();
    if (const AssetSheet* prefabs = db ? db->Sheet(AssetType::Prefab) : nullptr) {
        for (const std::shared_ptr<Asset>& entry : prefabs->Snapshot()) {
            if (!names.contains(entry->name())) continue;
            const auto* address = dynamic_cast<const AddressAsset*>(entry.get());
            const std::shared_ptr<Asset_Bundle> bundle = address ? address->bundle() : nullptr;
            if (!bundle) continue;
            for (const std::shared_ptr<Asset_Bundle>& dependency : bundle->relatedBundles()) use(dependency);
            use(bundle);
        }
    }
    std::string message;
    for (const std::shared_ptr<Asset_Bundle>& bundle : used) {
        if (!bundle->keepForever) message += fmt::format("miss deleted: {0}\r\n", bundle->name());
    }
    if (const AssetSheet* bundles = db ? db->Sheet(AssetType::Bundle) : nullptr) {
        for (const std::shared_ptr<Asset_Bundle>& bundle : bundles->ToArray<Asset_Bundle>()) {
            // A bundle that is neither used nor flagged to stay gets no line.
            if (bundle->keepForever && !usedSet.contains(bundle.get())) {
                message += fmt::format("not using but keep: {0}\r\n", bundle->name());
            }
        }
    }
    Log::Info(message);
}

void PrintUnloadingElement(std::string_view, Ref<Object>) {}

}  // namespace keln::MemoryResourcePrint
