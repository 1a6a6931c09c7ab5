// The shape images and their toolbox, as scripts and templates see them.

#include "framework/ui/register_types.h"

#include "framework/ui/shapes/graphic_tools.h"
#include "framework/ui/shapes/poly_image.h"
#include "framework/ui/shapes/shape_image.h"
#include "platform/reflect/registration.h"

namespace keln {

// Binds the shape image classes and their drawing helpers to the script module by name, one static
// function per group, with RegisterUiShapeTypes calling them in turn. Properties go through the
// C++ getters and setters, so a value written by a script meets the same clamping and mesh
// invalidation as one written in C++. Nothing is kept here between calls; what is registered lives
// in the module passed in. ShapeImage_Dll declares this struct a friend by name, so renaming it
// means changing that declaration too.
struct UiShapeRegistration {
    static void Tools(Module& module) {
        // A script reaches a shape by these strings, so a new enumerator needs an entry here as
        // well as a case in ShapeImage_Dll::FillMesh, which throws for a value it does not handle.
        RegisterEnum<ImageShape>(module, "keln.ui.ImageShape",
                                 {{"Rect", ImageShape::Rect},
                                  {"Round", ImageShape::Round},
                                  {"RoundRect", ImageShape::RoundRect},
                                  {"Surround", ImageShape::Surround}});
        using G = GraphicTools;
        // The lambdas with spelled-out parameter types pick one overload of TransferUV each, which
        // a bare member pointer could not do. The two dimension helpers take the graphic as a Ref
        // and dereference it for the call, so a caller has to supply one. Keep the spelling of the
        // names: scripts look them up as written.
        RegisterStatic(module, "keln.ui.GraphicTools")
            .StaticMethod("CaculateBezier", &G::CaculateBezier)
            .StaticMethod("TransferUV", [](Vector3 p, Rect posR, Rect uvR) { return G::TransferUV(p, posR, uvR); })
            .StaticMethod("TransferUV",
                          [](Vector2 p, Vector4 dimentions, Vector4 uv) { return G::TransferUV(p, dimentions, uv); })
            .StaticMethod("GetDrawingDimensions",
                          [](Ref<Graphic> graphic, Ref<Sprite> sprite, bool preserve) {
                              return G::GetDrawingDimensions(*graphic, sprite, preserve);
                          })
            .StaticMethod("GetMaskDimensions", [](Ref<Graphic> graphic, Ref<Sprite> sprite, Rect mask, bool preserve) {
                return G::GetMaskDimensions(*graphic, sprite, mask, preserve);
            });
        using A = ColorArea;
        // The contours are copied into a new vector on each read, so a script that edits the
        // result leaves the area unchanged. Both Caculate overloads take the area as const.
        RegisterClass<A>(module, "keln.ui.ColorArea")
            .Constructor<>()
            .Field("a", &A::a)
            .Field("b", &A::b)
            .Field("rect", &A::rect)
            .Property("contours", [](const A& area) { return std::vector(area.contours.begin(), area.contours.end()); })
            .Method("Caculate", [](const A& area, Vector2 pos) { return area.Caculate(pos); })
            .Method("Caculate",
                    [](const A& area, Vector2 pos, Matrix4x4 matrix) { return area.Caculate(pos, matrix); });
    }

    static void Shape(Module& module) {
        using S = ShapeImage_Dll;
        // ImageCore is named as the base although the C++ class derives from
        // GraphicImage<ImageCore>, so the template layer does not show in the registration. No
        // constructor is registered, unlike for ColorArea.
        RegisterClass<S, ImageCore, IUIElement, IImage, IValueField<float>, IValueField<Color>>(
            module, "keln.ui.ShapeImage_Dll")
            .Property("shape", &S::shape, &S::setShape, kStored)
            .Property("ellipse", &S::ellipse, &S::setEllipse, kStored)
            .Property("skew", &S::skew, &S::setSkew, kStored)
            .Property("fillCenter", &S::fillCenter, &S::setFillCenter, kStored)
            .Property("preserveAspect", &S::preserveAspect, &S::setPreserveAspect, kStored)
            .Property("clockWise", &S::clockWise, &S::setClockWise, kStored)
            .Property("thickness", &S::thickness, &S::setThickness, kStored)
            .Property("fillAmount", &S::fillAmount, &S::setFillAmount, kStored)
            .Property("numEdge", &S::numEdge, &S::setNumEdge, kStored)
            .Property("startAngle", &S::startAngle, &S::setStartAngle, kStored)
            .Property("surround", &S::surround, &S::setSurround, kStored)
            .Property("surroundOffset", &S::surroundOffset, &S::setSurroundOffset, kStored);
    }

    static void Poly(Module& module) {
        using P = PPolyImage_Dll;
        // Unlike the properties around them, overrideSprite and material are writable without
        // kStored, while mainTexture and pixelsPerUnit have a getter alone.
        RegisterClass<P, MaskableGraphic, IUIElement, IImage, ILayoutElement, IValueField<float>, IValueField<Color>>(
            module, "keln.ui.PPolyImage_Dll")
            .Property("numEdge", &P::numEdge, &P::setNumEdge, kStored)
            .Property("startAngle", &P::startAngle, &P::setStartAngle, kStored)
            .Property("thickness", &P::thickness, &P::setThickness, kStored)
            .Property("shape", &P::shape, &P::setShape, kStored)
            .Property("keepAspect", &P::keepAspect, &P::setKeepAspect, kStored)
            .Property("fillCenter", &P::fillCenter, &P::setFillCenter, kStored)
            .Property("clockWise", &P::clockWise, &P::setClockWise, kStored)
            .Property("ellipse", &P::ellipse, &P::setEllipse, kStored)
            .Property("sprite", &P::sprite, &P::setSprite, kStored)
            .Property("overrideSprite", &P::overrideSprite, &P::setOverrideSprite)
            .Property("fillAmount", &P::fillAmount, &P::setFillAmount, kStored)
            .Property("skew", &P::skew, &P::setSkew, kStored)
            .Property("hole", &P::hole, &P::setHole, kStored)
            .Property("material", &P::material, &P::setMaterial)
            .Property("mainTexture", &P::mainTexture)
            .Property("pixelsPerUnit", &P::pixelsPerUnit);
    }
};

void RegisterUiShapeTypes(Module& module) {
    // The toolbox goes first, so ImageShape is already registered when the shape property of
    // ShapeImage_Dll is bound.
    UiShapeRegistration::Tools(module);
    UiShapeRegistration::Shape(module);
    UiShapeRegistration::Poly(module);
}

}  // namespace keln
