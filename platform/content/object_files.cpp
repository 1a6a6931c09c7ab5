#include "platform/content/object_files.h"

#include <fmt/core.h>

#include "platform/content/asset_path.h"
#include "platform/content/fault_place.h"
#include "platform/scene/data_object.h"

namespace platform {
namespace {

// No member can have these names, so they share a JSON object with the members.
constexpr std::string_view kTypeKey = "$type";
constexpr std::string_view kIdKey = "$id";

std::vector<Json> ItemsAt(const Json& object, std::string_view key) {
    if (object.Contains(key) && !object[key].isArray()) throw FormatError(fmt::format("{}: Expected a list", key));
    return object[key].items();
}

/// Takes the key out of `fields`, so that only members are left.
std::string TakeText(AssetEntry& entry, Json& fields, std::string_view key) {
    std::string text = entry.Read<std::string>(fields, key);
    if (fields.isObject()) fields.Remove(key);
    return text;
}

const Type& TakeType(AssetEntry& entry, Json& fields) {
    const std::string name = TakeText(entry, fields, kTypeKey);
    if (name.empty()) throw FormatError(fmt::format("Expected an object with a {}", kTypeKey));
    const Type* type = Type::Find(name);
    if (!type) throw FormatError(fmt::format("Unknown type {}", name));
    return *type;
}

void AddComponent(AssetEntry& entry, SceneObject& object, Json fields, const std::string& place) {
    const Type& type = TakeType(entry, fields);
    const Ref<Component> component =
        &type == &TypeOf<Transform>() ? Ref<Component>(object.transform()) : object.AddComponent(type);
    if (std::string id = TakeText(entry, fields, kIdKey); !id.empty()) entry.Add(component, std::move(id));
    entry.Later([&entry, component, fields, place = fmt::format("{} ({})", place, type.fullName())] {
        At(place, [&] { entry.Fill(component, fields); });
    });
}

std::string NameOf(AssetEntry& entry, const Json& json, std::string_view fallback = {}) {
    std::string name = entry.Read(json, "name", std::string(fallback));
    if (name.empty()) throw FormatError("Expected an object with a name");
    return name;
}

/// `place` is the object's path in its file. The recursion is as deep as the JSON, which is bounded.
void BuildTree(AssetEntry& entry, Ref<SceneObject> object, const Json& json, const std::string& place) {
    const std::vector<Json> children = At(place, [&] {
        AllowOnlyKeys(json, {"name", kIdKey, "active", "layer", "components", "children"});
        const std::string id = entry.Read<std::string>(json, kIdKey);
        entry.Add(object, id.empty() ? object->name() : id);
        object->SetActive(entry.Read(json, "active", true));
        object->layer = entry.Read<int32_t>(json, "layer");
        for (const Json& fields : ItemsAt(json, "components")) AddComponent(entry, *object, fields, place);
        return ItemsAt(json, "children");
    });
    for (const Json& child : children) {
        const std::string name = At(place, [&] { return NameOf(entry, child); });
        BuildTree(entry, SceneObject::Create(name, object->transform()), child, place + "/" + name);
    }
}

}  // namespace

void BuildTemplate(AssetEntry& entry, Json json) {
    const std::string name = NameOf(entry, json, StemOf(entry.path()));
    BuildTree(entry, entry.Add(SceneObject::CreateTemplate(name)), json, name);
}

std::vector<Ref<SceneObject>> BuildScene(AssetEntry& entry, Json json) {
    AllowOnlyKeys(json, {"objects"});
    std::vector<Ref<SceneObject>> roots;
    for (const Json& root : ItemsAt(json, "objects")) {
        const std::string name = NameOf(entry, root);
        roots.push_back(entry.Add(SceneObject::CreateTemplate(name)));
        BuildTree(entry, roots.back(), root, name);
    }
    return roots;
}

void BuildDataObject(AssetEntry& entry, Json json) {
    const Type& type = TakeType(entry, json);
    if (!type.Is(TypeOf<DataObject>())) throw FormatError(fmt::format("{} is not a data object", type.fullName()));
    const Ref<Object> object = entry.Add(*type.CreateDefault().ifObject());
    entry.Later([&entry, object, json] { entry.Fill(object, json); });
}

}  // namespace platform
