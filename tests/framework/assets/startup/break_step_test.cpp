#include "framework/assets/startup/break_step.h"

#include <gmock/gmock.h>

#include "framework/assets/startup/hotfix_dll.h"
#include "tests/framework/assets/catalogue/catalogue_fixture.h"
#include "tests/support/log_capture.h"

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
    EXPECT_TRUE(pause.Step());
    EXPECT_EQ(label.text, "load hot fix");
    EXPECT_THAT(log.messages(LogType::Log), testing::Contains("Pause: load hot fix"));
    BreakStep::nextStep() = true;
    EXPECT_FALSE(pause.Step());

    Routine again = BreakStep::Pause("second");
    EXPECT_TRUE(again.Step());
    BreakStep::Unlock(&holder);
    BreakStep::SetText(nullptr);
    BreakStep::policy() = static_cast<EntryLogPolicy>(0);
}

TEST(HotfixDll, PathsLieInTheCacheAndNothingIsLoadedAtFirst) {
    CatalogueFolders folders;
    EXPECT_EQ(HotfixDll::cacheRoot(), FileTools::persistentCachePath());
    EXPECT_EQ(HotfixDll::asmVersionFile(), HotfixDll::cacheRoot() + "/assembly_version.ver");
    EXPECT_EQ(HotfixDll::asmRecordFile(), HotfixDll::cacheRoot() + "/assembly_record.ver");
    EXPECT_EQ(HotfixDll::currentBundleFile(), HotfixDll::cacheRoot() + "/bundle.ver");
    EXPECT_FALSE(HotfixDll::TryGet("hotfix"));
}

}  // namespace
}  // namespace keln
