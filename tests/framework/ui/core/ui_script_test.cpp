/*
 * Runs Lua chunks against C++ objects that the tests place in the script state's globals. Most of
 * the checking happens inside the chunks through assert, and an error in a chunk arrives at Run as
 * a LuaError, which becomes a test failure. What a script cannot see, such as the flags a probe
 * was drawn with, is checked in C++ after the chunk has run.
 */
#include <gmock/gmock.h>

#include "framework/ui/core/ui_markers.h"
#include "platform/reflect/registration.h"
#include "platform/script/lua_error.h"
#include "platform/script/lua_state.h"
#include "tests/framework/ui/core/widget_fixture.h"

namespace keln {
namespace {

/// A clickable as the input widgets make them: one event, reached from C++ and from scripts.
class Clicker : public UiBehaviour, public IUIClickable {
public:
    void AddListener(const Listener& action) override { clicked.AddListener(action); }
    void RemoveListener(const Listener& action) override { clicked.RemoveListener(action); }
    void AddListener(const LuaFunction& function) override { AddLuaListener(clicked, function); }
    void RemoveListener(const LuaFunction& function) override { RemoveLuaListener(clicked, function); }
    // Drops C++ and Lua listeners alike, since both kinds hang on the one event.
    void RemoveAllListeners() override { clicked.RemoveAllListeners(); }
    void ManualInvoke() override { clicked.Invoke(name()); }

    SimpleEvent<std::string> clicked;
};

class UiScripts : public WidgetTest {
protected:
    UiScripts() {
        // Registered once a process, as a module is.
        if (!Module::Find("scripted")) {
            RegisterClass<Clicker, UiBehaviour, IUIClickable>(Module::Create("scripted"), "scripted.Clicker");
        }
        // A new state for each test, so globals such as clicks and runs do not carry over.
        state = LuaState::Create();
    }

    void Run(std::string_view chunk) {
        try {
            state->Run(chunk, "=test");
        } catch (const LuaError& error) {
            // ADD_FAILURE is not fatal: the test fails, but the C++ lines after the chunk still
            // run.
            ADD_FAILURE() << error.what() << "\n" << error.traceback();
        }
    }

    std::shared_ptr<LuaState> state;
};

TEST_F(UiScripts, AScriptListensToAClickableOnceAndCanLeaveAgain) {
    const Ref<Clicker> clicker = SceneObject::Create("ok")->AddComponent<Clicker>();
    state->globals().Set("clicker", clicker);
    // Adding the same function twice must leave one entry: the first invoke records one click, and
    // a single RemoveListener is then enough to silence it.
    Run(R"(
        clicks = {}
        onClick = function(name) clicks[#clicks + 1] = name end
        clicker:AddListener(onClick)
        clicker:AddListener(onClick)
        clicker:ManualInvoke()
        assert(#clicks == 1 and clicks[1] == "ok")
        clicker:RemoveListener(onClick)
        clicker:ManualInvoke()
        assert(#clicks == 1)
        clicker:AddListener(onClick)
        clicker:RemoveAllListeners()
        clicker:ManualInvoke()
        assert(#clicks == 1)
    )");
}

TEST_F(UiScripts, ScriptsReachTheQueueTheWidgetsAndTheHelpers) {
    const Ref<Probe> probe = MakeProbe("bar");
    // The first draw, with kAll, is used up here, so the Data flag set by the script shows as a
    // draw of its own.
    Frame();
    state->globals().Set("probe", probe);
    Run(R"(
        local ui = host.keln.ui
        runs = 0
        ui.UIRebuilder.MarkDirtyForRebuild({ OnRebuild = function(self) runs = runs + 1 end })
        probe:Invalidate(host.keln.InvalidateType.Data)
        assert(probe.name == "bar" and probe.rectTransform.name == "UI Container")
        assert(ui.UIUtiltiy.UI_TYPE == "uitype" and ui.UIUtiltiy.UI_ENABLE == "uienable")
        assert(ui.UIRebuilder.STEP == 32 and ui.UIType.TextArea == 22)
        assert(ui.UIManager.uiAudioSource == nil)
        local size = ui.UIUtiltiy.GetGraphSize(probe)
        assert(size.width == 100)
        ui.UIRebuilder.ForceRebuild()
        assert(runs == 1)
        ui.UIRebuilder.MarkDirtyForRebuild(probe)
        ui.UIRebuilder.ForceRebuild()
    )");
    // Frame gave kAll and the first ForceRebuild gave kData. The last draw has no flags, because
    // MarkDirtyForRebuild queues the probe without invalidating it.
    EXPECT_THAT(probe->draws, testing::ElementsAre(kAll, kData, InvalidateType::Nothing));
}

}  // namespace
}  // namespace keln
