/*
 * Works out what a shader is drawn with. Values come from the material first and then from the
 * shader's defaults, enabled keywords become a bit mask, and a pass's state is its declared one
 * with the bound fields replaced by property values.
 */
#include "platform/graphics/material.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/core/error.h"

namespace platform {

Material::Material(Ref<Shader> shader) : shader(shader) { setName(shader->name()); }

Material::Material(Ref<Material> original)
    : PropertyBlock(*original),
      shader(original->shader),
      keywords_(original->keywords_),
      renderQueue_(original->renderQueue_) {
    setName(original->name());
}

const PropertyValue* Material::Find(PropertyId id) const {
    if (const PropertyValue* own = PropertyBlock::Find(id)) return own;
    return shader ? shader->DefaultOf(id) : nullptr;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::ranges::find(keywords_, keyword) != keywords_.end();
}

// Keeps the list free of duplicates: enabling a keyword twice adds it once, and disabling one that
// is not there does nothing.
void Material::SetKeyword(std::string_view keyword, bool enabled) {
    if (!enabled) {
        std::erase(keywords_, keyword);
    } else if (!IsKeywordEnabled(keyword)) {
        keywords_.emplace_back(keyword);
    }
}

uint32_t Material::keywordBits() const {
    const std::vector<std::string>& declared = shader->definition().keywords;
    uint32_t bits = 0;
    // With A, B and C declared and A and C enabled, the result is 1 | 4 = 5. Enabled keywords that
    // the shader does not declare leave no bit.
    for (size_t i = 0; i < declared.size(); ++i) bits |= uint32_t{IsKeywordEnabled(declared[i])} << i;
    return bits;
}

int32_t Material::renderQueue() const {
    if (renderQueue_ != kShadersQueue) return renderQueue_;
    return shader ? shader->definition().renderQueue : RenderQueue::kOpaque;
}

RenderState Material::StateOf(int32_t pass, const PropertyBlock* overrides) const {
    if (pass < 0 || pass >= shader->passCount()) {
        throw OutOfRangeError(fmt::format("The shader \"{}\" has no pass {}", shader->name(), pass));
    }
    const ShaderPass& declared = shader->definition().passes[pass];
    RenderState state = declared.state;
    for (const auto& [field, property] : declared.bindings) {
        // Chosen for each property by itself, so overrides that set one bound property leave the
        // others to the material.
        const PropertyBlock& values = overrides && overrides->Find(property) ? *overrides : *this;
        SetStateField(state, field, values.GetInt(property));
    }
    return state;
}

}  // namespace platform
