#include "tests/framework/ui/input/drag_fixture.h"

namespace keln {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

using DragAndDrop = DragFixture;

TEST_F(DragAndDrop, ADragAcrossTwoTargetsThroughTheRaycasterHearsEachChangeInOrder) {
    const Vector2 home = card->transform().As<RectTransform>()->anchoredPosition();
    Grab();
    EXPECT_EQ(card->transform()->parent(), layer);
    EXPECT_EQ(card->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(card->graphic->color(), card->invalidColor);

    PointAt({350, 100});
    EXPECT_EQ(card->graphic->color(), card->valideColor);
    PointAt({360, 110});  // within the same target
    PointAt({500, 100});
    ReleaseAt({500, 100});

    EXPECT_THAT(events, ElementsAre("card Start", "slotA DropEnter", "slotA DropOut", "slotB DropEnter",
                                    "slotB Dropped", "card Success"));
    EXPECT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0], drags[1]) << "one record for the whole drag";
    EXPECT_EQ(drags[1]->currentDropper, Ref<IUIDropable>(slotB));
    EXPECT_EQ(card->transform()->parent(), root);
    EXPECT_EQ(root->GetChild(root->childCount() - 1), card->transform()) << "it comes back as the last child";
    EXPECT_EQ(card->transform().As<RectTransform>()->anchoredPosition(), home);
    EXPECT_EQ(card->transform()->localScale(), Vector3::kOne);
    EXPECT_EQ(card->graphic->color(), Color::kWhite);
}

TEST_F(DragAndDrop, LeavingAndComingBackIsHeardAndADropOverNothingFails) {
    Grab();
    PointAt({350, 100});
    PointAt({700, 400});
    PointAt({350, 100});
    ReleaseAt({350, 300});
    EXPECT_THAT(events, ElementsAre("card Start", "slotA DropEnter", "slotA DropOut", "slotA DropEnter",
                                    "slotA DropOut", "card Fail"));
    EXPECT_EQ(drags[0]->currentDropper, nullptr);
}

TEST_F(DragAndDrop, ARefusingTargetHearsNothingAndLeavesTheRefusalTint) {
    slotA->SetWorker(nullptr, nullptr);
    slotA->SetWorker(system, Accept(false));
    slotB->SetWorker(system, Accept(true));  // the same system: the first predicate stays
    Grab();
    PointAt({350, 100});
    EXPECT_EQ(card->graphic->color(), card->invalidColor);
    ReleaseAt({350, 100});
    EXPECT_THAT(events, ElementsAre("card Start", "card Fail"));

    slotB->SetWorker(nullptr, Accept(false));
    EXPECT_FALSE(slotB->CanDropTo(drags[0])) << "no system, no drop";
}

TEST_F(DragAndDrop, NothingHappensWithoutDragableOrWithoutALayer) {
    card->dragable = false;
    Grab();
    ReleaseAt({350, 100});
    card->SetValue(true);
    EXPECT_TRUE(card->GetValue());
    Type::Of(*system).FindMember("_layer")->Set(Value(system), Value());
    Grab();
    ReleaseAt({350, 100});
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(card->transform()->parent(), root);
}

TEST_F(DragAndDrop, SwitchingDragableOffMidwayStrandsTheCardUntilItIsStopped) {
    Grab();
    card->dragable = false;
    ReleaseAt({350, 100});
    EXPECT_EQ(card->transform()->parent(), layer);
    EXPECT_THAT(events, ElementsAre("card Start"));
    card->StopDrag();
    EXPECT_EQ(card->transform()->parent(), root);
    EXPECT_THAT(events, ElementsAre("card Start", "card Fail"));
    card->StopDrag();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DragAndDrop, DisablingTheCardMidwayPutsItBackAsFailed) {
    Grab();
    card->setEnabled(false);
    EXPECT_EQ(card->transform()->parent(), root);
    EXPECT_EQ(card->transform()->localScale(), Vector3::kOne);
    PointAt({350, 100});
    ReleaseAt({350, 100});
    EXPECT_THAT(events, ElementsAre("card Start", "card Fail"));
}

TEST_F(DragAndDrop, MovesAfterAStopAndASecondBeginAreIgnored) {
    Grab();
    card->StopDrag();
    PointAt({350, 100});  // the player still holds it
    ReleaseAt({350, 100});
    EXPECT_THAT(events, ElementsAre("card Start", "card Fail"));

    PointerEvent event;
    event.position = {100, 100};
    card->OnBeginDrag(event);
    card->OnBeginDrag(event);
    EXPECT_EQ(events.size(), 3u);
    card->OnEndDrag(event);
    EXPECT_EQ(card->transform()->parent(), root) << "not the drag layer it was in at the second begin";
    EXPECT_THAT(events, ElementsAre("card Start", "card Fail", "card Start", "card Fail"));
}

TEST_F(DragAndDrop, DestroyedTargetsAreForgottenWhereverTheyWere) {
    Grab();
    PointAt({350, 100});
    DestroyImmediate(slotA->sceneObject());
    PointAt({500, 100});
    DestroyImmediate(slotB->sceneObject());
    ReleaseAt({500, 100});
    EXPECT_THAT(events, ElementsAre("card Start", "slotA DropEnter", "slotB DropEnter", "card Fail"));
}

TEST_F(DragAndDrop, ListenersMayDestroyTheCardOrTheTargetMidway) {
    slotA->AddListener(Slot::Listener([&](std::string, std::shared_ptr<DragData>, DropStatus status) {
        if (status == DropStatus::DropEnter) DestroyImmediate(slotA->sceneObject());
    }));
    Grab();
    PointAt({350, 100});
    PointAt({500, 100});
    slotB->AddListener(Slot::Listener(
        [&](std::string, std::shared_ptr<DragData>, DropStatus) { DestroyImmediate(card->sceneObject()); }));
    ReleaseAt({500, 100});
    EXPECT_FALSE(card);
    // Destroying it disabled it first, which ended its drag as failed.
    EXPECT_THAT(events, ElementsAre("card Start", "slotA DropEnter", "slotB DropEnter", "slotB Dropped", "card Fail"));
    PointAt({300, 300});
}

TEST_F(DragAndDrop, AStopFromTheStartListenerLeavesTheCardInPlace) {
    card->AddListener(Card::Listener([&](std::string, std::shared_ptr<DragData> data) {
        if (data->status == DragStatus::Start) card->StopDrag();
    }));
    Grab();
    PointAt({350, 100});
    ReleaseAt({350, 100});
    EXPECT_EQ(card->transform()->parent(), root);
    EXPECT_EQ(card->transform()->localScale(), Vector3::kOne);
    EXPECT_THAT(events, ElementsAre("card Start", "card Fail"));
}

TEST_F(DragAndDrop, SourcesBindToTheLatestSystemAtTheirFirstDrag) {
    const Ref<RectTransform> otherLayer = RectTransform::Create("Other layer", root);
    otherLayer->StretchToParent();
    const Ref<TestDragSystem> second = MakeSystem(otherLayer);
    EXPECT_EQ(DragSystem_Dll::instacne(), second);
    Grab();
    EXPECT_EQ(card->transform()->parent(), otherLayer);
    ReleaseAt({350, 100});
    EXPECT_THAT(events, ElementsAre("card Start", "card Fail")) << "the slots belong to the first system";

    system->setEnabled(false);
    system->setEnabled(true);
    Grab();
    EXPECT_EQ(card->transform()->parent(), otherLayer) << "a source keeps the system it was bound to";
    ReleaseAt({350, 100});
}

TEST_F(DragAndDrop, APictureCoveringATargetHidesIt) {
    // A picture on the slot covers it, and is what the raycast finds first.
    const Ref<RectTransform> cover = PlainImage("cover", slotA->transform(), {0, 0, 100, 100});
    Grab();
    PointAt({350, 100});
    cover->sceneObject()->SetActive(false);
    PointAt({360, 100});
    ReleaseAt({360, 100});
    EXPECT_THAT(events, ElementsAre("card Start", "slotA DropEnter", "slotA Dropped", "card Success"));
}

TEST_F(DragAndDrop, AnEndOverNothingFailsWithoutTellingTheLastTarget) {
    const auto data = std::make_shared<DragData>();
    data->currentDropper = slotA;
    PointerEvent pointer;
    pointer.position = {700, 400};
    system->HandleDragEnd(pointer, card, data);
    EXPECT_EQ(data->status, DragStatus::Fail);
    EXPECT_EQ(data->currentDropper, Ref<IUIDropable>(slotA));
    pointer.position = {350, 100};
    system->HandleDragEnd(pointer, card, data);
    EXPECT_EQ(data->status, DragStatus::Success);
    EXPECT_THAT(events, ElementsAre("slotA Dropped"));
}

}  // namespace
}  // namespace keln
