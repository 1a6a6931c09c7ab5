/*
 * Runs one Lua chunk against the slider, star, prefab, colour and tween widgets and the placement
 * functions, to show that scripts reach them through their bindings. The C++ part builds the
 * objects, draws a frame and publishes them as globals; all checks on behaviour are asserts inside
 * the chunk, whose steps build on each other.
 */
#include "framework/ui/tween/ui_tween.h"
#include "framework/ui/widgets/ui_color_group.h"
#include "framework/ui/widgets/ui_prefab_replace.h"
#include "framework/ui/widgets/ui_slider.h"
#include "framework/ui/widgets/ui_star.h"
#include "platform/canvas/canvas.h"
#include "tests/framework/ui/core/widget_fixture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

class Slider final : public UISlider_Dll {};
class Rating final : public UIStar_Dll {};
class Skins final : public UIPrefabReplace_Dll {};
class Tint final : public UIColorGroup_Dll {};
class Tween final : public UITween_Dll {};

TEST_F(WidgetTest, AScriptDrivesTheWidgetsTheTweenAndThePlacement) {
    const Ref<SceneObject> style = SceneObject::CreateTemplate("SliderStyle");
    RectTransform::Require(*style);
    style->AddComponent<platform::Slider>();
    const Ref<Slider> slider = RectTransform::Create("volume", root)->sceneObject()->AddComponent<Slider>();
    slider->prefab = style;
    // Draws the style, so that the inner slider exists and the script's SetValue is reported at
    // once.
    Frame();
    const Ref<RectTransform> card = RectTransform::Create("card", root);
    // The popup gets a canvas of its own, because Snap leaves a transform without one where it is.
    const Ref<Canvas> canvas = SceneObject::Create("canvas")->AddComponent<Canvas>();
    canvas->Fit();

    const std::shared_ptr<LuaState> state = LuaState::Create();
    state->globals().Set("slider", slider);
    state->globals().Set("rating", RectTransform::Create("rating", root)->sceneObject()->AddComponent<Rating>());
    state->globals().Set("skins", RectTransform::Create("skins", root)->sceneObject()->AddComponent<Skins>());
    state->globals().Set("tint", card->sceneObject()->AddComponent<Tint>());
    state->globals().Set("tween", card->sceneObject()->AddComponent<Tween>());
    state->globals().Set("popup", RectTransform::Create("popup", canvas->transform()));
    // The listener hears 0.5 and then the 0 to which wholeNumbers rounds it; widening the range
    // moves nothing, and after the removal the 2 goes unheard, hence two entries. Removal needs
    // the same function value that was added. In the check of entry.parameter, Lua's | binds
    // tighter than ==, so the parameter is compared with X and Y combined. The popup measures 100
    // by 100 and hangs to the lower left of (900, 500), at (800, 400). The axis 3 raises an error,
    // which pcall turns into false.
    support::RunChunk(*state, R"(
        local ui, P = host.keln.ui, host.platform
        local heard = {}
        local function listener(name, value) heard[#heard + 1] = name .. "=" .. value end
        slider:AddListener(listener)
        slider:SetValue(0.5)
        assert(heard[1] == "volume=0.5" and slider.value == 0.5)
        slider:SetRange(0, 2)
        local min, max = slider:GetRange()
        assert(min == 0 and max == 2 and slider.maxValue == 2)
        slider.wholeNumbers = true
        assert(slider.value == 0)
        slider:RemoveListener(listener)
        slider:SetValue(2)
        assert(#heard == 2)

        rating:SetValue(3, 7)
        assert(rating.numStars == 7 and rating.activeValue == 3 and rating:GetValue(0) == 7)

        skins.skinIndex = 4
        assert(skins:GetValue() == 4 and skins.instance == nil)

        tint.color = P.Color(0.5, 0.5, 0.5, 1)
        assert(tint.multiColor == P.Color(0.25, 0.25, 0.25, 1))

        local entry = ui.UITweenData()
        assert(entry.parameter == ui.UITweenParameter.X | ui.UITweenParameter.Y and entry.duration == 0.5)
        entry.parameter = ui.UITweenParameter.Alpha
        entry.loopType = host.keln.utils.tween.TweenWrapMode.None
        tween.datas = { entry }
        tween:Play()
        assert(tween.isPlaying)
        tween:Stop()
        assert(not tween.isPlaying)

        ui.RectTransformExtensions.Snap(popup, P.Vector2(900, 500), P.Vector2(0, 0))
        local bounds = ui.RectTransformExtensions.GetScreenBounds(popup)
        assert(bounds.x == 800 and bounds.y == 400, tostring(bounds.x))
        assert(not pcall(ui.RectTransformExtensions.Snap, popup, P.Vector2(0, 0), P.Vector2(0, 0), 3))
    )");
}

}  // namespace
}  // namespace keln
