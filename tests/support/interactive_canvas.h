#pragma once

#include "platform/canvas/canvas.h"
#include "platform/controls/image.h"
#include "platform/input/canvas_raycaster.h"
#include "platform/input/event_system.h"
#include "tests/support/player_input.h"

namespace support {

/// An overlay canvas that takes pointers, one unit to a pixel. Makes an event system when there is none.
inline platform::Ref<platform::RectTransform> InteractiveCanvas(int32_t sortingOrder = 0) {
    using namespace platform;
    if (!EventSystem::current()) SceneObject::Create("Events")->AddComponent<EventSystem>();
    const Ref<RectTransform> root = RectTransform::Create("Canvas");
    root->sceneObject()->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    root->sceneObject()->AddComponent<CanvasRaycaster>();
    return root;
}

/// A plain image over `area`, measured from the lower left corner of its parent.
inline platform::Ref<platform::RectTransform> PlainImage(std::string name, platform::Ref<platform::Transform> parent,
                                                         platform::Rect area) {
    using namespace platform;
    const Ref<RectTransform> rect = RectTransform::Create(std::move(name), parent);
    rect->PlaceFromEdge(RectEdge::Left, area.x, area.width);
    rect->PlaceFromEdge(RectEdge::Bottom, area.y, area.height);
    rect->sceneObject()->AddComponent<Image>();
    return rect;
}

/// Such an image with a component of the given class.
template <class Control>
platform::Ref<Control> PlaceControl(std::string name, platform::Ref<platform::Transform> parent, platform::Rect area) {
    return PlainImage(std::move(name), parent, area)->sceneObject()->template AddComponent<Control>();
}

}  // namespace support
