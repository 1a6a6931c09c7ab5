/*
 * Publishes colour, shader, material, renderer, texture and animation helpers to a reflection
 * `Module` under fixed string names. `RegisterRendering` is the entry point and hands the same
 * module to three local functions, one per group. Bindings are plain addresses where one will do;
 * a lambda stands where an overload must be chosen, arguments adapted or an output parameter
 * turned into a returned tuple. Shader and animator ids are bound as getters over tables that
 * their own namespaces hold, so no id is stored here.
 */
#include "framework/foundation/math/animator_type.h"
#include "framework/foundation/math/color_matrix.h"
#include "framework/foundation/math/color_utils.h"
#include "framework/foundation/math/register_math.h"
#include "framework/foundation/math/shader_property.h"
#include "framework/foundation/math/texture_copier.h"
#include "platform/reflect/registration.h"

namespace keln::math_registration {
namespace {

// The published names are string literals, independent of the C++ identifiers: renaming a C++
// member leaves the reflected name alone, while editing the string changes what callers must ask
// for.
void RegisterColours(Module& module) {
    // No constructor is registered, so this entry only describes the interface of objects made
    // elsewhere, and only for the `Color` instantiation of the template.
    RegisterClass<IValueField<Color>>(module, "keln.IColorValueField")
        .Method("SetValue", &IValueField<Color>::SetValue)
        .Method("GetValue", &IValueField<Color>::GetValue);

    // The four adjustments are bound as getter and setter pairs, so a reflected write to `hue`
    // goes through `setHue`. The lambdas for `GetMatrix` and `GetOffset` have deduced return
    // types, which drop any reference, so the caller gets a value of its own.
    RegisterClass<ColorMatrix>(module, "keln.utils.color.ColorMatrix")
        .Constructor<>()
        .Constructor<float, float, float, float>()
        .Constructor<Vector4>()
        .Property("hue", &ColorMatrix::hue, &ColorMatrix::setHue)
        .Property("saturation", &ColorMatrix::saturation, &ColorMatrix::setSaturation)
        .Property("brightness", &ColorMatrix::brightness, &ColorMatrix::setBrightness)
        .Property("contrast", &ColorMatrix::contrast, &ColorMatrix::setContrast)
        .Method("SetDirty", &ColorMatrix::SetDirty)
        .Method("GetMatrix", [](ColorMatrix& m) { return m.GetMatrix(); })
        .Method("GetOffset", [](ColorMatrix& m) { return m.GetOffset(); })
        .Method("ToVector4", &ColorMatrix::ToVector4)
        .Method("Equals",
                [](const ColorMatrix& m, const Value& other) {
                    // `Match` must come first: `&&` stops there when `other` has no conversion to
                    // `ColorMatrix`, so the answer is false and `FromValue` is not asked to
                    // convert it.
                    return Conversion<ColorMatrix>::Match(other) != Fit::None &&
                           m.Equals(FromValue<ColorMatrix>(other));
                })
        .Method("GetHashCode", &ColorMatrix::GetHashCode)
        .Method("ToString", &ColorMatrix::ToString)
        .StaticField("LUMA_R", &ColorMatrix::LUMA_R)
        .StaticField("LUMA_G", &ColorMatrix::LUMA_G)
        .StaticField("LUMA_B", &ColorMatrix::LUMA_B);

    // Bound as plain fields, so reflected writes reach the members with no setter in between.
    // `hexColor` is registered with `kTransient`, which `color`, `key` and `name` are not.
    RegisterClass<ColorPlatter>(module, "keln.database.ColorPlatter")
        .Constructor<>()
        .Field("color", &ColorPlatter::color)
        .Field("key", &ColorPlatter::key)
        .Field("name", &ColorPlatter::name)
        .Field("hexColor", &ColorPlatter::hexColor, kTransient)
        .Method("Init", &ColorPlatter::Init);

    namespace CU = ColorUtils;
    // The two C++ overloads of `TryGetColor` differ only in their output argument. With that
    // output moved into the result, both would take just a key, so the text form needs the
    // separate name `TryGetColorText`.
    RegisterStatic(module, "keln.utils.color.ColorUtils")
        .StaticField("INV_FF", &CU::INV_FF)
        .StaticMethod("InitPlatters", [](List<std::shared_ptr<ColorPlatter>> platters) { CU::InitPlatters(platters); })
        .StaticMethod("TryGetColor",
                      [](const std::string& key) {
                          Color colour;
                          // Runs as its own statement, so the tuple is built from what the lookup
                          // left in `colour`. Callers should test the first element before they
                          // use the second.
                          const bool found = CU::TryGetColor(key, colour);
                          return std::tuple(found, colour);
                      })
        .StaticMethod("TryGetColorText",
                      [](const std::string& key) {
                          std::string text;
                          // The `std::string` argument is what selects the text overload here.
                          const bool found = CU::TryGetColor(key, text);
                          return std::tuple(found, text);
                      })
        .StaticMethod("ColorToString", &CU::ColorToString)
        .StaticMethod("ColorToInt", &CU::ColorToInt)
        .StaticMethod("IntToColor", &CU::IntToColor)
        .StaticMethod("Mix", &CU::Mix)
        .StaticMethod("StringToColor", &CU::StringToColor)
        .StaticMethod("Html2Color", &CU::Html2Color);
}

// Lambdas with concrete parameter types such as `List<Ref<Material>>` and `std::string` receive
// the reflected arguments, and overload resolution then picks the C++ function that takes a span
// or a view.
void RegisterRenderHelpers(Module& module) {
    namespace SP = ShaderProperty;
    // Kept in a variable because the macros below expand to separate statements that all add to
    // this one entry.
    TypeBuilder properties = RegisterStatic(module, "keln.utils.material.ShaderProperty");
// Takes the field name and drops the rest of the table row, so the row with `CutThreshold` and
// "_cutThreshhold" publishes `CutThreshold`. The lambda reads `ids()` when the getter runs, so no
// id is fixed at registration.
#define KELN_REGISTER_ID(field, ...) properties.StaticProperty(#field, [] { return SP::ids().field; });
    // A row added to the property table is published here with no further edit. A keyword row
    // gives two members: `KEY_CUT_OFF` is the text "CUT_OFF" and `KCutoff` its id.
    KELN_SHADER_PROPERTIES(KELN_REGISTER_ID)
#undef KELN_REGISTER_ID
#define KELN_REGISTER_KEYWORD(constant, text, id, mapped) \
    properties.StaticField(#constant, &SP::constant);     \
    properties.StaticProperty(#id, [] { return SP::ids().id; });
    KELN_SHADER_KEYWORDS(KELN_REGISTER_KEYWORD)
#undef KELN_REGISTER_KEYWORD
    properties.StaticField("KEY_LAYER_LIGHTCOLOR", &SP::KEY_LAYER_LIGHTCOLOR)
        .StaticProperty("KEY_VISIBLE", &SP::KEY_VISIBLE)
        .StaticMethod("Init", &SP::Init)
        .StaticMethod("property_id", &SP::property_id)
        .StaticMethod("HashToProperty", &SP::HashToProperty)
        .StaticMethod("IntToKey", [](int32_t k) {
            std::string text;
            // An id such as `KBorderOff`, whose row is marked false, gives false and a cleared
            // text.
            const bool found = SP::IntToKey(k, text);
            return std::tuple(found, text);
        });

    namespace ME = EngineMaterialExtensions;
    // The two `EnableKey` bindings differ in the key's type: an integer is first turned into text
    // and does nothing when unmapped, while a string is used as given.
    RegisterStatic(module, "keln.utils.material.EngineMaterialExtensions")
        .StaticMethod("SetColor", &ME::SetColor)
        .StaticMethod("EnableKey",
                      [](List<Ref<Material>> list, int32_t key, bool value) { ME::EnableKey(list, key, value); })
        .StaticMethod("EnableKey", [](List<Ref<Material>> list, const std::string& key,
                                      bool value) { ME::EnableKey(list, key, value); })
        .StaticMethod("SetRenderQueue",
                      [](List<Ref<Material>> list, int32_t value) { ME::SetRenderQueue(list, value); });

    namespace RE = EngineRenderExtentions;
    // List and single forms share a name and are told apart by the first argument. The single
    // forms dereference the renderer at once, so callers must pass a live one.
    RegisterStatic(module, "keln.utils.material.EngineRenderExtentions")
        .StaticMethod("SetColor", [](List<Ref<Renderer>> list, int32_t property,
                                     Color color) { RE::SetColor(list, property, color); })
        .StaticMethod("SetColor", [](Ref<Renderer> renderer, int32_t property,
                                     Color color) { RE::SetColor(renderer, property, color); })
        .StaticMethod("SetFloat",
                      [](List<Ref<Renderer>> list, int32_t property, float val) { RE::SetFloat(list, property, val); })
        .StaticMethod("SetFloat", [](Ref<Renderer> renderer, int32_t property,
                                     float val) { RE::SetFloat(renderer, property, val); })
        .StaticMethod("SetShadowCast",
                      [](List<Ref<Renderer>> list, ShadowCasting val) { RE::SetShadowCast(list, val); });

    namespace TC = TextureCopier;
    // The static properties bind functions, so reading `copyMaterial` or `graphic_blit_mat`
    // creates the material if there is none yet. `fx` may be null in both blits: `GraphicBlit`
    // then uses its own material and `GlBlit` makes a plain copy.
    RegisterStatic(module, "keln.utils.texture.TextureCopier")
        .StaticProperty("ImageMVP", &TC::ImageMVP)
        .StaticProperty("graphic_blit_mat", &TC::graphic_blit_mat)
        .StaticProperty("copyMaterial", &TC::copyMaterial)
        .StaticMethod("GraphicBlit",
                      [](const Rect& position, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fx,
                         int32_t pass) { TC::GraphicBlit(position, src, dst, fx, pass); })
        .StaticMethod("ClearWithGraphicBlit",
                      [](const Rect& position, Ref<RenderTexture> tex) { TC::ClearWithGraphicBlit(position, tex); })
        .StaticMethod("ClearWithGraphicBlit", [](const Rect& position, Ref<RenderTexture> tex,
                                                 Color color) { TC::ClearWithGraphicBlit(position, tex, color); })
        .StaticMethod("GlBlit", [](const Rect& rc, Ref<Texture> src, Ref<RenderTexture> dst, Ref<Material> fx,
                                   int32_t pass) { TC::GlBlit(rc, src, dst, fx, pass); })
        .StaticMethod("CopyTexture", &TC::CopyTexture);
}

void RegisterAnimation(Module& module) {
    namespace AT = AnimatorType;
    TypeBuilder types = RegisterStatic(module, "keln.utils.animation.AnimatorType");
#define KELN_REGISTER_ID(field, ...) types.StaticProperty(#field, [] { return AT::ids().field; });
    KELN_ANIMATOR_PARAMETERS(KELN_REGISTER_ID)
#undef KELN_REGISTER_ID
    types.StaticProperty("HIT_GROUD_EVENT", [] { return AT::ids().HIT_GROUD_EVENT; })
        .StaticProperty("force_update_types",
                        [] {
                            // The reference avoids one copy; the vector is then a snapshot, so a
                            // caller who edits it leaves the shared ids alone.
                            const auto& ids = AT::ids().force_update_types;
                            return std::vector<int32_t>(ids.begin(), ids.end());
                        })
        .StaticMethod("init", &AT::init)
        .StaticMethod("GetHash", &AT::GetHash)
        .StaticMethod("GetName", &AT::GetName)
        .StaticMethod("IsMandatory", &AT::IsMandatory);

    namespace AE = AnimationExtentsions;
    // The two `PlayProcess` bindings are told apart by the clip argument, and both pass the result
    // of the C++ call back.
    RegisterStatic(module, "keln.utils.animation.AnimationExtentsions")
        .StaticMethod("Clear", &AE::Clear)
        .StaticMethod("SetNotmalizeTime", &AE::SetNotmalizeTime)
        .StaticMethod("WaitTransitionDone", &AE::WaitTransitionDone)
        .StaticMethod("PlayProcess", [](Ref<Animation> a, PlayMode mode) { return AE::PlayProcess(a, mode); })
        .StaticMethod("PlayProcess", [](Ref<Animation> a, Ref<AnimationClip> clip, PlayMode mode) {
            return AE::PlayProcess(a, clip, mode);
        });
}

}  // namespace

// A new group of bindings is published only once it is called from here. `RegisterGeometryTypes`
// runs this after the geometry and polygon registrations, on the same module.
void RegisterRendering(Module& module) {
    RegisterColours(module);
    RegisterRenderHelpers(module);
    RegisterAnimation(module);
}

}  // namespace keln::math_registration
