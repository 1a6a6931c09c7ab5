/*
 * Describes the canvas types to a reflection module: enums with their named values, and classes
 * with their bases, properties and methods. `RegisterCanvasTypes` is the way in and calls the
 * helpers in turn, with `UiBehaviour` registered ahead of the classes here that name it as their
 * base. Settings are marked `kStored`, while properties that are worked out from them are not. The
 * names are plain strings, so renaming a C++ member does not change what it is called here.
 */
#include "platform/register_types.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_scaler.h"
#include "platform/canvas/canvas_update.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/mask.h"
#include "platform/canvas/maskable_graphic.h"
#include "platform/canvas/screen_space.h"
#include "platform/canvas/sprite_mesh.h"
#include "platform/graphics/camera.h"
#include "platform/reflect/registration.h"

namespace platform {
namespace {

// `Create` is registered twice because a function pointer does not carry default arguments: the
// second form takes the name alone and lets C++ fill in the empty parent.
void RegisterRectangles(Module& module) {
    RegisterEnum<Axis>(module, "platform.Axis", {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    // `PlaceFromEdge` accepts the range from `Left` to `Bottom`, so an edge numbered beyond that
    // would be refused there even if it were listed here.
    RegisterEnum<RectEdge>(
        module, "platform.RectEdge",
        {{"Left", RectEdge::Left}, {"Right", RectEdge::Right}, {"Top", RectEdge::Top}, {"Bottom", RectEdge::Bottom}});
    using R = RectTransform;
    // The five stored properties determine all the others. The offsets have setters, but these
    // write into `sizeDelta` and `anchoredPosition`: a size of 100 at position 0 with a pivot of
    // 0.5 reads as offsets of -50 and 50. Each stored setter changes its own field and resolves
    // again, so the five can be restored in any order with the same result.
    RegisterClass<R, Transform>(module, "platform.RectTransform")
        .Property("anchorMin", &R::anchorMin, &R::setAnchorMin, kStored)
        .Property("anchorMax", &R::anchorMax, &R::setAnchorMax, kStored)
        .Property("pivot", &R::pivot, &R::setPivot, kStored)
        .Property("sizeDelta", &R::sizeDelta, &R::setSizeDelta, kStored)
        .Property("anchoredPosition", &R::anchoredPosition, &R::setAnchoredPosition, kStored)
        .Property("offsetMin", &R::offsetMin, &R::setOffsetMin)
        .Property("offsetMax", &R::offsetMax, &R::setOffsetMax)
        .Property("rect", &R::rect)
        .Method("GetWorldCorners",
                [](const R& rect) {
                    const auto corners = rect.GetWorldCorners();
                    // Turns the fixed-size array into a vector, with the corners in the same
                    // order: lower left, upper left, upper right, lower right.
                    return std::vector(corners.begin(), corners.end());
                })
        .Method("SetSize", &R::SetSize)
        .Method("PlaceFromEdge", &R::PlaceFromEdge)
        .Method("StretchToParent", &R::StretchToParent)
        .Method("ScreenToLocal", &ScreenToLocal)
        .Method("ScreenToWorld", &ScreenToWorld)
        .Method("ContainsScreenPoint", &ContainsScreenPoint)
        .StaticMethod("WorldToScreen", &WorldToScreen)
        .StaticMethod("Create", &R::Create)
        .StaticMethod("Create", [](std::string name) { return R::Create(std::move(name)); });
    // Has no members to offer, but has to be known as the base that the canvas, graphic and mask
    // classes below refer to.
    RegisterClass<UiBehaviour, Behaviour>(module, "platform.UiBehaviour");
}

void RegisterLayout(Module& module) {
    // These are one component's own opinions, before priorities are weighed. A component may
    // answer -1 for `flexibleWidth` where `FlexibleSize` for its rectangle gives 0. The pointers
    // are to virtual methods, so each call reaches the override of the actual component.
    RegisterClass<ILayoutElement>(module, "platform.ILayoutElement")
        .Property("minWidth", &ILayoutElement::minWidth)
        .Property("preferredWidth", &ILayoutElement::preferredWidth)
        .Property("flexibleWidth", &ILayoutElement::flexibleWidth)
        .Property("minHeight", &ILayoutElement::minHeight)
        .Property("preferredHeight", &ILayoutElement::preferredHeight)
        .Property("flexibleHeight", &ILayoutElement::flexibleHeight)
        .Property("layoutPriority", &ILayoutElement::layoutPriority);
    // Offers marking a tree and rebuilding a single one, but not `RebuildMarked`, which runs the
    // whole queue. Marking and rebuilding both ignore a null or inactive rectangle, so callers
    // need not check first.
    RegisterStatic(module, "platform.Layout")
        .StaticProperty("isRebuilding", &Layout::isRebuilding)
        .StaticMethod("MarkForRebuild", &Layout::MarkForRebuild)
        .StaticMethod("RebuildNow", &Layout::RebuildNow)
        .StaticMethod("MinSize", &Layout::MinSize)
        .StaticMethod("PreferredSize", &Layout::PreferredSize)
        .StaticMethod("FlexibleSize", &Layout::FlexibleSize);
}

void RegisterCanvas(Module& module) {
    RegisterEnum<RenderMode>(
        module, "platform.RenderMode",
        {{"Overlay", RenderMode::Overlay}, {"Camera", RenderMode::Camera}, {"World", RenderMode::World}});
    // Registered as flags, since a canvas can ask for several channels at once, such as `Uv1`
    // together with `Normal`; `None` is the empty set.
    RegisterEnum<ShaderChannels>(module, "platform.ShaderChannels",
                                 {{"None", ShaderChannels::None},
                                  {"Uv1", ShaderChannels::Uv1},
                                  {"Uv2", ShaderChannels::Uv2},
                                  {"Uv3", ShaderChannels::Uv3},
                                  {"Normal", ShaderChannels::Normal},
                                  {"Tangent", ShaderChannels::Tangent}},
                                 EnumStyle::Flags);
    // `sortingOrder` and `additionalShaderChannels` are plain fields, so writing them runs no
    // setter. The last three properties can be read but not assigned.
    RegisterClass<Canvas, UiBehaviour>(module, "platform.Canvas")
        .Property("renderMode", &Canvas::renderMode, &Canvas::setRenderMode, kStored)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::setWorldCamera, kStored)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::setPlaneDistance, kStored)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::setScaleFactor, kStored)
        .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::setReferencePixelsPerUnit,
                  kStored)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::setOverrideSorting, kStored)
        .Field("additionalShaderChannels", &Canvas::additionalShaderChannels)
        .Property("pixelPerfect", &Canvas::pixelPerfect, &Canvas::setPixelPerfect, kStored)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Property("rootCanvas", &Canvas::rootCanvas)
        .Property("eventCamera", &Canvas::eventCamera);
    RegisterStatic(module, "platform.CanvasUpdate").StaticMethod("Force", &CanvasUpdate::Force);
}

void RegisterScalerAndGroup(Module& module) {
    RegisterEnum<ScaleMode>(
        module, "platform.ScaleMode",
        {{"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    using S = CanvasScaler;
    // Each setting of the scaler and of the group goes through a setter and is stored; neither
    // class registers a value that is merely derived.
    RegisterClass<S, UiBehaviour>(module, "platform.CanvasScaler")
        .Property("scaleMode", &S::scaleMode, &S::setScaleMode, kStored)
        .Property("scaleFactor", &S::scaleFactor, &S::setScaleFactor, kStored)
        .Property("referenceResolution", &S::referenceResolution, &S::setReferenceResolution, kStored)
        .Property("matchWidthOrHeight", &S::matchWidthOrHeight, &S::setMatchWidthOrHeight, kStored)
        .Property("referencePixelsPerUnit", &S::referencePixelsPerUnit, &S::setReferencePixelsPerUnit, kStored);
    using G = CanvasGroup;
    RegisterClass<G, UiBehaviour>(module, "platform.CanvasGroup")
        .Property("alpha", &G::alpha, &G::setAlpha, kStored)
        .Property("interactable", &G::interactable, &G::setInteractable, kStored)
        .Property("blocksRaycasts", &G::blocksRaycasts, &G::setBlocksRaycasts, kStored)
        .Property("ignoreParentGroups", &G::ignoreParentGroups, &G::setIgnoreParentGroups, kStored);
}

void RegisterGraphics(Module& module) {
    // The renderer's colour is transient, whereas the graphic's own `color` below is stored, so
    // the two should not be taken for one setting.
    RegisterClass<CanvasRenderer, Component>(module, "platform.CanvasRenderer")
        .Field("color", &CanvasRenderer::color, kTransient);
    // A graphic that was never given a material reads as null through `ownMaterial` and as the
    // shared built-in one through `material`. Overrides of the virtual members are reached through
    // these same entries, so a derived class need not register them again. Reading `rectTransform`
    // is not free of effects: it adds a rectangle transform to an object that has none.
    RegisterClass<Graphic, UiBehaviour>(module, "platform.Graphic")
        .Property("color", &Graphic::color, &Graphic::setColor, kStored)
        // Storing `material` would turn the default into a choice.
        .Property("ownMaterial", &Graphic::ownMaterial, &Graphic::setMaterial, kStored)
        .Property("material", &Graphic::material, &Graphic::setMaterial)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("mainTexture", &Graphic::mainTexture)
        .Property("rectTransform", &Graphic::rectTransform)
        .Property("canvasRenderer", &Graphic::canvasRenderer)
        .Property("canvas", &Graphic::canvas)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Method("SetLayoutDirty", &Graphic::SetLayoutDirty)
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Method("SetNativeSize", &Graphic::SetNativeSize)
        .Method("GetPixelAdjustedRect", &Graphic::GetPixelAdjustedRect);
    // `maskable` is registered here and not on `Graphic`, where it is a fixed answer without a
    // setter. Setting it goes through `setMaskable`, which also marks the material dirty.
    RegisterClass<MaskableGraphic, Graphic>(module, "platform.MaskableGraphic")
        .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::setMaskable, kStored);
    // In C++ both masks derive from `MaskBase`, which is not registered; here their base is
    // `UiBehaviour`, the nearest ancestor that is.
    RegisterClass<RectMask, UiBehaviour>(module, "platform.RectMask");
    RegisterClass<Mask, UiBehaviour>(module, "platform.Mask")
        .Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::setShowMaskGraphic, kStored);
}

// `Simple` occurs in both `ImageType` and `FillType`; the two do not clash, since each value is
// listed under its own enum's name.
void RegisterSpriteStyles(Module& module) {
    RegisterEnum<ImageType>(module, "platform.ImageType",
                            {{"Simple", ImageType::Simple},
                             {"Sliced", ImageType::Sliced},
                             {"Tiled", ImageType::Tiled},
                             {"Filled", ImageType::Filled}});
    RegisterEnum<FillMethod>(module, "platform.FillMethod",
                             {{"Horizontal", FillMethod::Horizontal},
                              {"Vertical", FillMethod::Vertical},
                              {"Radial90", FillMethod::Radial90},
                              {"Radial180", FillMethod::Radial180},
                              {"Radial360", FillMethod::Radial360}});
    RegisterEnum<FillType>(module, "platform.FillType", {{"Simple", FillType::Simple}, {"Slice", FillType::Slice}});
}

}  // namespace

// `RegisterRectangles` comes first because it registers `UiBehaviour`, which later helpers name as
// a base. A helper for new types belongs after the ones that register their bases.
void RegisterCanvasTypes(Module& module) {
    RegisterRectangles(module);
    RegisterLayout(module);
    RegisterCanvas(module);
    RegisterScalerAndGroup(module);
    RegisterGraphics(module);
    RegisterSpriteStyles(module);
    RegisterImageTypes(module);
}

}  // namespace platform
