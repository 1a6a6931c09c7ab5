/*
 * Drives the shape and poly images from a Lua chunk, then checks that refilling their meshes needs
 * no further memory. The first test shares its C++ objects with the script as globals, so what the
 * script sets can be read back in C++. The second builds images in many settings, turns each into
 * a closure that does nothing but fill a stream, and hands the closures over together.
 */
#include <functional>

#include "framework/ui/shapes/poly_image.h"
#include "framework/ui/shapes/shape_image.h"
#include "tests/framework/ui/shapes/shape_fixture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

// Opens the protected FillMesh of either image class, so that a closure outside the class can call
// it.
template <class Base>
class Exposed final : public Base {
public:
    using Base::FillMesh;
};

using ShapeScripts = ShapeFixture;

TEST_F(ShapeScripts, AScriptSetsTheShapesAndUsesTheToolbox) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    const auto shape = Add<Exposed<ShapeImage_Dll>>(canvas);
    const auto poly = Add<Exposed<PPolyImage_Dll>>(canvas);
    state->globals().Set("shape", shape);
    state->globals().Set("poly", poly);
    state->globals().Set("sprite", Cut({0, 0, 10, 10}));
    // The chunk reads the globals set above, so they must be in place first. 0.5 has an exact
    // binary form, which lets the script compare with ==. The colour goes through the interface's
    // own SetValue because shape:SetValue takes the fill amount. The last point, at y = 20, lies
    // above the area's top of 10 and so gets colour b unmixed.
    support::RunChunk(*state, R"(
        local ui = host.keln.ui
        shape.sprite = sprite
        shape.shape = ui.ImageShape.Round
        shape.numEdge = 1
        shape:SetValue(0.5)
        assert(shape.numEdge == 3 and shape.fillAmount == 0.5 and shape:GetValue() == 0.5)
        host.keln.IColorValueField.SetValue(shape, host.platform.Color(1, 0, 0, 1))
        assert(shape.color == host.platform.Color(1, 0, 0, 1))
        shape.surroundOffset = host.platform.Vector4(1, 2, 3, 4)
        assert(shape.surroundOffset.w == 4)

        poly.sprite = sprite
        poly.shape = ui.ImageShape.RoundRect
        poly.ellipse = host.platform.Vector2(3, 3)
        poly:SetValue(0)
        assert(poly:GetValue() == 0 and poly.keepAspect and poly.mainTexture == sprite.texture)

        local uv = ui.GraphicTools.TransferUV(host.platform.Vector2(5, 5), host.platform.Vector4(0, 0, 10, 10),
                                              host.platform.Vector4(0, 0, 1, 1))
        assert(uv.x == 0.5 and uv.y == 0.5)
        local area = ui.ColorArea()
        area.b = host.platform.Color(1, 1, 1, 1)
        area.rect = host.platform.Rect(0, 0, 10, 10)
        assert(area:Caculate(host.platform.Vector2(0, 20)) == area.b)
    )");
    EXPECT_EQ(shape->shape(), ImageShape::Round);
    EXPECT_EQ(poly->shape(), ImageShape::RoundRect);
}

TEST_F(ShapeScripts, RebuildingAShapeAllocatesNothingOnceTheStreamHasGrown) {
    std::vector<std::function<void(VertexStream&)>> fills;
    const auto addShape = [&](ImageShape kind, bool fillCenter, Vector2 skew) {
        const auto shape = Add<Exposed<ShapeImage_Dll>>(canvas, {0, 0, 200, 100});
        shape->setSprite(Cut({0, 0, 32, 16}));
        shape->setShape(kind);
        shape->setFillCenter(fillCenter);
        shape->setSkew(skew);
        shape->setFillAmount(0.7f);
        shape->setEllipse({10, 10});
        // The image surrounds its own rectangle, which gives the Surround kind a live target
        // without another object; the other kinds carry the same setting.
        shape->setSurround(shape->rectTransform());
        shape->setSurroundOffset({5, 5, 5, 5});
        // The closure copies the reference because it is run after addShape has returned and the
        // local is gone.
        fills.emplace_back([shape](VertexStream& stream) { shape->FillMesh(stream); });
        const auto poly = Add<Exposed<PPolyImage_Dll>>(canvas, {0, 0, 200, 100});
        // 32 by 16 has the 2 to 1 proportions of the 200 by 100 rectangle, so keeping the aspect
        // does not shrink the picture.
        poly->setSprite(Cut({0, 0, 32, 16}));
        poly->setShape(kind == ImageShape::Surround ? ImageShape::Rect : kind);
        poly->setFillCenter(fillCenter);
        poly->setSkew(skew);
        poly->setFillAmount(0.7f);
        poly->setEllipse({10, 10});
        fills.emplace_back([poly](VertexStream& stream) { poly->FillMesh(stream); });
    };
    // Four kinds, two fill modes and two skews make 16 calls, and each adds a shape image and a
    // poly image: 32 closures.
    for (const ImageShape kind : {ImageShape::Rect, ImageShape::Round, ImageShape::RoundRect, ImageShape::Surround}) {
        for (const bool fillCenter : {true, false}) {
            addShape(kind, fillCenter, {});
            addShape(kind, fillCenter, {0.1f, 0.2f});
        }
    }
    ExpectWarmFillsAllocateNothing(fills);
}

}  // namespace
}  // namespace keln
