#pragma once

#include <cstdint>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/canvas/rect_transform.h"
#include "platform/math/rect.h"

namespace keln {

/// The helpers that widgets build their insides with: the container child that holds a widget's style, and
/// instances of style templates from the long-life template pool. Main thread only.
namespace UIUtiltiy {

/// Names that script code uses for the kind of a widget and for whether it is on.
inline constexpr std::string_view UI_TYPE = "uitype";
inline constexpr std::string_view UI_ENABLE = "uienable";

/// An instance of `prefab` from its long-life pool, hung under `parent` with its local placement, stretched to fill it
/// when `fitParent` and it has a rectangle, in the parent's layer from the top down, and active. None when there is no
/// template or the pool gives none.
Ref<SceneObject> Instantiate(Ref<SceneObject> prefab, Ref<Transform> parent, bool fitParent);

/// A new object "UI Container" at the top of the scene, with these hide flags, stretched to fill whatever it is hung
/// under. The default is `SceneObjectUtils::DontSave`.
Ref<RectTransform> GetUIContainer(int32_t hideFlag = 20);

/// Anchors from (0,0) to (1,1), pivot in the middle, no offsets. Nothing for none.
void NormalizeRectTransform(Ref<RectTransform> t);

/// Anchors, position, pivot, size and offsets, in that order. Nothing unless both exist.
void CopyTransfrom(Ref<RectTransform> src, Ref<RectTransform> dst);

/// The rectangle of the source's rectangle transform; a zero rectangle for none, or one without.
Rect GetGraphSize(Ref<Component> source);

/// Destroys the container's object at the end of the frame. Nothing for none.
void DestoryUIContainer(Ref<RectTransform> t);

}  // namespace UIUtiltiy
}  // namespace keln
