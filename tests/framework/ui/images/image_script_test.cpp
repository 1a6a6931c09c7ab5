#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/repeat_image.h"
#include "framework/ui/images/star_image.h"
#include "tests/framework/ui/images/image_fixture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

class Picture final : public PImage_Dll {};
class Rail final : public PRepeatImage_Dll {};
class Stars final : public PStar_Dll {};

using ImageScripts = ImageFixture;

TEST_F(ImageScripts, AScriptSetsTheImagesThroughTheirPropertiesAndValueFields) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    state->globals().Set("picture", Add<Picture>(canvas));
    state->globals().Set("rail", Add<Rail>(canvas));
    state->globals().Set("stars", Add<Stars>(canvas));
    state->globals().Set("sprite", Cut({0, 0, 10, 10}));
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

}  // namespace
}  // namespace keln
