#include "platform/input/canvas_raycaster.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"

namespace platform {
namespace {

bool TakesPointers(const Canvas* canvas) {
    for (; canvas; canvas = canvas->outer()) {
        if (const Ref<CanvasRaycaster> raycaster = canvas->GetComponent<CanvasRaycaster>()) return raycaster->enabled();
    }
    return false;
}

bool IsHit(Graphic& graphic, Vector2 screenPoint, Ref<Camera> camera) {
    bool hit = false;
    Log::Guard(&graphic, [&] { hit = graphic.Raycast(screenPoint, camera) && TakesPointers(graphic.canvas().get()); });
    return hit;
}

/// Calls `visit` from the last item to the first until it answers true. By index, since raycast filters are game code
/// and the list may change under them.
template <class T, class Visitor>
bool AnyFromTheEnd(const std::vector<Ref<T>>& items, Visitor visit) {
    for (size_t index = items.size(); index-- > 0;) {
        if (index < items.size() && items[index] && visit(*items[index])) return true;
    }
    return false;
}

/// Front to back; `found` answers true to end the search.
template <class Found>
void Search(Vector2 screenPoint, Found found) {
    AnyFromTheEnd(Canvas::DrawOrder(), [&](const Canvas& canvas) {
        const Ref<Camera> camera = canvas.eventCamera();
        if (canvas.renderMode() == RenderMode::World && !camera) return false;
        return AnyFromTheEnd(canvas.graphics(), [&](Graphic& graphic) {
            return IsHit(graphic, screenPoint, camera) && found(RaycastHit{graphic.sceneObject(), camera});
        });
    });
}

}  // namespace

void CanvasRaycaster::RaycastAll(Vector2 screenPoint, std::vector<RaycastHit>& hits) {
    hits.clear();
    Search(screenPoint, [&](const RaycastHit& hit) {
        hits.push_back(hit);
        return false;
    });
}

RaycastHit CanvasRaycaster::RaycastFront(Vector2 screenPoint) {
    RaycastHit front;
    Search(screenPoint, [&](const RaycastHit& hit) {
        front = hit;
        return true;
    });
    return front;
}

}  // namespace platform
