#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/math/curve.h"
#include "platform/scene/transform.h"

namespace keln {

class FlexCollideCore;
class FlexSkeleton_Dll;

/// One spring-bone chain: its bones become particles that follow the animated pose with inertia, damping, a pull back
/// to the rest shape, gravity and a force; they keep their distances to their parents and stay out of (or inside) the
/// skeleton's colliders. After each simulation the bones are turned and moved onto the particles. A plain record held
/// by its `FlexSkeleton_Dll`, which drives it. Main thread only.
///
/// A chain needs both `root` and `character`; without either it has no particles and does nothing.
class FlexBone {
public:
    enum class UpdateMode : int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
    enum class FreezeAxis : int32_t { None = 0, X = 1, Y = 2, Z = 3 };

    /// One point of the chain. Particles are stored in pre-order, so a parent always comes before its children.
    struct Particle {
        /// None for an end particle, which sits at `endOffset` in its parent bone's space.
        Ref<Transform> transform;
        /// -1 for the root particle.
        int32_t parentIndex = -1;
        float damping = 0;
        float elasticity = 0;
        float stiffness = 0;
        float inert = 0;
        float radius = 0;
        /// Distance from the root along the chain.
        float boneLength = 0;
        Vector3 position;
        Vector3 prevPosition;
        Vector3 endOffset;
        Vector3 initLocalPosition;
        Quaternion initLocalRotation;
    };

    /// Its world position gives the movement of the object, and the absolute x of its world scale the object's scale.
    Ref<Transform> character;
    bool enabled = true;
    Ref<Transform> root;
    /// Steps per second; 0 or less means one step per frame. At most 3 steps run in a frame.
    float updateRate = 60;
    UpdateMode updateMode = UpdateMode::Normal;
    float damping = 0.1f;
    float elasticity = 0.1f;
    float stiffness = 0.1f;
    float inert = 0;
    float radius = 0;
    /// Each scales its setting along the chain, from 0 at the root to 1 at its longest reach. An empty one does not.
    Curve dampingDistrib;
    Curve elasticityDistrib;
    Curve stiffnessDistrib;
    Curve inertDistrib;
    Curve radiusDistrib;
    /// An end particle past each last bone: `endLength` bone lengths along the last bone, else at `endOffset` in the
    /// character's directions; none when both are zero.
    float endLength = 0;
    Vector3 endOffset;
    /// World space.
    Vector3 gravity;
    Vector3 force;
    /// Set by the skeleton; does not own.
    Ref<FlexSkeleton_Dll> skeleton;
    FreezeAxis freezeAxis = FreezeAxis::None;
    /// Pauses the chain while `referenceObject`, or the main camera without one, is farther than `distanceToObject`
    /// from `character`.
    bool distantDisable = false;
    Ref<Transform> referenceObject;
    float distanceToObject = 20;

    // Run-time state.
    Vector3 _localGravity;
    Vector3 _objectMove;
    Vector3 _objectPrevPosition;
    float _boneTotalLength = 0;
    float _objectScale = 1;
    float _time = 0;
    bool _distantDisabled = false;
    std::vector<Particle> _particles;

    /// Derives every particle's settings and the rest gravity again from the chain's settings.
    void UpdateParameters();

    /// Builds the particles from the present pose of `root` and below, leaving out the skeleton's exclusions.
    void SetupParticles();
    /// Puts every particle where its bone is now.
    void ResetParticles();
    /// Puts the bones back to the local pose they had when the chain was built.
    void RestoreBones();
    /// Whether the chain is paused by distance now; resuming resets the particles.
    void CheckDistance();
    bool pausedByDistance() const { return distantDisable && _distantDisabled; }
    /// Runs the steps that `seconds` make due, and moves the bones onto the particles.
    void Simulate(float seconds);

private:
    void AppendParticles(Ref<Transform> bone, int32_t parentIndex, float boneLength);
    bool Excluded(const Ref<Transform>& bone) const;
    bool HasEnd() const;
    /// False, and the particles dropped, when the root, the character or a bone has been destroyed.
    bool Intact();
    float RestLength(const Particle& p, const Transform& parentBone) const;
    Vector3 RestPosition(const Particle& p, const Particle& parent, const Transform& parentBone) const;
    void Integrate();
    void Constrain();
    void Skip();
    void ApplyToBones();

    /// The skeleton's enabled colliders during a constraint pass.
    std::vector<FlexCollideCore*> _liveColliders;
};

}  // namespace keln
