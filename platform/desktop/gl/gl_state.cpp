/*
 * Translates a `RenderState` into GL calls and remembers the last one applied, so that a repeated
 * state costs one comparison. Blending and stencil go through helpers that look enumerations up in
 * tables, while `Apply` sets culling, depth and colour writes itself. `Clear` goes through `Apply`
 * too, which keeps the remembered state true to the context. Changing these settings elsewhere
 * would let a later `Apply` skip a change that is needed.
 */
#include "platform/desktop/gl/gl_state.h"

#include <GLES3/gl3.h>

#include <span>

namespace platform {
namespace {

// Each in the order of its enumeration.
constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_DST_COLOR,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_SRC_ALPHA_SATURATE,
                                    GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum kComparisons[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE};

/// Content may give an enumeration any number; one that means nothing counts as the first.
GLenum LookUp(std::span<const GLenum> table, auto value) {
    return table[static_cast<size_t>(value) < table.size() ? static_cast<size_t>(value) : 0];
}

void Switch(GLenum capability, bool on) { (on ? glEnable : glDisable)(capability); }

void ApplyBlend(BlendFactor source, BlendFactor destination) {
    // One and Zero just replace the target, which is what GL does with blending off.
    Switch(GL_BLEND, source != BlendFactor::One || destination != BlendFactor::Zero);
    // Alpha is not weighted by itself, so that a target ends up holding how much of it is covered.
    const BlendFactor sourceOfAlpha = source == BlendFactor::SrcAlpha ? BlendFactor::One : source;
    // A source of alpha 0.5 over an empty target leaves 0.5 * 1 = 0.5 there; weighted by itself it
    // would leave 0.25.
    glBlendFuncSeparate(LookUp(kBlendFactors, source), LookUp(kBlendFactors, destination),
                        LookUp(kBlendFactors, sourceOfAlpha), LookUp(kBlendFactors, destination));
}

void ApplyStencil(const StencilState& stencil) {
    const GLenum test = LookUp(kComparisons, stencil.test);
    // An operation needs the test on even if each fragment passes, since GL leaves the stencil
    // alone while it is off.
    Switch(GL_STENCIL_TEST, test != GL_ALWAYS || stencil.operation != StencilOperation::Keep);
    glStencilFunc(test, stencil.reference, stencil.readMask);
    glStencilOp(GL_KEEP, GL_KEEP, LookUp(kStencilOperations, stencil.operation));
    glStencilMask(stencil.writeMask);
}

}  // namespace

void GlState::Apply(const RenderState& state) {
    // Nothing is remembered before the first call, so that one sets everything.
    if (current_ == state) return;
    current_ = state;
    ApplyBlend(state.sourceBlend, state.destinationBlend);
    ApplyStencil(state.stencil);
    Switch(GL_CULL_FACE, state.cull != CullMode::Off);
    glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    // GL writes no depth while the test is off, so a state that only writes turns it on as well.
    Switch(GL_DEPTH_TEST, state.depthTest != Comparison::Off || state.depthWrite);
    glDepthFunc(LookUp(kComparisons, state.depthTest));
    glDepthMask(state.depthWrite);
    // Bit 0 is red, then green, blue and alpha: a mask of 7 leaves the target's alpha as it was.
    const auto writes = [&](int channel) { return (state.colorMask >> channel & 1) != 0; };
    glColorMask(writes(0), writes(1), writes(2), writes(3));
}

void GlState::Clear(std::optional<Color> color, bool depthAndStencil) {
    if (!color && !depthAndStencil) return;
    // `glClear` obeys the colour, depth and stencil masks, so the default state goes in first.
    Apply({});
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depthAndStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

}  // namespace platform
