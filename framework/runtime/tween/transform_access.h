#pragma once

#include "platform/scene/transform.h"

namespace keln {

/// A transform's position, local or world, as the tweens that write it see it: a callable that skips a target that
/// has been destroyed. Main thread only.
struct PositionAccess {
    Ref<Transform> target;
    bool local = false;

    Vector3 Read() const { return local ? target->localPosition() : target->position(); }
    void Write(Vector3 v) const {
        if (local) {
            target->setLocalPosition(v);
        } else {
            target->setPosition(v);
        }
    }
    void operator()(Vector3 v) const {
        if (target) Write(v);
    }
};

/// The same for Euler angles, in degrees.
struct AnglesAccess {
    Ref<Transform> target;
    bool local = false;

    Vector3 Read() const { return local ? target->localEulerAngles() : target->eulerAngles(); }
    void Write(Vector3 v) const {
        if (local) {
            target->setLocalEulerAngles(v);
        } else {
            target->setEulerAngles(v);
        }
    }
    void operator()(Vector3 v) const {
        if (target) Write(v);
    }
};

}  // namespace keln
