#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/mesh.h"
#include "platform/scene/behaviour.h"

namespace shell {

using namespace platform;

/// A cape hanging from a character's shoulders: the vertices of a mesh welded into particles, moved by Verlet steps at
/// a fixed 60 Hz, held by distance constraints, pinned to an anchor along the top and kept out of a torso capsule, off
/// the floor and behind the back. Particles and the mesh are in the body frame's local coordinates. Script code builds
/// it with `Configure`; it does nothing until then. Main thread only.
class GVCapeCloth final : public Behaviour {
public:
    static constexpr float PinBand = 0.1f;
    static constexpr float Gravity = -9.81f;
    static constexpr float Damping = 0.96f;
    static constexpr int32_t Iterations = 10;
    static constexpr float Step = 1.0f / 60.0f;
    static constexpr float WindPerSpeed = 3.5f;
    static constexpr float MaxWind = 12;

    Ref<Transform> frame;
    Ref<Transform> anchor;
    Ref<Transform> capsuleLow;
    Ref<Transform> capsuleHigh;
    float capsuleRadius = 0;
    /// Low particles may not come forward of this z.
    float backLimitZ = 0;
    float floorY = 0.03f;
    /// Below this y the back plane applies.
    float backClampBelowY = 0;
    Ref<Mesh> mesh;
    std::vector<int32_t> vertexToParticle;
    std::vector<Vector3> position;
    std::vector<Vector3> previous;
    /// Meaningful for pinned particles only.
    std::vector<Vector3> pinAnchorLocal;
    std::vector<bool> pinned;
    std::vector<int32_t> constraintA;
    std::vector<int32_t> constraintB;
    std::vector<float> restLength;
    std::vector<Vector3> meshVertices;
    /// Seconds not yet stepped.
    float accumulator = 0;
    float flutterTime = 0;
    Vector3 lastFramePosition;

    /// Rebuilds the cloth from the mesh data and writes the mesh once. Throws `ArgumentError`, changing nothing, for a
    /// missing mesh, frame or anchor, no vertices, a vertex count other than the mesh's (when it has any) or a
    /// triangle index outside the vertices. A missing capsule end turns the capsule off.
    void Configure(Ref<Mesh> mesh, std::span<const Vector3> vertices, std::span<const int32_t> triangles,
                   Ref<Transform> frame, Ref<Transform> anchor, Ref<Transform> capsuleLow, Ref<Transform> capsuleHigh,
                   float capsuleRadius, float backLimitZ);

    /// Pins the top of every piece that the constraints join and that holds no pinned particle yet.
    void PinEveryPiece();
    /// One step of `seconds` at a body speed (units per second, in the ground plane).
    void Simulate(float seconds, float speed);
    void WriteMesh();

    /// How many steps ran in the last frame.
    int32_t stepsLastFrame = 0;

private:
    void OnLateUpdate() override;

    void Weld(std::span<const Vector3> vertices);
    void PinBandOnTop();
    void Pin(size_t particle);
    void BuildConstraints(std::span<const int32_t> triangles);
    void SatisfyConstraints();
    void Collide();
    Vector3 PinnedPosition(size_t particle) const;

    /// What the steps read in their inner loops, built from the public arrays whenever the pins or constraints
    /// change: a constraint with the share of the correction that each end takes, and the pins as bytes.
    struct Link {
        int32_t a = 0;
        int32_t b = 0;
        float rest = 0;
        float shareA = 0;
        float shareB = 0;
    };
    void PrepareLinks();

    std::vector<Link> links_;
    std::vector<uint8_t> free_;
    Vector3 capsuleLowLocal_;
    Vector3 capsuleHighLocal_;
    bool capsuleOn_ = false;
};

}  // namespace shell
