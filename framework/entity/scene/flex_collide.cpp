/*
 * Corrects a particle's position against a sphere, a capsule or a plane. `FlexCollideBone_Dll`
 * gets its world shape from `Shape`, which works it out again only after a change, and passes it
 * to one of four helpers, chosen by shape and bound. The helpers treat the particle as a point,
 * because its radius is already part of the reach they are given.
 */
#include "framework/entity/scene/flex_collide.h"

#include <cmath>

#include "platform/core/error.h"

namespace keln {
namespace {

// Squared distances spare the root for particles that are clear. At distance 0.5 with reach 1 the
// offset is doubled, which puts the particle on the surface.
void OutsideSphere(Vector3& position, Vector3 centre, float reach) {
    const Vector3 away = position - centre;
    const float distance2 = away.sqrMagnitude();
    // A particle right at the centre has no way out, and stays.
    if (distance2 > 0 && distance2 < reach * reach) position = centre + away * (reach / std::sqrt(distance2));
}

void InsideSphere(Vector3& position, Vector3 centre, float reach) {
    const Vector3 away = position - centre;
    const float distance2 = away.sqrMagnitude();
    if (distance2 > reach * reach) position = centre + away * (reach / std::sqrt(distance2));
}

void OutsideCapsule(Vector3& position, Vector3 c0, Vector3 c1, float reach) {
    const Vector3 along = c1 - c0;
    const Vector3 away = position - c0;
    // The projection times the segment's length, so `s / length2` is the fraction along it: for a
    // length of 2 and a particle 0.5 along, 1 / 4 = 0.25. Beyond either end the nearest point is
    // that end, and the cap is a sphere. Ends that coincide give 0 and take the first branch.
    const float s = Dot(away, along);
    const float length2 = along.sqrMagnitude();
    if (s <= 0) {
        OutsideSphere(position, c0, reach);
    } else if (s >= length2) {
        OutsideSphere(position, c1, reach);
    } else if (length2 > 0) {
        const Vector3 off = away - along * (s / length2);
        const float distance2 = off.sqrMagnitude();
        if (distance2 > 0 && distance2 < reach * reach) {
            const float distance = std::sqrt(distance2);
            position += off * ((reach - distance) / distance);
        }
    }
}

void InsideCapsule(Vector3& position, Vector3 c0, Vector3 c1, float reach) {
    const Vector3 along = c1 - c0;
    const Vector3 away = position - c0;
    const float s = Dot(away, along);
    const float length2 = along.sqrMagnitude();
    if (s <= 0) {
        InsideSphere(position, c0, reach);
    } else if (s >= length2) {
        InsideSphere(position, c1, reach);
    } else if (length2 > 0) {
        const Vector3 off = away - along * (s / length2);
        const float distance2 = off.sqrMagnitude();
        if (distance2 > reach * reach) {
            const float distance = std::sqrt(distance2);
            // Negative here, so it pulls inwards: at distance 0.8 with reach 0.5 the particle
            // moves back by 0.375 of its offset from the axis.
            position += off * ((reach - distance) / distance);
        }
    }
}

Vector3 AxisDirection(Axis axis) {
    switch (axis) {
        case Axis::X:
            return Vector3::kRight;
        case Axis::Y:
            return Vector3::kUp;
        case Axis::Z:
            return Vector3::kForward;
    }
    throw OutOfRangeError("Index was outside the bounds of the array.");
}

}  // namespace

void FlexCollideCore::Collide(Vector3& /*position*/, float /*particleRadius*/) {}

const FlexCollideBone_Dll::WorldShape& FlexCollideBone_Dll::Shape() {
    const Transform& place = *transform();
    const uint32_t revision = place.worldRevision();
    // Each setting that shapes the result must be compared here and stored below; one left out
    // would leave an old shape in use after it changes.
    if (shape_.revision == revision && shape_.radius == radius && shape_.height == height && shape_.center == center &&
        shape_.axis == axis) {
        return shape_;
    }
    // From the centre to the centre of each end cap: height 2 and radius 0.5 give 0.5, so the
    // capsule is 2 long with its caps. At 0 or less the caps meet, and a sphere is enough.
    const float h = height * 0.5f - radius;
    shape_.capsule = h > 0;
    if (shape_.capsule) {
        const Vector3 offset = AxisDirection(axis) * h;
        shape_.c0 = place.TransformPoint(center - offset);
        shape_.c1 = place.TransformPoint(center + offset);
    } else {
        shape_.c0 = shape_.c1 = place.TransformPoint(center);
    }
    // The absolute value keeps the radius positive under a mirrored scale: 0.5 at a scale of -2
    // gives 1.
    shape_.scaledRadius = radius * std::fabs(place.lossyScale().x);
    shape_.revision = revision;
    shape_.radius = radius;
    shape_.height = height;
    shape_.center = center;
    shape_.axis = axis;
    return shape_;
}

void FlexCollideBone_Dll::Collide(Vector3& position, float particleRadius) {
    const WorldShape& shape = Shape();
    if (!shape.capsule) {
        if (bound == Bound::Outside) {
            // The particle's radius widens the reach outside and narrows it inside: a radius of
            // 0.1 against 0.5 keeps its centre at least 0.6 away, or at most 0.4.
            OutsideSphere(position, shape.c0, particleRadius + shape.scaledRadius);
        } else {
            InsideSphere(position, shape.c0, shape.scaledRadius - particleRadius);
        }
    } else if (bound == Bound::Outside) {
        OutsideCapsule(position, shape.c0, shape.c1, particleRadius + shape.scaledRadius);
    } else {
        InsideCapsule(position, shape.c0, shape.c1, shape.scaledRadius - particleRadius);
    }
}

void FlexCollidePlane_Dll::Collide(Vector3& position, float /*particleRadius*/) {
    const Transform& place = *transform();
    Vector3 normal = Vector3::kUp;
    switch (axis) {
        case Axis::X:
            normal = place.right();
            break;
        case Axis::Y:
            normal = place.up();
            break;
        case Axis::Z:
            normal = place.forward();
            break;
    }
    // Signed distance along the normal. With the normal up and the plane at height 1, a particle
    // at 0.7 gives -0.3; Outside lifts it onto the plane, and Inside leaves it.
    const float d = Dot(normal, position - place.TransformPoint(center));
    if (bound == Bound::Outside ? d < 0 : d > 0) position -= normal * d;
}

}  // namespace keln
