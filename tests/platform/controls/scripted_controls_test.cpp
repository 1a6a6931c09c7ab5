/*
 * Runs a small form from a JSON template under the control of a Lua script. The script looks the
 * controls up by name, sets a character filter and listeners, and collects what it hears in a
 * table. Injected clicks and text then work the form from outside, and a second script checks the
 * table.
 */
#include "platform/controls/input_field.h"
#include "platform/scene/instantiate.h"
#include "tests/platform/input/released_input.h"
#include "tests/platform/script/script_fixture.h"
#include "tests/support/bundle_of.h"
#include "tests/support/interactive_canvas.h"

namespace platform {
namespace {

using namespace support;

class ScriptedControls : public ScriptFixture {
protected:
    ScriptedControls() { input_test::ReleaseInput(); }
};

TEST_F(ScriptedControls, AFormFromATemplateIsDrivenAndHeardByAScript) {
    // The slider's value of 70 stands before its maximum of 100 and must not be cut to a smaller
    // one in the meantime. The field finds its label by the child's name.
    const Ref<Bundle> bundle = BundleOf({{"form.prefab", R"({
        "components": [{"$type": "platform.RectTransform"}],
        "children": [
          {"name": "Send", "components": [
            {"$type": "platform.RectTransform", "anchoredPosition": [200, 0]},
            {"$type": "platform.Image"},
            {"$type": "platform.Button", "tints": {"pressed": [1, 0, 0, 1]}}]},
          {"name": "Volume", "components": [{"$type": "platform.Slider", "value": 70, "maxValue": 100}]},
          {"name": "Name", "components": [
            {"$type": "platform.Image"},
            {"$type": "platform.InputField", "label": "#Label", "characterLimit": 3}],
           "children": [{"name": "Label", "components": [{"$type": "platform.Text", "font": "Arial.ttf"}]}]}]})"}});
    Instantiate(bundle->Load<SceneObject>("form.prefab"), InteractiveCanvas());
    // heard, field and button are globals because the later Check runs as a chunk of its own and
    // reads them.
    Check(R"(
        local platform = host.platform
        local function find(name, type) return platform.SceneObject.Find(name):GetComponent(type) end
        assert(find("Volume", platform.Slider).value == 70)

        heard = {}
        field, button = find("Name", platform.InputField), find("Send", platform.Button)
        assert(button.tints.pressed.g == 0)
        field.acceptsCharacter = function(codePoint) return codePoint < 128 end
        field.onValueChanged:AddListener(function(text) heard[#heard + 1] = text end)
        local function once()
            heard[#heard + 1] = "click"
            button.onClick:RemoveListener(once)
        end
        button.onClick:AddListener(once)
    )");
    RunFrames(1);
    ClickAt({640, 360});
    // The filter drops the one character beyond 127 and the limit stops after three, which leaves
    // Vit, reported once.
    TypeText("Việt Nam");
    ClickAt({840, 360});
    // The listener removed itself during the first click, so this one adds nothing to the table.
    ClickAt({840, 360});
    Check(R"(assert(table.concat(heard, ",") == "Vit,click" and field.label.text == "Vit"))");
}

}  // namespace
}  // namespace platform
