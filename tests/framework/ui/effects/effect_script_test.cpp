/*
 * Hands native effect, modifier and label components to a Lua state as globals, then runs one
 * script that writes their fields and reads them back. What is under test is the binding: property
 * names, value conversion and the registered type names.
 */
#include "framework/ui/effects/ghost_tail.h"
#include "framework/ui/effects/pixel_disper_image.h"
#include "framework/ui/modifiers/float_material.h"
#include "framework/ui/modifiers/image_blend_mode.h"
#include "framework/ui/scene/text3d.h"
#include "tests/framework/ui/images/image_fixture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

class Tail final : public UIGhostTail_Dll {};
class Disper final : public PixelDisperImage_Dll {};
class Flowing final : public PFloatMaterial_Dll {};
class Additive final : public PImageBlendMode_Dll {};
class Label final : public Text3D_Dll {};

using EffectScripts = ImageFixture;

TEST_F(EffectScripts, AScriptDrivesTheEffectsAndModifiersThroughTheirFields) {
    const std::shared_ptr<LuaState> state = LuaState::Create();
    const Ref<Tail> tail = Add<Tail>(canvas);
    state->globals().Set("tail", tail);
    state->globals().Set("cells", Add<Disper>(canvas));
    // Both modifiers sit on the tail's own object, so they act on a graphic that is already there.
    state->globals().Set("light", Attach<Flowing>(tail));
    state->globals().Set("blend", Attach<Additive>(tail));
    state->globals().Set("label", SceneObject::Create("label")->AddComponent<Label>());
    state->globals().Set("sprite", Cut({0, 0, 10, 10}));
    // A failed Lua assert raises an error and ends the chunk there, so later statements run only
    // if the earlier ones held. The markup in the label's text must read back unchanged, and
    // setting the text alone must not start it playing.
    support::RunChunk(*state, R"(
        tail.speed = -50
        tail.length = 12
        assert(tail.speed == -50 and tail.length == 12)
        cells.sprite = sprite
        cells.preserveAspect = false
        cells.ratio = 0.5
        cells.pixels = host.platform.Vector2(4, 4)
        assert(cells.sprite == sprite and not cells.preserveAspect and cells.ratio == 0.5)
        light.floatColor = host.platform.Color(1, 1, 0, 1)
        assert(light.material ~= nil)
        blend.renderQueue = 3100
        assert(blend.renderQueue == 3100)
        label.text = "[gold]5"
        assert(label.text == "[gold]5" and not label.isPlaying)
        label:Play()
        assert(host.keln.ui.SceneCanvas_Dll ~= nil and host.keln.ui.PTransparentMask_Dll ~= nil)
        assert(host.keln.ui.UIParticleSystem_Dll ~= nil)
    )");
}

}  // namespace
}  // namespace keln
