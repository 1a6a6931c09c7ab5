/*
 * Shares stencil variants of materials among their users. Acquire finds or makes the variant for a
 * base and its settings, counts the new holder and gives up the one held before; Release destroys
 * a variant with its last holder. FollowBases copies a base again when its shader, keywords or
 * values have changed since the last copy. The list of variants is one for the whole process, and
 * its entries move as it grows or shrinks, so references into it are short-lived.
 */
#include "platform/canvas/stencil_material.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/graphics/built_in_shaders.h"

namespace platform {
namespace {

struct Variant {
    Ref<Material> base;
    StencilMaterial::Settings settings;
    Ref<Material> material;
    int32_t holders = 0;

    /// The base as it was last copied. A modifier may have changed the variant since.
    PropertyBlock values{};
    Ref<Shader> shader{};
    uint32_t keywordBits = 0;

    bool IsBehindBase() const {
        if (!base || !base->shader || !material) return false;
        // Compared with the saved copy, not with the variant, so that changes made by a modifier
        // do not count as the base's.
        return shader != base->shader || keywordBits != base->keywordBits() || !values.HasSameValues(*base);
    }

    void CopyBase() {
        values = *base;
        shader = base->shader;
        keywordBits = base->keywordBits();

        static_cast<PropertyBlock&>(*material) = values;
        material->shader = shader;
        for (const std::string& keyword : shader->definition().keywords) {
            material->SetKeyword(keyword, base->IsKeywordEnabled(keyword));
        }
        // The stencil state and the clip keyword come after the copy, which would otherwise
        // overwrite them with the base's.
        BuiltInShaders::SetStencil(*material, settings.stencil, settings.colorMask);
        if (settings.stencil.operation != StencilOperation::Keep)
            material->SetKeyword(BuiltInShaders::kAlphaClip, true);
    }
};

std::vector<Variant>& Variants() {
    static std::vector<Variant> variants;
    return variants;
}

Variant& FindOrMake(Ref<Material> base, const StencilMaterial::Settings& settings) {
    const auto found = std::ranges::find_if(Variants(), [&](const Variant& variant) {
        return variant.base == base && variant.settings == settings && variant.material;
    });
    if (found != Variants().end()) return *found;

    // Starts with no holders; Acquire adds the first.
    Variant& made = Variants().emplace_back(Variant{base, settings, Create<Material>(base)});
    made.material->setName(fmt::format("{} (stencil {})", base->name(), settings.stencil.reference));
    made.CopyBase();
    return made;
}

}  // namespace

Ref<Material> StencilMaterial::Acquire(Ref<Material> base, const Settings& settings) {
    if (!base || !BuiltInShaders::SupportsStencil(*base)) {
        if (base) Log::Warning(fmt::format("The material {} does not work with stencil masks", base->name()), base);
        Release();
        return base;
    }
    // Counted before the release, which may be of the same variant.
    Variant& variant = FindOrMake(base, settings);
    ++variant.holders;
    // Taken out before the release, which may erase an entry and leave `variant` referring to
    // another or to none.
    const Ref<Material> material = variant.material;
    Release();
    return held_ = material;
}

void StencilMaterial::Release() {
    if (held_.isNull()) return;
    const auto variant = std::ranges::find(Variants(), std::exchange(held_, nullptr), &Variant::material);
    if (--variant->holders > 0) return;
    DestroyImmediate(variant->material);
    Variants().erase(variant);
}

void StencilMaterial::FollowBases() {
    for (Variant& variant : Variants()) {
        if (variant.IsBehindBase()) variant.CopyBase();
    }
}

}  // namespace platform
