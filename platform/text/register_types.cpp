/*
 * Registers the text types with a module, so that reflection and scripts can reach them by name,
 * and connects fonts to asset loading. Enums and the font go first, then the label whose
 * properties use them. Font files and the built-in font take separate routes to the same class.
 */
#include "platform/register_types.h"

#include "platform/content/asset_kind.h"
#include "platform/graphics/texture.h"
#include "platform/reflect/registration.h"
#include "platform/text/text.h"

namespace platform {
namespace {

void RegisterStyles(Module& module) {
    // The quoted names are what scripts see, as in `host.platform.FontStyle`; renaming a C++
    // enumerator leaves them unchanged, while editing the string breaks scripts that use it.
    RegisterEnum<FontStyle>(module, "platform.FontStyle",
                            {{"Normal", FontStyle::Normal},
                             {"Bold", FontStyle::Bold},
                             {"Italic", FontStyle::Italic},
                             {"BoldAndItalic", FontStyle::BoldAndItalic}});
    RegisterEnum<TextAlignment>(
        module, "platform.TextAlignment",
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
    // Each name gives the vertical place first, then the horizontal one.
    RegisterEnum<TextAnchor>(module, "platform.TextAnchor",
                             {{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
}

void RegisterFont(Module& module) {
    // The texture is registered with a getter alone, since the atlas makes and replaces it itself.
    // The static methods are the ways to obtain a font by reflection.
    RegisterClass<Font, Object>(module, "platform.Font")
        .Property("texture", &Font::texture)
        .StaticMethod("BuiltIn", &Font::BuiltIn)
        .StaticMethod("FindBuiltIn", &Font::FindBuiltIn)
        .StaticMethod("FromBytes", &Font::FromBytes);
    // The file is copied, or one font would keep its whole bundle in memory.
    RegisterAssetKind({".ttf", ".otf"}, [](AssetEntry& entry) {
        // The braces build a new `Bytes` from the entry's range, which `FromBytes` then takes over
        // and shares between both faces. A file that is no font throws `FormatError` out of this
        // callback.
        entry.Add(Font::FromBytes({entry.bytes().begin(), entry.bytes().end()}));
    });
    // The font is built when the callback runs, not during registration. The lambda also turns the
    // `Ref<Font>` into the `Ref<Object>` that is wanted here.
    RegisterBuiltInAsset(Font::kBuiltInName, []() -> Ref<Object> { return Font::BuiltIn(); });
}

void RegisterLabel(Module& module) {
    // Properties with a setter are marked `kStored`; `pixelsPerUnit` has neither, being something
    // the label reports. A new setting of the label needs a line here before scripts can reach it
    // by name.
    RegisterClass<Text, MaskableGraphic, ILayoutElement>(module, "platform.Text")
        .Property("text", &Text::text, &Text::setText, kStored)
        .Property("font", &Text::font, &Text::setFont, kStored)
        .Property("fontSize", &Text::fontSize, &Text::setFontSize, kStored)
        .Property("fontStyle", &Text::fontStyle, &Text::setFontStyle, kStored)
        .Property("richText", &Text::richText, &Text::setRichText, kStored)
        .Property("alignment", &Text::alignment, &Text::setAlignment, kStored)
        .Property("wrap", &Text::wrap, &Text::setWrap, kStored)
        .Property("truncate", &Text::truncate, &Text::setTruncate, kStored)
        .Property("bestFit", &Text::bestFit, &Text::setBestFit, kStored)
        .Property("minFontSize", &Text::minFontSize, &Text::setMinFontSize, kStored)
        .Property("maxFontSize", &Text::maxFontSize, &Text::setMaxFontSize, kStored)
        .Property("pixelsPerUnit", &Text::pixelsPerUnit);
}

}  // namespace

void RegisterTextTypes(Module& module) {
    RegisterStyles(module);
    RegisterFont(module);
    RegisterLabel(module);
}

}  // namespace platform
