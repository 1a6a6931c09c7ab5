#pragma once

#include "platform/scene/behaviour.h"

namespace platform {

/// A behaviour that lives on a rectangle of a canvas. Main thread only.
///
/// Subclasses that override a notification call their base's, since graphics and masks do their work in them.
class UiBehaviour : public Behaviour {
protected:
    // Both only while it is active and enabled.

    /// Its rectangle has another size or pivot. Every rectangle that the change affects is up to date by now.
    virtual void OnRectChanged() {}
    /// A canvas, group or mask at or above it has come or gone, or changed in a way that matters to what lies below.
    virtual void OnSurroundingsChanged() {}

    /// Sends `OnSurroundingsChanged` to the behaviours of this object and of all below it.
    void AnnounceToDescendants();

private:
    friend class RectTransform;
};

}  // namespace platform
