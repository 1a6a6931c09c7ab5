/*
 * Drives the image classes from Lua, as game scripts would, to check that the bindings reach the
 * same setters, enumerations and value fields as C++ does. Objects enter the script as globals,
 * the chunk sets and asserts on them, and the second test then reads the gauge back in C++. The
 * calculations behind the values belong to the other image tests.
 */
#include "framework/ui/images/image_base.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/repeat_image.h"
#include "framework/ui/images/star_image.h"
#include "tests/framework/ui/images/image_fixture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

// Empty final classes stand in for what a script would derive; they add nothing, so the members
// reached are the inherited ones.
class Picture final : public PImage_Dll {};
class Rail final : public PRepeatImage_Dll {};
class Stars final : public PStar_Dll {};
class Gauge final : public ImageBase {};

using ImageScripts = ImageFixture;

TEST_F(ImageScripts, AScriptSetsTheImagesThroughTheirPropertiesAndValueFields) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    state->globals().Set("picture", Add<Picture>(canvas));
    state->globals().Set("rail", Add<Rail>(canvas));
    state->globals().Set("stars", Add<Stars>(canvas));
    state->globals().Set("sprite", Cut({0, 0, 10, 10}));
    // The picture has a value field for its fill and another for its colour. A plain `SetValue`
    // with a number sets the fill, while the colour is reached by naming the interface and passing
    // the picture. For the stars, `SetValue(3, 5)` means 3 active of 5, and a single argument
    // changes the active count.
    support::RunChunk(*state, R"(
        local ui = host.keln.ui
        picture:SetValue(0.25)
        assert(picture.fillAmount == 0.25 and picture:GetValue() == 0.25)
        host.keln.IColorValueField.SetValue(picture, host.platform.Color(1, 0, 0, 1))
        assert(host.keln.IColorValueField.GetValue(picture) == host.platform.Color(1, 0, 0, 1))
        picture.hole = true
        picture.sprite = sprite
        assert(picture.overrideSprite == sprite)

        rail.direction = ui.PRepeatImage_Dll.Direction.Vertical
        rail.interval = 4
        rail.sprite = sprite
        assert(rail.direction == ui.PRepeatImage_Dll.Direction.Vertical and rail.interval == 4)
        assert(rail.mainTexture == sprite.texture)

        stars.sprite = sprite
        stars.alignMode = ui.PStar_Dll.AlignMode.Assign
        stars.alignH = ui.PStar_Dll.ALignH.Mid
        stars:SetValue(3, 5)
        assert(stars.countStar == 5 and stars.countActive == 3 and stars:GetValue(0) == 3)
        stars:SetValue(2)
        assert(stars:GetValue() == 2)
        assert(ui.ImageCore.defaultETC1GraphicMaterial ~= nil)
    )");
}

TEST_F(ImageScripts, AScriptDrivesAFilledImageAndReadsASpriteList) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    const Ref<Gauge> gauge = Add<Gauge>(canvas, {0, 0, 100, 100});
    state->globals().Set("gauge", gauge);
    state->globals().Set("sprite", Cut({0, 0, 16, 16}, {4, 4, 4, 4}));
    // The order matters: changing the method to Vertical is what resets the origin of 2 to 0. Lua
    // counts from 1, so `uv[1]` is the top left corner, at 16 / 64 = 0.25.
    support::RunChunk(*state, R"(
        local ui = host.keln.ui
        gauge.sprite = sprite
        gauge.type = host.platform.ImageType.Filled
        gauge.fillMethod = host.platform.FillMethod.Radial180
        gauge.fillOrigin = 2
        gauge.fillAmount = 1.5
        assert(gauge.fillAmount == 1 and gauge.hasBorder and gauge.overrideSprite == sprite)
        gauge.fillMethod = host.platform.FillMethod.Vertical
        assert(gauge.fillOrigin == 0)
        gauge.fillAmount = 0.5
        gauge.hole = true
        assert(gauge:GetSpriteBorder() == host.platform.Vector4(4, 4, 4, 4))

        local info = ui.SpriteInfo()
        info.sprite = sprite
        info.key = "idle"
        assert(#info.uv == 4 and info.uv[1] == host.platform.Vector2(0, 0.25))
    )");
    EXPECT_TRUE(gauge->hole());
    EXPECT_EQ(MeshOf(*gauge).vertexCount(), 4);
    // Half of a height of 100, filled from the bottom, ends at y = 0; vertex 1 is the upper left.
    EXPECT_EQ(gauge->canvasRenderer()->mesh().GetVertex(1).position.y, 0);
}

}  // namespace
}  // namespace keln
