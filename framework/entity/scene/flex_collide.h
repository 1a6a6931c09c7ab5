#pragma once

#include "framework/entity/scene/enumerators.h"
#include "framework/foundation/vocabulary.h"
#include "platform/scene/behaviour.h"

namespace keln {

/// The base of the colliders that spring-bone chains keep their particles out of (or inside). The chains call `Collide`
/// on every enabled collider of their skeleton, for every particle and step. Main thread only.
class FlexCollideCore : public Behaviour {
public:
    enum class Bound : int32_t { Outside = 0, Inside = 1 };

    Axis axis = Axis::Y;
    /// In local space.
    Vector3 center;
    Bound bound = Bound::Outside;

    /// May move `position`, a particle of that radius in world space. Does nothing here.
    virtual void Collide(Vector3& position, float particleRadius);

protected:
    FlexCollideCore() = default;
};

/// A sphere, or a capsule along `axis` when half of `height` exceeds `radius`. `radius` scales with the absolute x of
/// the collider's world scale; `height` does not.
class FlexCollideBone_Dll : public FlexCollideCore {
public:
    float radius = 0.5f;
    float height = 0;

    /// Throws `OutOfRangeError` for a capsule whose `axis` is not X, Y or Z.
    void Collide(Vector3& position, float particleRadius) override;

protected:
    FlexCollideBone_Dll() = default;

private:
    /// The shape in the world, worked out again when the settings or the placement have changed: every particle of
    /// every chain asks for it in every step.
    struct WorldShape {
        uint32_t revision = 0;
        float radius = 0;
        float height = 0;
        Vector3 center;
        Axis axis = Axis::Y;
        float scaledRadius = 0;
        bool capsule = false;
        Vector3 c0;
        Vector3 c1;
    };
    const WorldShape& Shape();

    WorldShape shape_;
};

/// An endless plane through `center` whose normal is the collider's right, up or forward direction; the world's up for
/// another `axis`. Particles are points to it.
class FlexCollidePlane_Dll : public FlexCollideCore {
public:
    void Collide(Vector3& position, float particleRadius) override;

protected:
    FlexCollidePlane_Dll() = default;
};

}  // namespace keln
