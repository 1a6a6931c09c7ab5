/*
 * Checks a gate that can hold start-up at named pauses, and the cache paths of the hot-fix module.
 * The gate's policy, text, holders and next-step flag are static, so the tests that change the
 * policy set it back to zero at their end, and take the text away where they gave one. A pause is
 * a routine stepped by hand: true from Step means that it still waits, false that it has ended.
 * One test holds the gate from C++, another from Lua.
 */
#include "framework/assets/startup/break_step.h"

#include <gmock/gmock.h>

#include "framework/assets/register_types.h"
#include "framework/assets/startup/hotfix_dll.h"
#include "platform/reflect/registration.h"
#include "platform/scene/behaviour.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/script_check.h"

namespace keln {
namespace {

class Label final : public IValueField<std::string> {
public:
    void SetValue(std::string value) override { text = std::move(value); }
    std::string GetValue() const override { return text; }
    std::string text;
};

TEST(BreakStep, PauseCostsNoFrameUnlessStepByStepAndHeld) {
    int holder = 0;
    BreakStep::Lock(&holder);  // Ignored: the policy is off.
    Routine pause = BreakStep::Pause("first load db");
    EXPECT_FALSE(pause.Step());

    BreakStep::policy() = EntryLogPolicy::StepByStep;
    // The Lock above came while the policy was off and left no hold behind, so this pause ends on
    // its first step even with the policy on.
    Routine unheld = BreakStep::Pause("first load db");
    EXPECT_FALSE(unheld.Step());
    BreakStep::policy() = static_cast<EntryLogPolicy>(0);
}

TEST(BreakStep, HeldPauseShowsItsMessageAndWaitsForTheNextStep) {
    support::LogCapture log;
    Label label;
    int holder = 0;
    BreakStep::policy() = EntryLogPolicy::StepByStep;
    BreakStep::SetText(&label);
    BreakStep::Lock(&holder);

    Routine pause = BreakStep::Pause("load hot fix");
    EXPECT_TRUE(pause.Step());
    // A second step still waits: the pause does not run out after a frame but needs the flag.
    EXPECT_TRUE(pause.Step());
    EXPECT_EQ(label.text, "load hot fix");
    EXPECT_THAT(log.messages(LogType::Log), testing::Contains("Pause: load hot fix"));
    BreakStep::nextStep() = true;
    EXPECT_FALSE(pause.Step());

    // The flag was set for the pause before and does not carry over; each pause needs its own
    // release.
    Routine again = BreakStep::Pause("second");
    EXPECT_TRUE(again.Step());
    // The gate outlives this test while the label and the holder are locals, so both are taken
    // back before they go out of scope.
    BreakStep::Unlock(&holder);
    BreakStep::SetText(nullptr);
    BreakStep::policy() = static_cast<EntryLogPolicy>(0);
}

/// A text widget that a script hands to the gate.
class TextWidget final : public Behaviour, public IValueField<std::string> {
public:
    void SetValue(std::string value) override { text = std::move(value); }
    std::string GetValue() const override { return text; }
    std::string text;
};

TEST(BreakStep, ScriptsHoldTheGateAndShowItsMessagesOnAWidgetWhileItLives) {
    support::StartDrivenPlatform();
    RegisterAssetTypes();
    // A registered module stays in the process, so a repeated run must not create it again.
    if (!Module::Find("break_step_test")) {
        RegisterClass<TextWidget, Behaviour>(Module::Create("break_step_test"), "break_step_test.TextWidget");
    }
    const Ref<TextWidget> widget = SceneObject::Create("gate")->AddComponent<TextWidget>();
    BreakStep::policy() = EntryLogPolicy::StepByStep;
    const std::shared_ptr<LuaState> state = LuaState::Create();
    state->globals().Set("widget", Ref<Component>(widget));
    support::RunChunk(*state, R"(
        local gate = host.keln.BreakStep
        gate.SetText(widget)
        gate.Lock(widget)
        local pause = gate.Pause("load hot fix")
        assert(pause:Step() and not gate.nextStep)
        gate.nextStep = true
        assert(not pause:Step())
    )");
    EXPECT_EQ(widget->text, "load hot fix");

    // A widget destroyed while it is the gate's text is left alone by later pauses.
    DestroyImmediate(Ref<Object>(widget->sceneObject()));
    support::RunFrames(2);
    Routine pause = BreakStep::Pause("second");
    EXPECT_TRUE(pause.Step());
    BreakStep::nextStep() = true;
    EXPECT_FALSE(pause.Step());

    // The Lua global still refers to the destroyed widget, which must still serve to release the
    // hold it took.
    support::RunChunk(*state, R"(
        host.keln.BreakStep.Unlock(widget)
        assert(not host.keln.BreakStep.Pause("third"):Step())
    )");
    BreakStep::SetText(nullptr);
    BreakStep::policy() = static_cast<EntryLogPolicy>(0);
}

TEST(HotfixDll, PathsLieInTheCacheAndNothingIsLoadedAtFirst) {
    CatalogueFolders folders;
    EXPECT_EQ(HotfixDll::cacheRoot(), FileTools::persistentCachePath());
    EXPECT_EQ(HotfixDll::asmVersionFile(), HotfixDll::cacheRoot() + "/assembly_version.ver");
    EXPECT_EQ(HotfixDll::asmRecordFile(), HotfixDll::cacheRoot() + "/assembly_record.ver");
    EXPECT_EQ(HotfixDll::currentBundleFile(), HotfixDll::cacheRoot() + "/bundle.ver");
    // Holds only in a process where no earlier test has loaded the module.
    EXPECT_FALSE(HotfixDll::TryGet("hotfix"));
}

}  // namespace
}  // namespace keln
