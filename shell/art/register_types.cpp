/*
 * Describes the art components to the reflection module, under string names that match the C++
 * members, so that their fields and static entry points can be reached by name. One call fills the
 * given module; private helpers such as ApplyTo and Restore are not registered.
 */
#include "shell/register_types.h"

#include "platform/reflect/module.h"
#include "platform/reflect/registration.h"
#include "shell/art/crisp_text.h"
#include "shell/art/image_generated_button_art.h"

namespace keln {

void RegisterShellArtTypes(Module& module) {
    using namespace shell;
    using Visibility = ImageGeneratedButtonArt::Visibility;
    // Registered ahead of ImageGeneratedButtonArt, whose `originalVisibility` list holds elements
    // of this type.
    RegisterClass<Visibility>(module, "ImageGeneratedButtonArt.Visibility")
        .Constructor<>()
        .Field("graphic", &Visibility::graphic)
        .Field("enabled", &Visibility::enabled);
    RegisterClass<ImageGeneratedButtonArt, Behaviour>(module, "ImageGeneratedButtonArt")
        .Field("originalVisibility", &ImageGeneratedButtonArt::originalVisibility)
        .Field("overlays", &ImageGeneratedButtonArt::overlays)
        .StaticMethod("LoadSprite", &ImageGeneratedButtonArt::LoadSprite)
        .StaticMethod("SetDateCaption", &ImageGeneratedButtonArt::SetDateCaption)
        .StaticMethod("SetCurrencyCaption", &ImageGeneratedButtonArt::SetCurrencyCaption)
        .StaticMethod("ApplyNurturingTabNodes", &ImageGeneratedButtonArt::ApplyNurturingTabNodes)
        .StaticMethod("ApplyNurturingTab", &ImageGeneratedButtonArt::ApplyNurturingTab);
    RegisterClass<LocalizedDateCaption, Behaviour>(module, "LocalizedDateCaption")
        .Field("caption", &LocalizedDateCaption::caption);
    // The four node references are plain fields. `lastCaption` alone carries the transient flag:
    // it is run-time state, which OnEnable clears anyway.
    RegisterClass<NurturingTabBinding, Behaviour>(module, "NurturingTabBinding")
        .Field("background", &NurturingTabBinding::background)
        .Field("label", &NurturingTabBinding::label)
        .Field("selectedBackground", &NurturingTabBinding::selectedBackground)
        .Field("selectedLabel", &NurturingTabBinding::selectedLabel)
        .Field("lastCaption", &NurturingTabBinding::lastCaption, kTransient)
        .Method("ApplyCaption", &NurturingTabBinding::ApplyCaption);
    RegisterClass<SponsorCurrencyBinding, Behaviour>(module, "SponsorCurrencyBinding")
        .Field("unit", &SponsorCurrencyBinding::unit)
        .Field("suffix", &SponsorCurrencyBinding::suffix);
    // The one class here with Text as its base instead of Behaviour; `rasterScale` is registered
    // as a property, not as a field.
    RegisterClass<CrispText, Text>(module, "CrispText").Property("rasterScale", &CrispText::rasterScale);
}

}  // namespace keln
