/*
 * Compiles one variant of a shader pass into an OpenGL program and sets its uniforms for a draw.
 * The constructor wraps the pass's own source in shared declarations and main functions, links
 * both stages and looks up the uniforms. Use then activates the program, sets the fixed uniforms
 * and gives each property found the first fitting value from the draw's state. A compile error is
 * logged, not thrown, and leaves the program's name at 0.
 */
#include "platform/desktop/gl/gl_program.h"

#include <fmt/core.h>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/scope_exit.h"
#include "platform/desktop/gl/gl_geometries.h"
#include "platform/device/frame_time.h"

namespace platform {
namespace {

// VARYING is defined as out for the vertex stage and as in for the fragment stage, so one text
// declares both ends and they cannot disagree.
constexpr char kShared[] = R"(
precision highp float;
precision highp int;
uniform mat4 u_model, u_view, u_projection;
uniform vec4 u_clipRect;
uniform float u_time;
VARYING vec4 v_color, v_uv0, v_uv1, v_uv2, v_uv3, v_custom;
VARYING vec2 v_clipPoint;
float SeparateAlpha(sampler2D alphaTexture, vec2 uv) {
    vec4 texel = texture(alphaTexture, uv);
    return texel.r * texel.a;
}
)";

constexpr char kVertexHelpers[] = R"(
vec4 ToClipSpace(vec3 position) { return u_projection * (u_view * (u_model * vec4(position, 1.0))); }
)";

// Stands in for the vertex source of a pass that brings none; kVertexMain needs a Place function
// either way.
constexpr char kUsualPlacement[] = "vec4 Place() { return ToClipSpace(a_position); }";

// Place runs last, so a pass's own version can overwrite the varyings set before it, v_custom
// among them. v_clipPoint holds the position before u_model is applied, so the clip rectangle is
// compared in the geometry's own coordinates.
constexpr char kVertexMain[] = R"(
void main() {
    v_color = a_color;
    v_uv0 = vec4(a_uv0xy, a_uv0zw);
    v_uv1 = a_uv1;
    v_uv2 = a_uv2;
    v_uv3 = a_uv3;
    v_custom = vec4(0.0);
    v_clipPoint = a_position.xy;
    gl_Position = Place();
}
)";

// The lower edges of the clip rectangle are inside and the upper ones outside: from 0 to 10, a
// point at 0 is drawn and one at 10 is not. So rectangles side by side do not both draw their
// common edge. ALPHA_CLIP takes effect when it is among the shader's keywords and switched on.
constexpr char kFragmentMain[] = R"(
out vec4 o_color;
void main() {
    o_color = Shade();
#ifdef CLIP_RECT
    if (any(lessThan(v_clipPoint, u_clipRect.xy)) || any(greaterThanEqual(v_clipPoint, u_clipRect.zw))) discard;
#endif
#ifdef ALPHA_CLIP
    if (o_color.a < 0.001) discard;
#endif
}
)";

/// In the order of `PropertyValue`.
constexpr const char* kUniformTypes[] = {"float", "vec4", "mat4", "sampler2D"};

std::string Declarations(const ShaderDefinition& definition, GlProgram::Variant variant) {
    std::string text = variant.clips ? "#define CLIP_RECT 1\n" : "";
    for (size_t i = 0; i < definition.keywords.size(); ++i) {
        // Bit i switches keyword i: bits of 5, binary 101, define the first and the third.
        if (variant.keywordBits >> i & 1) text += fmt::format("#define {} 1\n", definition.keywords[i]);
    }
    text += kShared;
    for (const auto& [id, fallback] : definition.properties) {
        // The kind of the default value decides the uniform's type, so a default at index 1
        // declares a vec4.
        text += fmt::format("uniform {} {};\n", kUniformTypes[fallback.index()], id.name());
    }
    return text;
}

// Shader and program logs are read by functions of the same signature, so one helper serves both.
// A log longer than the buffer is cut short.
[[noreturn]] void ThrowWithLog(GLuint name, decltype(&glGetShaderInfoLog) readLog) {
    char log[2048] = "";
    readLog(name, sizeof log, nullptr, log);
    throw FormatError(log);
}

void Attach(GLuint program, GLenum kind, const std::string& source) {
    const GLuint stage = glCreateShader(kind);
    // The program keeps it for as long as it is attached.
    const ScopeExit release([&] { glDeleteShader(stage); });
    const char* text = source.c_str();
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint compiled = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (!compiled) ThrowWithLog(stage, glGetShaderInfoLog);
    glAttachShader(program, stage);
}

/// "#line" makes the driver's messages count from the start of the pass's own source.
void Link(GLuint program, const ShaderPass& pass, const std::string& declarations) {
    // The version line has to come first in the source. The vertex inputs carry their locations in
    // the text, so none need binding before the link.
    Attach(program, GL_VERTEX_SHADER,
           fmt::format("#version 300 es\n#define VARYING out\n{}{}{}#line 1\n{}\n{}", declarations, kGlVertexInputs,
                       kVertexHelpers, pass.vertex.empty() ? kUsualPlacement : pass.vertex, kVertexMain));
    Attach(program, GL_FRAGMENT_SHADER,
           fmt::format("#version 300 es\n#define VARYING in\n{}#line 1\n{}\n{}", declarations, pass.fragment,
                       kFragmentMain));
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) ThrowWithLog(program, glGetProgramInfoLog);
}

/// The first that is there and of the declared kind: the batch's texture, its overrides, its material, the default.
PropertyValue ValueOf(const PropertyDeclaration& property, const DrawState& state) {
    if (std::holds_alternative<Ref<Texture>>(property.fallback)) {
        // The batch's textures apply only to properties declared as textures under these two ids.
        if (property.id == kMainTextureProperty && state.texture) return state.texture;
        if (property.id == kAlphaTextureProperty && state.alphaTexture) return state.alphaTexture;
    }
    for (const PropertyBlock* values : {state.overrides, static_cast<const PropertyBlock*>(state.material.get())}) {
        const PropertyValue* value = values ? values->Find(property.id) : nullptr;
        // A value of another kind, such as a float where the shader declares a vector, is passed
        // over and the search goes on, because it would not fit the uniform's type.
        if (value && value->index() == property.fallback.index()) return *value;
    }
    return property.fallback;
}

void SetMatrix(GLint location, const Matrix4x4& matrix) {
    // The matrix is stored by columns, as OpenGL expects, so nothing is transposed.
    glUniformMatrix4fv(location, 1, GL_FALSE, &matrix.columns[0].x);
}

}  // namespace

GlProgram::GlProgram(const Shader& shader, Variant variant) : program_(glCreateProgram()) {
    const ShaderDefinition& definition = shader.definition();
    try {
        Link(program_, definition.passes[variant.pass], Declarations(definition, variant));
        FindUniforms(definition);
    } catch (const FormatError& error) {
        // The constructor still completes, so the destructor will run. The name becomes 0, which
        // glDeleteProgram ignores.
        glDeleteProgram(std::exchange(program_, 0));
        Log::Error(fmt::format("Pass {} of the shader \"{}\" does not compile: {}", variant.pass, definition.name,
                               error.what()));
    }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

void GlProgram::FindUniforms(const ShaderDefinition& definition) {
    // Uniforms that the linked program does not use have location -1. The glUniform calls ignore
    // it, so these fixed ones need no check.
    model_ = glGetUniformLocation(program_, "u_model");
    view_ = glGetUniformLocation(program_, "u_view");
    projection_ = glGetUniformLocation(program_, "u_projection");
    clipRect_ = glGetUniformLocation(program_, "u_clipRect");
    time_ = glGetUniformLocation(program_, "u_time");
    for (const PropertyDeclaration& property : definition.properties) {
        const GLint location = glGetUniformLocation(program_, property.id.name().c_str());
        // Unused properties are left out here, which spares Use the search for their values and
        // keeps their textures from taking up units.
        if (location >= 0) uniforms_.push_back({property, location});
    }
}

void GlProgram::Use(const RenderPass& pass, const DrawBatch& batch, GlTextures& textures) const {
    glUseProgram(program_);
    // The glUniform calls act on the program in use, so this must follow glUseProgram.
    SetFixedUniforms(pass, batch);
    GLint unit = 0;
    for (const auto& [property, location] : uniforms_) {
        // ValueOf returns the declared kind, so the one branch below that applies fits the
        // uniform.
        const PropertyValue value = ValueOf(property, batch.state);
        if (const auto* number = std::get_if<float>(&value)) glUniform1f(location, *number);
        if (const auto* vector = std::get_if<Vector4>(&value)) glUniform4fv(location, 1, &vector->x);
        if (const auto* matrix = std::get_if<Matrix4x4>(&value)) SetMatrix(location, *matrix);
        if (const auto* texture = std::get_if<Ref<Texture>>(&value)) {
            // Textures take units 0, 1, 2 and so on in the order of uniforms_, and the sampler is
            // given the number of the unit made active here.
            glActiveTexture(GL_TEXTURE0 + unit);
            glUniform1i(location, unit++);
            // Sampling what is being drawn into is undefined.
            textures.Bind(texture->get() == pass.target ? nullptr : texture->get());
        }
    }
}

void GlProgram::SetFixedUniforms(const RenderPass& pass, const DrawBatch& batch) const {
    SetMatrix(model_, batch.toWorld);
    SetMatrix(view_, pass.view);
    SetMatrix(projection_, pass.projection);
    glUniform1f(time_, static_cast<float>(Time::time()));
    // Without a clip rectangle u_clipRect is left alone. GlDevice picks the variant by the same
    // test, so the one that reads it has it set.
    if (const std::optional<Rect>& clip = batch.state.clip) {
        glUniform4f(clipRect_, clip->x, clip->y, clip->xMax(), clip->yMax());
    }
}

}  // namespace platform
