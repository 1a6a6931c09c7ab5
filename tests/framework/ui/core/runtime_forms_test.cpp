/*
 * Checks that abstract widget and asset classes can be created through their nested Runtime types,
 * both from a script and from stored JSON. The created object must then be found under the
 * abstract class, since that is the type callers ask for.
 */
#include <gmock/gmock.h>

#include "framework/ui/images/plain_image.h"
#include "framework/ui/images/sprite_collection.h"
#include "platform/content/bundle.h"
#include "platform/core/scope_exit.h"
#include "platform/scene/scene_object.h"
#include "platform/script/lua_state.h"
#include "tests/framework/ui/core/widget_fixture.h"
#include "tests/support/bundle_of.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

class RuntimeForms : public WidgetTest {
protected:
    std::shared_ptr<LuaState> state = LuaState::Create();
};

TEST_F(RuntimeForms, AScriptAddsEveryAbstractComponentThroughItsForm) {
    // Makes the test's root a Lua global, so that the chunk can parent its objects to it.
    state->globals().Set("root", root);
    // Each class gets an object of its own, named after it, so one component cannot affect the
    // next. AddComponent goes through pcall so that a failure names the class in the assert
    // message instead of just ending the loop with a bare error.
    support::RunChunk(*state, R"(
        local ui = host.keln.ui
        local names = {"PPanel_Dll", "LayerSetting_Dll", "UIPrefabRoot_Dll", "ImageBase", "PImage_Dll",
            "PRepeatImage_Dll", "PStar_Dll", "ShapeImage_Dll", "PPolyImage_Dll", "PTouchableRect_Dll", "DragSystem_Dll",
            "Draggable_Dll", "Dropable_Dll", "UITween_Dll", "UISlider_Dll", "UIStar_Dll", "UIPrefabReplace_Dll",
            "UIColorGroup_Dll", "NumberField_Dll", "PIcon_Dll", "LangImage_Dll", "LangOversizeImage_Dll",
            "PMovieClip_Dll", "PVocalSource_Dll", "PMoviePlayer_Dll", "OversizeImage_Dll", "UIParticleSystem_Dll",
            "PixelDisperImage_Dll", "UIGhostTail_Dll", "SceneCanvas_Dll", "Text3D_Dll", "PTransparentMask_Dll",
            "PFloatMaterial_Dll", "PImageBlendMode_Dll"}
        for _, name in ipairs(names) do
            local object = host.platform.RectTransform.Create(name, root).sceneObject
            local ok, added = pcall(object.AddComponent, object, ui[name].Runtime)
            assert(ok, name .. ": " .. tostring(added))
            assert(object:GetComponent(ui[name]) == added, name .. " is not found as itself")
        end
        -- The abstract class itself stays out of reach.
        assert(not pcall(root.sceneObject.AddComponent, root.sceneObject, ui.PImage_Dll))
    )");
}

TEST_F(RuntimeForms, TemplatesAndStoredObjectsNameTheForms) {
    const Ref<Bundle> bundle = support::BundleOf({
        {"tile.prefab", R"({"name": "Tile", "components": [{"$type": "platform.RectTransform"},
            {"$type": "keln.ui.PImage_Dll.Runtime", "useSlice": true, "fillAmount": 0.5}]})"},
        {"digits.asset", R"({"$type": "keln.ui.SpriteCollection_Dll.Runtime", "frameRate": 12})"},
    });
    // Open bundles go by name for the process.
    const ScopeExit unload([&] {
        // The guard runs on every way out, including the early return of a failed ASSERT, so the
        // bundle's name is free again for other tests. The check covers a bundle that was never
        // made.
        if (bundle) bundle->Unload();
    });
    const Ref<SceneObject> tile = bundle->Load<SceneObject>("tile.prefab");
    // The template stores the Runtime type, but the lookup is by the abstract class. The values
    // checked next differ from one another in kind, a field and a property, and both must come
    // from the JSON.
    const Ref<PImage_Dll> image = tile->GetComponent<PImage_Dll>();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->useSlice);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    // The same holds for an asset that is no component: stored as Runtime, loaded by its abstract
    // type.
    const Ref<SpriteCollection_Dll> digits = bundle->Load<SpriteCollection_Dll>("digits.asset");
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->frameRate, 12);
}

}  // namespace
}  // namespace keln
