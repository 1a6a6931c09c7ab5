#pragma once

#include "platform/graphics/property_block.h"
#include "platform/graphics/render_state.h"

namespace platform {

/// A property that a shader declares. The kind of its default is its kind: a `float`, `vec4`, `mat4` or `sampler2D`
/// uniform of that name, which the sources use without declaring it. A missing texture samples as white.
struct PropertyDeclaration {
    PropertyId id;
    PropertyValue fallback;

    static PropertyDeclaration Float(PropertyId id, float value = 0) { return {id, value}; }
    static PropertyDeclaration Vector(PropertyId id, Vector4 value = {}) { return {id, value}; }
    static PropertyDeclaration Colour(PropertyId id, Color value = Color::kWhite) { return {id, value.ToVector4()}; }
    static PropertyDeclaration Matrix(PropertyId id) { return {id, Matrix4x4::kIdentity}; }
    static PropertyDeclaration Sampler(PropertyId id) { return {id, Ref<Texture>()}; }
};

/// A part of the render state that follows a float property.
struct StateBinding {
    StateField field;
    PropertyId property;
};

/// One drawing of the triangles. The sources are GLSL ES 3.00; docs/drawing.md lists what they find declared.
struct ShaderPass {
    /// Defines `vec4 Place()`, the vertex in clip space. Empty for the usual placement.
    std::string vertex{};
    /// Defines `vec4 Shade()`, the fragment's colour.
    std::string fragment{};
    RenderState state{};
    std::vector<StateBinding> bindings{};
};

struct ShaderDefinition {
    std::string name{};
    std::vector<PropertyDeclaration> properties{};
    /// Each is a macro in the sources while the material has it enabled. At most 32.
    std::vector<std::string> keywords{};
    int32_t renderQueue = RenderQueue::kOpaque;
    /// Its vertices must arrive as the mesh has them, so no two meshes are merged into one call.
    bool needsObjectSpace = false;
    std::vector<ShaderPass> passes{};
};

/// A way of drawing, which materials fill in. It never changes. Main thread only.
class Shader final : public Object {
public:
    /// Throws `ArgumentError` for a definition that cannot work. The sources are compiled when first drawn with.
    explicit Shader(ShaderDefinition definition);

    /// Lets `Find` make the shader whenever it is asked for. It takes the place of any other of that name.
    static void Register(ShaderDefinition definition);
    /// A live shader of that name, loaded ones included; else a registered or built-in one; else null.
    static Ref<Shader> Find(std::string_view name);

    const ShaderDefinition& definition() const { return definition_; }
    int32_t passCount() const { return static_cast<int32_t>(definition_.passes.size()); }
    /// Null when it declares no such property.
    const PropertyValue* DefaultOf(PropertyId id) const;

private:
    ShaderDefinition definition_;
};

}  // namespace platform
