/*
 * Checks how a widget gathers invalidation flags and turns them into draws. A mark adds to the
 * pending flags and queues the widget; the next frame draws it once with the union and clears
 * them. Enabling marks everything, so a probe fresh from MakeProbe owes a full draw, and most
 * tests spend it with a first Frame before they start. The probe records the flags of each draw,
 * and its whileDrawing hook lets a test mark, resize or throw in the middle of one. The later
 * tests follow the container, the pooled style instance and copies.
 */
#include "framework/ui/core/ui_core.h"

#include "framework/foundation/runtime/scene_object_pool.h"
#include "framework/foundation/runtime/scene_object_utils.h"
#include "framework/ui/core/ui_utiltiy.h"
#include "platform/core/error.h"
#include "platform/reflect/registration.h"
#include "tests/framework/ui/core/widget_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using WidgetCore = WidgetTest;

TEST_F(WidgetCore, EnablingMakesTheContainerAndTheFirstPassDrawsEverything) {
    const Ref<Probe> probe = MakeProbe("bar");
    probe->sceneObject()->layer = 5;
    // The probe was enabled when it was made, before its layer was changed. Switching it off and
    // on runs the enabling again, and the container must then carry layer 5.
    probe->setEnabled(false);
    probe->setEnabled(true);

    const Ref<RectTransform> container = probe->rectTransform();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->sceneObject()->name(), "UI Container");
    EXPECT_EQ(container->parent(), probe->transform());
    EXPECT_EQ(container->siblingIndex(), 0);
    EXPECT_EQ(container->sceneObject()->layer, 5);
    EXPECT_EQ(container->sceneObject()->hideFlags, HideFlags::None);
    EXPECT_EQ(container->anchorMax(), Vector2(1, 1));
    EXPECT_TRUE(probe->isQueued());

    Frame();
    EXPECT_THAT(probe->draws, ElementsAre(kAll));
    EXPECT_EQ(probe->pendingFlags(), InvalidateType::Nothing);
    EXPECT_FALSE(probe->isQueued());
    // With nothing marked since, a further frame must not draw.
    Frame();
    EXPECT_EQ(probe->draws.size(), 1u);
}

TEST_F(WidgetCore, MarksBeforeAPassGiveOneDrawWithTheirUnion) {
    const Ref<Probe> probe = MakeProbe("bar");
    Frame();
    // Size is marked between two data marks, yet one draw gets both flags: neither the order nor
    // the repeat matters.
    probe->Invalidate(kData);
    probe->Invalidate(kSize);
    probe->Invalidate(kData);
    Frame();
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kSize | kData));
}

TEST_F(WidgetCore, AnInactiveOrDisabledWidgetRecordsNothingAndDrawsAllOnceEnabled) {
    const Ref<Probe> probe = MakeProbe("bar");
    Frame();
    probe->setEnabled(false);
    // Dropped, since the widget is off. Nothing is lost by that, because enabling marks everything
    // anyway.
    probe->Invalidate(kData);
    EXPECT_EQ(probe->pendingFlags(), InvalidateType::Nothing);
    probe->setEnabled(true);
    probe->sceneObject()->SetActive(false);
    probe->Invalidate(kData);
    EXPECT_EQ(probe->pendingFlags(), kAll);  // what enabling marked, and nothing more
    // The full mark from enabling waited while the object was inactive, so one frame gives one
    // full draw, the second in the list.
    probe->sceneObject()->SetActive(true);
    Frame();
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kAll));
}

TEST_F(WidgetCore, AWidgetDisabledAfterItWasQueuedIsSkippedAndDrawsEverythingWhenEnabled) {
    const Ref<Probe> probe = MakeProbe("bar");
    Frame();
    // Here the mark comes before the disabling, so unlike a mark on a disabled widget it is
    // recorded and stays pending. Enabling adds the remaining flags, and the result is one full
    // draw, not a data draw and a full one.
    probe->Invalidate(kData);
    probe->setEnabled(false);
    Frame();
    EXPECT_EQ(probe->draws.size(), 1u);
    EXPECT_EQ(probe->pendingFlags(), kData);  // kept while it is off
    probe->setEnabled(true);
    Frame();
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kAll));
    // Shows that no second entry was left from the time before the widget was disabled.
    Frame();
    EXPECT_EQ(probe->draws.size(), 2u);
}

TEST_F(WidgetCore, MarkingItselfWhileDrawingLogsTheDeadLoopAndIsNotRedrawnForIt) {
    const Ref<Probe> probe = MakeProbe("bar");
    Frame();
    // A widget that marks itself in its own draw would be redrawn in every frame. The mark is
    // therefore refused and logged as an error that gives the widget's name, type and path and the
    // flag, and the frame after it draws nothing.
    probe->whileDrawing = [](Probe& self) { self.Invalidate(kData); };
    probe->Invalidate(kSize);
    Frame();
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre("bar (keln::Probe) Screen/bar.invalidate(Data enter dead loop)"));
    probe->whileDrawing = nullptr;
    Frame();
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kSize));
    EXPECT_EQ(probe->pendingFlags(), InvalidateType::Nothing);
}

TEST_F(WidgetCore, AWidgetMarkedByAnotherIsDrawnInThisPassOnlyWhenItComesLater) {
    const Ref<Probe> first = MakeProbe("first");
    const Ref<Probe> second = MakeProbe("second");
    const Ref<Probe> third = MakeProbe("third");
    Frame();
    // The queue holds second and then third. The size mark joins the data flag that third already
    // has pending, so both go into its one draw of this pass. The first probe was not queued, so
    // its mark opens a new entry that waits for the next frame.
    second->whileDrawing = [&](Probe&) {
        first->Invalidate(kData);
        third->Invalidate(kSize);
    };
    second->Invalidate(kStyle);
    third->Invalidate(kData);
    Frame();
    EXPECT_THAT(third->draws, ElementsAre(kAll, kSize | kData));
    EXPECT_EQ(first->draws.size(), 1u);
    EXPECT_TRUE(first->isQueued());
    second->whileDrawing = nullptr;
    Frame();
    EXPECT_THAT(first->draws, ElementsAre(kAll, kData));
}

TEST_F(WidgetCore, AFailingDrawIsLoggedAndTheWidgetCanBeQueuedAgain) {
    const Ref<Probe> probe = MakeProbe("bar");
    const Ref<Probe> after = MakeProbe("after");
    probe->whileDrawing = [](Probe&) { throw InvalidOperationError("no sprite"); };
    Frame();
    // The failure goes to the plain log with the widget's path, not to the error log, and the
    // probe queued behind it is still drawn.
    EXPECT_THAT(log.messages(LogType::Log), testing::Contains("Screen/bar: no sprite"));
    EXPECT_EQ(after->draws.size(), 1u);
    EXPECT_FALSE(probe->isQueued());
    // The flags of the failed draw are gone, not kept for a retry: the next draw gets only the new
    // data mark. The failed one is still in the list because the probe records before its hook
    // throws.
    EXPECT_EQ(probe->pendingFlags(), InvalidateType::Nothing);

    probe->whileDrawing = nullptr;
    probe->Invalidate(kData);
    Frame();
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kData));
}

TEST_F(WidgetCore, DrawNowDrawsAtOnceAndLeavesTheQueuedMark) {
    const Ref<Probe> probe = MakeProbe("bar");
    Frame();
    probe->Invalidate(kData);
    // Draws with the pending data flag and clears it, but the entry made by Invalidate stays
    // queued. That is why the next frame draws once more with no flags at all.
    probe->DrawNow();
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kData));
    EXPECT_TRUE(probe->isQueued());
    Frame();  // still run, with nothing pending
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kData, InvalidateType::Nothing));

    // Inside a draw it does nothing.
    int nested = 0;
    probe->whileDrawing = [&](Probe& self) {
        // The condition keeps the test from recursing should the inner call draw after all; nested
        // would then be 2.
        if (++nested == 1) self.DrawNow();
    };
    probe->DrawNow();
    EXPECT_EQ(nested, 1);

    // A failure reaches the caller, with the state reset.
    probe->whileDrawing = [](Probe&) { throw InvalidOperationError("broken"); };
    probe->Invalidate(kData);
    EXPECT_THROW(probe->DrawNow(), InvalidOperationError);
    EXPECT_EQ(probe->pendingFlags(), InvalidateType::Nothing);
    probe->whileDrawing = nullptr;
    // Proves that the throw did not leave the widget counted as drawing. In that state DrawNow
    // would return at once, and the last recorded draw would still be the failed one with its data
    // flag.
    probe->DrawNow();
    EXPECT_EQ(probe->draws.back(), InvalidateType::Nothing);
}

TEST_F(WidgetCore, DrawNowOnAnInactiveWidgetDiscardsItsFlags) {
    const Ref<Probe> probe = MakeProbe("bar");
    probe->sceneObject()->SetActive(false);
    // The full mark was made while the probe was still active. DrawNow clears it without drawing,
    // so the flags do not wait for the object to become active.
    EXPECT_EQ(probe->pendingFlags(), kAll);
    probe->DrawNow();
    EXPECT_THAT(probe->draws, IsEmpty());
    EXPECT_EQ(probe->pendingFlags(), InvalidateType::Nothing);
}

TEST_F(WidgetCore, ANewSizeMarksSizeAndCallsTheHook) {
    const Ref<Probe> probe = MakeProbe("bar");
    Frame();
    probe->transform().As<RectTransform>()->setSizeDelta({300, 40});
    // Checked before any frame: the hook runs as the size is set, while the redraw waits for the
    // pass.
    EXPECT_EQ(probe->dimensionChanges, 1);
    Frame();
    EXPECT_THAT(probe->draws, ElementsAre(kAll, kSize));

    // A size that its own draw sets is no change to redraw for.
    probe->whileDrawing = [](Probe& self) { self.transform().As<RectTransform>()->setSizeDelta({310, 40}); };
    // The draw changes the width from 300 to 310. The hook count stays at 1, and no dead loop is
    // logged, as a size mark in the middle of the draw would have caused.
    probe->Invalidate(kData);
    Frame();
    EXPECT_EQ(probe->dimensionChanges, 1);
    EXPECT_THAT(log.messages(LogType::Error), IsEmpty());
}

TEST_F(WidgetCore, TheStyleComesFromThePoolAndGoesBackToIt) {
    const Ref<SceneObject> style = SceneObject::CreateTemplate("BarStyle");
    // An offset that the instance must not keep: its minimum anchor is expected at (0, 0) once it
    // is in the container.
    RectTransform::Require(*style)->setAnchorMin({0.2f, 0.2f});
    SceneObject::Create("fill", style->transform());
    const Ref<Probe> probe = MakeProbe("bar");
    probe->sceneObject()->layer = 3;
    probe->setEnabled(false);
    probe->setEnabled(true);
    // Set after the enabling but before the first frame, so the first full draw already builds the
    // style.
    probe->drawsStyle = true;
    probe->prefab = style;
    Frame();
    EXPECT_THAT(probe->branches, ElementsAre("style", "size", "data"));
    ASSERT_EQ(probe->rectTransform()->childCount(), 1);
    const Ref<Transform> instance = probe->rectTransform()->GetChild(0);
    EXPECT_EQ(instance->sceneObject()->name(), "BarStyle");
    EXPECT_EQ(instance.As<RectTransform>()->anchorMin(), Vector2(0, 0));  // stretched to fill
    // The widget's layer has to reach the children of the instance too, not just its root.
    EXPECT_EQ(instance->GetChild(0)->sceneObject()->layer, 3);

    // A new style mark gives the old instance back before taking one, so the container still has
    // one child, and the pool hands out the very same object.
    probe->Invalidate(kStyle);
    Frame();
    ASSERT_EQ(probe->rectTransform()->childCount(), 1);
    EXPECT_EQ(probe->rectTransform()->GetChild(0), instance);  // the same instance, back from the pool

    // Disabling returns the instance to the pool at once, without a frame: it leaves the container
    // and turns inactive, but is not destroyed.
    probe->setEnabled(false);
    EXPECT_EQ(probe->rectTransform()->childCount(), 0);
    EXPECT_TRUE(instance);
    EXPECT_FALSE(instance->sceneObject()->activeSelf());
}

TEST_F(WidgetCore, WithoutAStyleTemplateTheContainerStaysEmpty) {
    const Ref<Probe> probe = MakeProbe("bar");
    probe->drawsStyle = true;
    Frame();
    // The draw runs its style step even with no template to instantiate, and goes on to size and
    // data without logging anything.
    EXPECT_THAT(probe->branches, ElementsAre("style", "size", "data"));
    EXPECT_EQ(probe->rectTransform()->childCount(), 0);
    EXPECT_THAT(log.messages(LogType::Log), IsEmpty());
}

TEST_F(WidgetCore, ACopyOfAWidgetKeepsTheContainerOfItsTemplate) {
    // Registration lasts for the process, so the module is looked up first and a repeated run of
    // the test does not register the class twice.
    if (!Module::Find("copies")) RegisterClass<Probe, UICore>(Module::Create("copies"), "copies.Probe");
    const Ref<Probe> probe = MakeProbe("slider");
    const Ref<RectTransform> container = probe->rectTransform();
    const Ref<Probe> copy = SceneObjectUtils::Instantiate(probe->sceneObject())->GetComponent<Probe>();
    ASSERT_TRUE(copy->isActiveAndEnabled());
    // The copy must refer to the container under itself. If it kept the reference it was copied
    // with, it would draw into the template's.
    EXPECT_NE(copy->rectTransform(), container);
    EXPECT_EQ(copy->rectTransform()->parent(), copy->transform());
    // One child means that the copied container was taken over; making a new one beside it would
    // give two.
    EXPECT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(probe->rectTransform(), container);
}

TEST_F(WidgetCore, PrintHierachyNamesTheRectanglesFromTheContainerUp) {
    const Ref<Probe> probe = MakeProbe("bar");
    probe->PrintHierachy("look");
    // The whole chain is a single log entry, opened by the given title.
    EXPECT_THAT(log.messages(LogType::Log), ElementsAre("-look\nUI Container=>\nbar=>\nScreen=>"));
}

}  // namespace
}  // namespace keln
