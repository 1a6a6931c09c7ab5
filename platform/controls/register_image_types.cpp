/*
 * Describes the image controls to a reflection module: for each class its bases, and its accessors
 * under string names. The accessors are the classes' own getters and setters, so a value written
 * through reflection has the same effects as one written in code. The names are plain strings, so
 * renaming a C++ member leaves the registered name as it was.
 */
#include "platform/controls/image.h"
#include "platform/controls/layout_element.h"
#include "platform/controls/outline.h"
#include "platform/controls/raw_image.h"
#include "platform/graphics/sprite.h"
#include "platform/reflect/registration.h"
#include "platform/register_types.h"

namespace platform {

// `overrideSprite` has a setter but no `kStored`: `Selectable` writes it whenever a sprite swap
// shows another state. `pixelsPerUnit` and `hasBorder` can only be read.
void RegisterImageTypes(Module& module) {
    // The method comes before the origin, which setting it resets.
    RegisterClass<Image, MaskableGraphic, ILayoutElement>(module, "platform.Image")
        .Property("sprite", &Image::sprite, &Image::setSprite, kStored)
        .Property("overrideSprite", &Image::overrideSprite, &Image::setOverrideSprite)
        .Property("type", &Image::type, &Image::setType, kStored)
        .Property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect, kStored)
        .Property("fillCenter", &Image::fillCenter, &Image::setFillCenter, kStored)
        .Property("fillMethod", &Image::fillMethod, &Image::setFillMethod, kStored)
        .Property("fillAmount", &Image::fillAmount, &Image::setFillAmount, kStored)
        .Property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise, kStored)
        .Property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin, kStored)
        .Property("pixelsPerUnit", &Image::pixelsPerUnit)
        .Property("hasBorder", &Image::hasBorder);
    RegisterClass<RawImage, MaskableGraphic>(module, "platform.RawImage")
        .Property("texture", &RawImage::texture, &RawImage::setTexture, kStored)
        .Property("uvRect", &RawImage::uvRect, &RawImage::setUvRect, kStored);
    // Both setters compare before they mark the graphic, so writing the value that is already
    // there costs no new mesh.
    RegisterClass<Outline, UiBehaviour>(module, "platform.Outline")
        .Property("effectColor", &Outline::effectColor, &Outline::setEffectColor, kStored)
        .Property("effectDistance", &Outline::effectDistance, &Outline::setEffectDistance, kStored);
    using E = LayoutElement;
    // The setters go through `Set`, so writing all six to an inactive element marks no layout; its
    // `OnEnable` then does so once.
    RegisterClass<E, UiBehaviour, ILayoutElement>(module, "platform.LayoutElement")
        .Property("minWidth", &E::minWidth, &E::setMinWidth, kStored)
        .Property("minHeight", &E::minHeight, &E::setMinHeight, kStored)
        .Property("preferredWidth", &E::preferredWidth, &E::setPreferredWidth, kStored)
        .Property("preferredHeight", &E::preferredHeight, &E::setPreferredHeight, kStored)
        .Property("flexibleWidth", &E::flexibleWidth, &E::setFlexibleWidth, kStored)
        .Property("flexibleHeight", &E::flexibleHeight, &E::setFlexibleHeight, kStored);
}

}  // namespace platform
