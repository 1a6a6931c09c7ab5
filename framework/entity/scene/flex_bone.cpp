/*
 * Simulates a chain of bones as point particles and poses the bones to match. `SetupParticles`
 * records the bones as a flat list, parents first, and the later passes walk it by index.
 * `Simulate` measures how far the character has moved, runs up to three steps of `Integrate` then
 * `Constrain`, or `Skip` when none is due, and ends in `ApplyToBones`. The steps read the rest
 * shape from the live transforms, so the bones must be back in their unsimulated pose before
 * `Simulate` starts, which is what `RestoreBones` is for.
 */
#include "framework/entity/scene/flex_bone.h"

#include <algorithm>
#include <cmath>

#include "framework/entity/scene/flex_skeleton.h"
#include "platform/graphics/camera.h"

namespace keln {
namespace {

// At the default rate of 60 a long frame runs at most this many steps; the time beyond them is dropped.
constexpr int32_t kMaxSteps = 3;
// Squared world distance below which a bone counts as on its particle already.
constexpr float kSettled = 1e-10f;

float Scaled(float value, const Curve& distribution, float along) {
    return distribution.empty() ? value : value * distribution.Evaluate(along);
}

Vector3 FreezeNormal(FlexBone::FreezeAxis axis, const Transform& bone) {
    switch (axis) {
        case FlexBone::FreezeAxis::X:
            return bone.right();
        case FlexBone::FreezeAxis::Y:
            return bone.up();
        case FlexBone::FreezeAxis::Z:
            return bone.forward();
        case FlexBone::FreezeAxis::None:
            break;
    }
    return {};
}

/// Pulls a particle that strayed from its rest position further than the stiffness allows back to that reach.
void KeepStiff(Vector3& position, Vector3 restPosition, float restLength, float stiffness) {
    // Stiffness 0 allows twice the rest length, and 1 allows nothing. With rest length 0.5 and
    // stiffness 0.1 the reach is 0.9, so a particle 1.2 away moves by 0.3. The reach is not
    // negative for a stiffness up to 1, so the division never meets a zero distance.
    const Vector3 towards = restPosition - position;
    const float distance = towards.magnitude();
    const float allowed = restLength * (1 - stiffness) * 2;
    if (distance > allowed) position += towards * ((distance - allowed) / distance);
}

/// Puts a particle back at its rest length from its parent.
void KeepLength(Vector3& position, Vector3 parentPosition, float restLength) {
    const Vector3 back = parentPosition - position;
    const float distance = back.magnitude();
    // Works both ways: at distance 0.8 with rest length 0.5 the particle moves 0.375 of the way
    // in, and one that is too near is pushed out. A particle right on its parent has no direction
    // to go, and stays.
    if (distance > 0) position += back * ((distance - restLength) / distance);
}

}  // namespace

void FlexBone::UpdateParameters() {
    if (!root) return;
    _localGravity = root->InverseTransformDirection(gravity);
    for (Particle& p : _particles) {
        // A bone 0.3 along a chain whose longest reach is 1.2 reads the curves at 0.25. A chain of
        // the root alone has length 0 and takes its settings unscaled.
        const float along = _boneTotalLength > 0 ? p.boneLength / _boneTotalLength : 0;
        const auto derive = [&](float value, const Curve& distribution) {
            return _boneTotalLength > 0 ? Scaled(value, distribution, along) : value;
        };
        p.damping = derive(damping, dampingDistrib);
        p.elasticity = derive(elasticity, elasticityDistrib);
        p.stiffness = derive(stiffness, stiffnessDistrib);
        p.inert = derive(inert, inertDistrib);
        p.radius = derive(radius, radiusDistrib);
        // Clamped after the curves, which may lead out of range. `KeepStiff` and the damping
        // factor in `Integrate` rely on 0 to 1.
        p.damping = std::clamp(p.damping, 0.0f, 1.0f);
        p.elasticity = std::clamp(p.elasticity, 0.0f, 1.0f);
        p.stiffness = std::clamp(p.stiffness, 0.0f, 1.0f);
        p.inert = std::clamp(p.inert, 0.0f, 1.0f);
        p.radius = std::max(p.radius, 0.0f);
    }
}

void FlexBone::SetupParticles() {
    // Cleared before the check, so a chain that has lost its root or character keeps no old
    // particles.
    _particles.clear();
    if (!root || !character) return;
    _localGravity = root->InverseTransformDirection(gravity);
    _objectScale = std::fabs(character->lossyScale().x);
    _objectPrevPosition = character->position();
    _objectMove = {};
    _boneTotalLength = 0;
    AppendParticles(root, -1, 0);
    // Has to follow the recursion, which finds the total length that the curves are read against.
    UpdateParameters();
}

bool FlexBone::Excluded(const Ref<Transform>& bone) const {
    if (!skeleton) return false;
    const std::vector<Ref<Transform>>& exclusions = skeleton->exclusions;
    return std::find(exclusions.begin(), exclusions.end(), bone) != exclusions.end();
}

bool FlexBone::HasEnd() const { return endLength > 0 || endOffset.sqrMagnitude() >= 1e-10f; }

void FlexBone::AppendParticles(Ref<Transform> bone, int32_t parentIndex, float boneLength) {
    Particle p;
    p.transform = bone;
    p.parentIndex = parentIndex;
    if (bone) {
        p.position = p.prevPosition = bone->position();
        p.initLocalPosition = bone->localPosition();
        p.initLocalRotation = bone->localRotation();
    } else {
        const Transform& parentBone = *_particles[static_cast<size_t>(parentIndex)].transform;
        if (endLength > 0) {
            const Ref<Transform> grandparent = parentBone.parent();
            // The grandparent mirrored through the parent lies one bone length past it, and in the
            // parent's space that point is already an offset. With bones 0.2 apart and `endLength`
            // 0.5, the end lies 0.1 past the last bone.
            p.endOffset =
                grandparent
                    ? parentBone.InverseTransformPoint(parentBone.position() * 2 - grandparent->position()) * endLength
                    : Vector3(endLength, 0, 0);
        } else {
            p.endOffset =
                parentBone.InverseTransformPoint(character->TransformDirection(endOffset) + parentBone.position());
        }
        p.position = p.prevPosition = parentBone.TransformPoint(p.endOffset);
    }
    if (parentIndex >= 0) {
        boneLength += Distance(_particles[static_cast<size_t>(parentIndex)].transform->position(), p.position);
        p.boneLength = boneLength;
        _boneTotalLength = std::max(_boneTotalLength, boneLength);
    }
    // Children are given an index, not a reference, because adding them may move the vector's
    // storage. End particles return below before they can have children, so a parent particle has
    // a bone in every later pass.
    const auto index = static_cast<int32_t>(_particles.size());
    _particles.push_back(p);
    if (!bone) return;
    const int32_t children = bone->childCount();
    for (int32_t i = 0; i < children; ++i) {
        const Ref<Transform> child = bone->GetChild(i);
        // An excluded child drops out with everything below it; an end particle takes its place if
        // the chain has ends.
        if (!Excluded(child)) {
            AppendParticles(child, index, boneLength);
        } else if (HasEnd()) {
            AppendParticles(nullptr, index, boneLength);
        }
    }
    if (children == 0 && HasEnd()) AppendParticles(nullptr, index, boneLength);
}

bool FlexBone::Intact() {
    if (_particles.empty()) return false;
    bool intact = root && character;
    // `isNull` marks an end particle, which never had a bone. A bone destroyed since is not null
    // but tests false, and that drops the whole chain until `SetupParticles` runs again.
    for (const Particle& p : _particles) intact = intact && (p.transform.isNull() || p.transform);
    if (!intact) _particles.clear();
    return intact;
}

void FlexBone::ResetParticles() {
    if (!Intact()) return;
    for (Particle& p : _particles) {
        if (p.transform) {
            p.position = p.prevPosition = p.transform->position();
        } else {
            p.position = p.prevPosition =
                _particles[static_cast<size_t>(p.parentIndex)].transform->TransformPoint(p.endOffset);
        }
    }
    // Otherwise the next `Simulate` would take the whole jump since the last one for movement of
    // the object.
    _objectPrevPosition = character->position();
}

// Undoes `ApplyToBones`. Without it the turns of one frame would become the rest pose of the next
// and pile up on bones that nothing else poses.
void FlexBone::RestoreBones() {
    if (!Intact()) return;
    for (const Particle& p : _particles) {
        if (!p.transform) continue;
        p.transform->setLocalPosition(p.initLocalPosition);
        p.transform->setLocalRotation(p.initLocalRotation);
    }
}

void FlexBone::CheckDistance() {
    if (!character) return;
    Ref<Transform> reference = referenceObject;
    if (!reference) {
        if (const Ref<Camera> camera = Camera::Main()) reference = camera->transform();
    }
    if (!reference) return;
    const bool paused =
        (reference->position() - character->position()).sqrMagnitude() > distanceToObject * distanceToObject;
    if (paused == _distantDisabled) return;
    // Particles stay where they were in the world during a pause. Starting again from the bones
    // gives them no speed and no stored movement, so the chain does not whip across the gap.
    if (!paused) ResetParticles();
    _distantDisabled = paused;
}

void FlexBone::Simulate(float seconds) {
    if (!Intact()) return;
    _objectScale = std::fabs(character->lossyScale().x);
    const Vector3 at = character->position();
    _objectMove = at - _objectPrevPosition;
    _objectPrevPosition = at;

    int32_t steps = 1;
    // At a rate of 60 a step is about 0.0167 s: a frame of 0.04 s runs two steps and carries
    // 0.0067 s over, while one of 0.1 s runs three and drops the remaining 0.05 s.
    if (updateRate > 0) {
        const float dt = 1 / updateRate;
        _time += seconds;
        steps = 0;
        while (_time >= dt) {
            _time -= dt;
            if (++steps >= kMaxSteps) {
                _time = 0;
                break;
            }
        }
    }
    if (steps == 0) {
        Skip();
    } else {
        for (int32_t step = 0; step < steps; ++step) {
            Integrate();
            Constrain();
            // Only the first step carries the object's movement.
            _objectMove = {};
        }
    }
    // Needed after `Skip` too, since the bones may have been put back to rest since the last
    // frame.
    ApplyToBones();
}

float FlexBone::RestLength(const Particle& p, const Transform& parentBone) const {
    if (p.transform) return Distance(parentBone.position(), p.transform->position());
    return parentBone.localToWorldMatrix().MultiplyVector(p.endOffset).magnitude();
}

Vector3 FlexBone::RestPosition(const Particle& p, const Particle& parent, const Transform& parentBone) const {
    // The parent bone's rotation and scale, but centred on the parent's particle: the rest shape
    // hangs from where the parent has swung to, not from where its bone still is.
    Matrix4x4 frame = parentBone.localToWorldMatrix();
    frame.columns[3] = Vector4(parent.position, 1);
    return frame.MultiplyPoint3x4(p.transform ? p.transform->localPosition() : p.endOffset);
}

void FlexBone::Integrate() {
    const float length = gravity.magnitude();
    const Vector3 direction = length > 1e-5f ? gravity / length : Vector3();
    // The gravity as it lay in the root when the settings were last derived, turned with the root.
    // In that same pose it equals the gravity, and only the force pushes. With the root turned a
    // quarter across it the product is 0 and the full gravity acts; upside down the product is
    // negative and counts as 0, so gravity is not doubled.
    const Vector3 rest = root->TransformDirection(_localGravity);
    // The part of the gravity that the rest pose already points along is taken out.
    const Vector3 push = (gravity - direction * std::max(Dot(rest, direction), 0.0f) + force) * _objectScale;
    for (Particle& p : _particles) {
        if (p.parentIndex < 0) {
            p.prevPosition = p.position;
            p.position = p.transform->position();
            continue;
        }
        const Vector3 velocity = p.position - p.prevPosition;
        const Vector3 carried = _objectMove * p.inert;
        // Shifting both positions moves the particle without giving it speed. With `inert` 0.25, a
        // move of 1 carries it 0.25; the rest is lag that the constraints pull in.
        p.prevPosition = p.position + carried;
        // `push` has no time factor: gravity and force are distances added per step, so a changed
        // `updateRate` changes their effect.
        p.position += velocity * (1 - p.damping) + push + carried;
    }
}

void FlexBone::Constrain() {
    // Taken once a pass: every particle meets the same colliders.
    _liveColliders.clear();
    if (skeleton) {
        for (const Ref<FlexCollideCore>& collider : skeleton->colliders) {
            if (FlexCollideCore* live = collider.get(); live && live->enabled()) _liveColliders.push_back(live);
        }
    }
    // The root at index 0 has no parent and is left out. Parents come first, so each particle is
    // held against a parent that is already settled in this step.
    for (size_t i = 1; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        const Particle& parent = _particles[static_cast<size_t>(p.parentIndex)];
        const Transform& parentBone = *parent.transform;
        const float restLength = RestLength(p, parentBone);

        if (p.stiffness > 0 || p.elasticity > 0) {
            const Vector3 restPosition = RestPosition(p, parent, parentBone);
            p.position += (restPosition - p.position) * p.elasticity;
            if (p.stiffness > 0) KeepStiff(p.position, restPosition, restLength, p.stiffness);
        }

        const float reach = p.radius * _objectScale;
        for (FlexCollideCore* collider : _liveColliders) collider->Collide(p.position, reach);

        if (freezeAxis != FreezeAxis::None) {
            const Vector3 normal = Normalized(FreezeNormal(freezeAxis, parentBone));
            // Drops the part of the offset that lies along the normal, which leaves the particle
            // in the plane through its parent.
            p.position -= normal * Dot(normal, p.position - parent.position);
        }

        // Comes last so that the bone lengths hold when the step ends, even where that gives back
        // some of what the colliders or the plane did.
        KeepLength(p.position, parent.position, restLength);
    }
}

void FlexBone::Skip() {
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        if (p.parentIndex < 0) {
            p.prevPosition = p.position;
            p.position = p.transform->position();
            continue;
        }
        // The full movement, whatever `inert` says, and on both positions: the chain rides along
        // with the object and keeps its speed for the next step.
        p.prevPosition += _objectMove;
        p.position += _objectMove;
        const Particle& parent = _particles[static_cast<size_t>(p.parentIndex)];
        const Transform& parentBone = *parent.transform;
        const float restLength = RestLength(p, parentBone);
        if (p.stiffness > 0) KeepStiff(p.position, RestPosition(p, parent, parentBone), restLength, p.stiffness);
        KeepLength(p.position, parent.position, restLength);
    }
}

void FlexBone::ApplyToBones() {
    for (size_t i = 1; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        const Particle& parent = _particles[static_cast<size_t>(p.parentIndex)];
        Transform& parentBone = *parent.transform;
        // One rotation can point a bone at one child only. With several children the bone keeps
        // its rotation, and the children are moved onto their particles instead.
        const bool turned = parentBone.childCount() <= 1;
        if (turned) {
            const Vector3 rest =
                parentBone.TransformDirection(p.transform ? p.transform->localPosition() : p.endOffset);
            // Parents come first, so `rest` already includes the turns made further up. An end
            // particle has no bone to move, but still turns the last bone here.
            const Quaternion turn = Quaternion::FromToRotation(rest, p.position - parent.position);
            parentBone.setRotation(turn * parentBone.rotation());
        }
        if (!p.transform) continue;
        // A turned parent has already carried its only child onto the particle, which sits at the rest length. Moving
        // the child again would only add rounding to its local position, and costs a walk up the hierarchy.
        if (!turned || (p.transform->position() - p.position).sqrMagnitude() > kSettled) {
            p.transform->setPosition(p.position);
        }
    }
}

}  // namespace keln
