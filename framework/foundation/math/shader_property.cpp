/*
 * Looks up the engine's ids for the shared shader names and uses them to set values on materials
 * and renderers. The tables are built on first use and reached through `tables()`, so callers need
 * not call `Init` first, and `property_id` can add names later. Material helpers write to the
 * material itself, while the colour and float helpers for renderers change one value in a copy of
 * the renderer's property block and put it back.
 */
#include "framework/foundation/math/shader_property.h"

#include <fmt/format.h>

#include <unordered_map>

#include "framework/foundation/math/guid.h"
#include "platform/core/error.h"
#include "platform/graphics/material.h"

namespace keln {
namespace ShaderProperty {
namespace {

// `hash_to_property_ids` leads from a name's string hash to its engine id, `shader_map` from a
// keyword's engine id to its text. Both keys are `int32_t`, so the compiler will not notice a hash
// passed for an id.
struct Tables {
    std::unordered_map<int32_t, int32_t> hash_to_property_ids;
    std::unordered_map<int32_t, std::string> shader_map;
    Ids ids;
};

/// Enters `name` into the hash table being made or already made.
int32_t Enter(Tables& into, std::string_view name) {
    const int32_t id = PropertyId(name).number();
    const int32_t hash = GUID::GetHashCode(name);
    // `emplace` leaves an existing entry alone, so the first id stays when this throws. A
    // different name with an equal hash is refused just like a repeat; `property_id("_Color")`
    // throws because `Build` has entered that name.
    if (!into.hash_to_property_ids.emplace(hash, id).second) {
        throw ArgumentError(fmt::format("An item with the same key has already been added. Key: {}", hash));
    }
    return id;
}

// Fills a local that is handed to `Enter`. Calling `tables()` from here would re-enter a static
// that is still being initialised. If a name is refused, the exception leaves that static unbuilt
// and the next use tries again.
Tables Build() {
    Tables made;
#define KELN_LOOK_UP(field, name) made.ids.field = Enter(made, name);
    KELN_SHADER_PROPERTIES(KELN_LOOK_UP)
#undef KELN_LOOK_UP
#define KELN_LOOK_UP_KEYWORD(constant, text, id, mapped) \
    made.ids.id = Enter(made, text);                     \
    if (mapped) made.shader_map.emplace(made.ids.id, text);
    KELN_SHADER_KEYWORDS(KELN_LOOK_UP_KEYWORD)
#undef KELN_LOOK_UP_KEYWORD
    return made;
}

/// Made on first use of anything here, so a name entered through `property_id` meets the built table.
Tables& tables() {
    static Tables built = Build();
    return built;
}

}  // namespace

void Init() { tables(); }
const Ids& ids() { return tables().ids; }

// Adds to the hash table only: `HashToProperty` finds the name afterwards, but `shader_map` gains
// no text for it.
int32_t property_id(std::string_view name) { return Enter(tables(), name); }

int32_t HashToProperty(int32_t hash) {
    const auto& map = tables().hash_to_property_ids;
    const auto found = map.find(hash);
    return found == map.end() ? -1 : found->second;
}

bool IntToKey(int32_t k, std::string& text) {
    const auto& map = tables().shader_map;
    const auto found = map.find(k);
    if (found == map.end()) {
        text.clear();
        return false;
    }
    text = found->second;
    return true;
}

int32_t KEY_VISIBLE() {
    static const int32_t hash = GUID::GetHashCode("VISIBLE");
    return hash;
}

}  // namespace ShaderProperty

namespace EngineMaterialExtensions {

void SetColor(Ref<Material> mat, Color color) {
    if (!mat) return;
    const ShaderProperty::Ids& ids = ShaderProperty::ids();
    if (mat->HasProperty(ids.TintColor)) {
        mat->SetColor(ids.TintColor, color);
    } else if (mat->HasProperty(ids.Color)) {
        mat->SetColor(ids.Color, color);
    }
}

void EnableKey(std::span<const Ref<Material>> list, int32_t key, bool value) {
    std::string text;
    // The text is found once, and the string overload then walks the list.
    if (ShaderProperty::IntToKey(key, text)) EnableKey(list, text, value);
}

void EnableKey(std::span<const Ref<Material>> list, std::string_view key, bool value) {
    for (const Ref<Material>& material : list) {
        if (material) material->SetKeyword(key, value);
    }
}

void SetRenderQueue(std::span<const Ref<Material>> list, int32_t value) {
    for (const Ref<Material>& material : list) {
        if (material) material->setRenderQueue(value);
    }
}

}  // namespace EngineMaterialExtensions

namespace EngineRenderExtentions {
namespace {

template <class Value>
void SetThrough(Renderer& renderer, int32_t property, const Value& value) {
    // Starts from the renderer's current block so that its other values survive: with `_Alpha`
    // already set, setting `_Ratio` writes back both. The shared block is overwritten on each
    // call, so its contents mean nothing between calls.
    PropertyBlock& block = prop();
    block = renderer.propertyBlock;
    block.Set(property, value);
    renderer.propertyBlock = block;
}

}  // namespace

PropertyBlock& prop() {
    static PropertyBlock shared;
    return shared;
}

void SetColor(std::span<const Ref<Renderer>> renderers, int32_t property, Color color) {
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) SetThrough(*renderer, property, color.ToVector4());
    }
}

void SetFloat(std::span<const Ref<Renderer>> renderers, int32_t property, float val) {
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) SetThrough(*renderer, property, val);
    }
}

void SetColor(Ref<Renderer> renderer, int32_t property, Color color) {
    SetThrough(*renderer, property, color.ToVector4());
}

void SetFloat(Ref<Renderer> renderer, int32_t property, float color) { SetThrough(*renderer, property, color); }

void SetShadowCast(std::span<const Ref<Renderer>> renderers, ShadowCasting val) {
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) renderer->shadowCasting = val;
    }
}

}  // namespace EngineRenderExtentions
}  // namespace keln
