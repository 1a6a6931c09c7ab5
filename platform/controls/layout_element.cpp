/*
 * Stores a size and, if it changed while the element is active, has the layout rebuilt.
 */
#include "platform/controls/layout_element.h"

namespace platform {

void LayoutElement::Set(float& field, float value) {
    if (std::exchange(field, value) != value && isActiveAndEnabled()) MarkLayout();
}

void LayoutElement::MarkLayout() { Layout::MarkForRebuild(transform().As<RectTransform>()); }

}  // namespace platform
