#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/ref.h"
#include "platform/graphics/renderer.h"
#include "platform/math/color.h"

// The shader properties and keywords that the framework's shaders share, by the engine's ids, and helpers that set
// them on materials and renderers. Main thread only, like the engine calls they make.

// clang-format off
#define KELN_SHADER_PROPERTIES(X)                                                                                 \
    X(TintColor, "_TintColor") X(Color, "_Color") X(BuffColor, "_BuffColor") X(ForceColor, "_ForceColor")          \
    X(Emission, "_Emission") X(MouseColor, "_Mouse") X(HitCeoff, "_hitCeoff")                                     \
    X(DissolveThreshold, "_DissolveThreshold") X(SkinLayer, "_SKIN") X(MainTex, "_MainTex") X(BumpTex, "_BumpTex") \
    X(NoiseTex, "_NoiseTex") X(ControlTex, "_ControlTex") X(IlluminTex, "_IlluminTex") X(Alpha, "_Alpha")          \
    X(AlphaTex, "_AlphaTex") X(MaskTex, "_MaskTex") X(Offset, "_Offset") X(RawBackgroundGrab, "_RawBackgroundGrab") \
    X(CutThreshold, "_cutThreshhold") X(ZOffset, "_ZOffset") X(Source, "_Source") X(Dest, "_Dest")                 \
    X(ZTest, "_ZTest") X(ZWrite, "_ZWrite") X(DisperMask, "_DisperMask") X(DisperGradient, "_DisperGradient")      \
    X(DisperDistance, "_DisperDistance") X(DisperTile, "_DisperTile") X(SrcColor, "_SrcColor")                     \
    X(DstColor, "_DstColor") X(Ratio, "_Ratio") X(RenderQueue, "RenderQueue")

/// Keywords with an id: the constant, its text, the id field, and whether `IntToKey` knows it.
#define KELN_SHADER_KEYWORDS(X)                                                                                   \
    X(KEY_SAMPLE_SCREEN, "SAMPLE_SCREEN", KSampleScreen, true) X(KEY_CUT_OFF, "CUT_OFF", KCutoff, true)             \
    X(KEY_TRANSPARENT, "TRANSPARENT", KTransparent, true) X(KEY_OCCLUSION_ON, "OCCLUSION_ON", KOcclusion, true)     \
    X(KEY_LIGHT_ALWAY, "Always", KLightAlways, true) X(KEY_DISSOLVE_ON, "DISSOLVE_ON", KDissolveOn, true)           \
    X(KEY_BORDER_OFF, "BORDER_OFF", KBorderOff, false) X(KEY_LAYER_DISPER, "LAYER_DISPER", KLayerDisper, false)     \
    X(KEY_FORCE_COLOR_ON, "FORCE_COLOR_ON", KForceColorOn, true) X(KEY_OUTLINE_ON, "OUTLINE_ON", kOutlineOn, false)
// clang-format on

namespace keln {
namespace ShaderProperty {

#define KELN_KEYWORD_TEXT(constant, text, id, mapped) inline constexpr std::string_view constant = text;
KELN_SHADER_KEYWORDS(KELN_KEYWORD_TEXT)
#undef KELN_KEYWORD_TEXT
/// The one keyword with no id.
inline constexpr std::string_view KEY_LAYER_LIGHTCOLOR = "LAYER_LIGHTCOLOR";

/// The engine's ids of the shared names, looked up once.
struct Ids {
#define KELN_ID_FIELD(field, ...) int32_t field = 0;
    KELN_SHADER_PROPERTIES(KELN_ID_FIELD)
#undef KELN_ID_FIELD
#define KELN_KEYWORD_FIELD(constant, text, id, mapped) int32_t id = 0;
    KELN_SHADER_KEYWORDS(KELN_KEYWORD_FIELD)
#undef KELN_KEYWORD_FIELD
};

/// Builds the tables unless they are built; `ids` does the same.
void Init();
const Ids& ids();

/// The engine's id of `name`, entered under its string hash. Throws `ArgumentError` for a name whose hash is
/// already there.
int32_t property_id(std::string_view name);
/// The id registered under a string hash, or −1.
int32_t HashToProperty(int32_t hash);
/// The text of a keyword id; false for one that is not mapped.
bool IntToKey(int32_t k, std::string& text);
/// The string hash of "VISIBLE", a key that script code uses.
int32_t KEY_VISIBLE();

}  // namespace ShaderProperty

/// Skip materials that are missing or destroyed.
namespace EngineMaterialExtensions {

/// On "_TintColor" where the shader has it, else on "_Color" where it has that, else nowhere.
void SetColor(Ref<Material> mat, Color color);
/// Through `IntToKey`: an id that is not mapped does nothing.
void EnableKey(std::span<const Ref<Material>> list, int32_t key, bool value);
void EnableKey(std::span<const Ref<Material>> list, std::string_view key, bool value);
void SetRenderQueue(std::span<const Ref<Material>> list, int32_t value);

}  // namespace EngineMaterialExtensions

/// Values set through each renderer's property block, so the shared materials stay as they are. The list forms skip
/// missing and destroyed renderers; the single forms do not.
namespace EngineRenderExtentions {

/// The block that every call reads into and writes back from.
PropertyBlock& prop();

void SetColor(std::span<const Ref<Renderer>> renderers, int32_t property, Color color);
void SetFloat(std::span<const Ref<Renderer>> renderers, int32_t property, float val);
void SetColor(Ref<Renderer> renderer, int32_t property, Color color);
void SetFloat(Ref<Renderer> renderer, int32_t property, float color);
void SetShadowCast(std::span<const Ref<Renderer>> renderers, ShadowCasting val);

}  // namespace EngineRenderExtentions
}  // namespace keln
