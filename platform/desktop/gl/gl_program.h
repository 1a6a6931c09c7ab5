#pragma once

#include "platform/desktop/gl/gl_textures.h"
#include "platform/graphics/graphics_device.h"

namespace platform {

/// One pass of a shader, compiled with one choice of its keywords. Main thread only.
class GlProgram {
public:
    struct Variant {
        int32_t pass;
        uint32_t keywordBits;
        /// Apart from the others, because a program that may drop fragments loses the early depth test.
        bool clips;

        auto operator<=>(const Variant&) const = default;
    };

    /// Sources that do not compile are logged, and leave it unusable.
    GlProgram(const Shader& shader, Variant variant);
    GlProgram(const GlProgram&) = delete;
    ~GlProgram();

    bool isUsable() const { return program_ != 0; }
    /// Makes it current, with the batch's values and textures.
    void Use(const RenderPass& pass, const DrawBatch& batch, GlTextures& textures) const;

private:
    /// A property that the compiled sources do use.
    struct Uniform {
        PropertyDeclaration property;
        GLint location;
    };

    void FindUniforms(const ShaderDefinition& definition);
    void SetFixedUniforms(const RenderPass& pass, const DrawBatch& batch) const;

    GLuint program_ = 0;
    GLint model_ = -1;
    GLint view_ = -1;
    GLint projection_ = -1;
    GLint clipRect_ = -1;
    GLint time_ = -1;
    std::vector<Uniform> uniforms_;
};

}  // namespace platform
