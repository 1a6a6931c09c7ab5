#pragma once

#include <gmock/gmock.h>

#include "framework/ui/input/drag_and_drop.h"
#include "framework/ui/register_types.h"
#include "platform/reflect/type.h"
#include "platform/scene/scene.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/support/interactive_canvas.h"

namespace keln {

class TestDragSystem final : public DragSystem_Dll {};
class Card final : public Draggable_Dll {};
class Slot final : public Dropable_Dll {};

inline const char* StatusName(DragStatus status) {
    constexpr const char* names[] = {"Start", "Dragging", "Success", "Fail"};
    return names[static_cast<int>(status)];
}
inline const char* StatusName(DropStatus status) {
    constexpr const char* names[] = {"DropEnter", "DropOut", "Dropped"};
    return names[static_cast<int>(status)];
}

/// A card at (50, 50) to (150, 150) that can be dragged onto two slots at (300, 50) and (450, 50), each 100 wide,
/// over a drag layer that covers the screen. What everyone hears goes into `events`, in order.
class DragFixture : public testing::Test, protected CleanScreen {
protected:
    DragFixture() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
        Scene::Load("screen");
        root = support::InteractiveCanvas();
        card = support::PlaceControl<Card>("card", root, {50, 50, 100, 100});
        card->graphic = card->GetComponent<Graphic>();
        card->dragable = true;
        Listen(card);
        slotA = MakeSlot("slotA", 300);
        slotB = MakeSlot("slotB", 450);
        layer = RectTransform::Create("Layer", root);
        layer->StretchToParent();
        system = MakeSystem(layer);
        for (const Ref<Slot>& slot : {slotA, slotB}) slot->SetWorker(system, Accept());
    }

    /// On the event system's object, as scenes have it, with the layer set as a template would set it.
    static Ref<TestDragSystem> MakeSystem(Ref<RectTransform> layer) {
        const Ref<TestDragSystem> system = EventSystem::current()->sceneObject()->AddComponent<TestDragSystem>();
        Type::Of(*system).FindMember("_layer")->Set(Value(system), Value(layer));
        return system;
    }

    Ref<Slot> MakeSlot(std::string name, float x) {
        const Ref<Slot> slot = support::PlaceControl<Slot>(name, root, {x, 50, 100, 100});
        slot->AddListener(Slot::Listener([this](std::string who, std::shared_ptr<DragData>, DropStatus status) {
            events.push_back(who + " " + StatusName(status));
        }));
        return slot;
    }

    void Listen(Ref<Draggable_Dll> source) {
        source->AddListener(Card::Listener([this](std::string who, std::shared_ptr<DragData> data) {
            events.push_back(who + " " + StatusName(data->status));
            drags.push_back(data);
        }));
    }

    static IUIDropable::Predicate Accept(bool accepts = true) {
        return IUIDropable::Predicate([accepts](std::shared_ptr<DragData>) { return accepts; });
    }

    /// Presses the card's middle and moves far enough to begin a drag.
    static void Grab() {
        support::PressAt({100, 100});
        support::PointAt({130, 100});
    }

    Ref<RectTransform> root;
    Ref<RectTransform> layer;
    Ref<TestDragSystem> system;
    Ref<Card> card;
    Ref<Slot> slotA;
    Ref<Slot> slotB;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<DragData>> drags;
};

}  // namespace keln
