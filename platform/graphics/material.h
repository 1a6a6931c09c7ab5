#pragma once

#include "platform/graphics/shader.h"

namespace platform {

/// A shader with values for its properties. What has not been set reads as the shader's default; what the shader does
/// not declare is kept, for a later shader. It owns neither shader nor textures. Main thread only.
class Material final : public Object, public PropertyBlock {
public:
    static constexpr int32_t kShadersQueue = -1;

    /// Takes the shader's name. Throws when there is no shader.
    explicit Material(Ref<Shader> shader);
    /// A copy that goes its own way, under the same name.
    explicit Material(Ref<Material> original);

    /// Nothing is drawn without one.
    Ref<Shader> shader;

    /// Whether the shader declares it.
    bool HasProperty(PropertyId id) const { return shader && shader->DefaultOf(id); }
    const PropertyValue* Find(PropertyId id) const override;

    Color color() const { return GetColor(kColorProperty); }
    void setColor(Color color) { SetColor(kColorProperty, color); }
    Ref<Texture> mainTexture() const { return GetTexture(kMainTextureProperty); }
    void setMainTexture(Ref<Texture> texture) { SetTexture(kMainTextureProperty, texture); }

    bool IsKeywordEnabled(std::string_view keyword) const;
    void SetKeyword(std::string_view keyword, bool enabled);
    /// Bit n is set when the shader's keyword n is enabled.
    uint32_t keywordBits() const;

    /// The shader's, until one is set. Setting `kShadersQueue` goes back to that.
    int32_t renderQueue() const;
    void setRenderQueue(int32_t queue) { renderQueue_ = queue; }

    /// The state of one of the shader's passes, with the parts filled in that it binds to properties.
    RenderState StateOf(int32_t pass, const PropertyBlock* overrides = nullptr) const;

private:
    std::vector<std::string> keywords_;
    int32_t renderQueue_ = kShadersQueue;
};

}  // namespace platform
