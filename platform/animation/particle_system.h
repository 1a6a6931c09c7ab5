#pragma once

#include "platform/core/delegate.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/renderer.h"
#include "platform/math/curve.h"
#include "platform/math/random.h"

namespace platform {

class ParticleSystem;

enum class CurveMode : int32_t { Constant, Curve, TwoCurves, TwoConstants };

/// A number that may vary over a system's cycle or a particle's life, and between particles.
struct MinMaxCurve {
    CurveMode mode = CurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;
    Curve curve;
    /// The lower of two curves.
    Curve curveMin;
    float curveMultiplier = 1;

    static MinMaxCurve Of(float constant) {
        MinMaxCurve made;
        made.constant = constant;
        return made;
    }
    static MinMaxCurve Of(Curve curve) {
        MinMaxCurve made;
        made.mode = CurveMode::Curve;
        made.curve = std::move(curve);
        return made;
    }

    /// At `time` from 0 to 1; `between` chooses between the two constants or curves.
    float Evaluate(float time, float between = 0) const;
};

enum class SimulationSpace : int32_t { Local, World };
/// How the object's scale reaches the particles: through its whole hierarchy, its own scale, or only the shape.
enum class ScalingMode : int32_t { Hierarchy, Local, Shape };

struct MainModule {
    /// Seconds of one cycle of emission.
    float duration = 5;
    bool loop = true;
    MinMaxCurve startLifetime{MinMaxCurve::Of(5)};
    MinMaxCurve startSpeed{MinMaxCurve::Of(5)};
    MinMaxCurve startSize{MinMaxCurve::Of(1)};
    /// With it, the three sizes below in place of `startSize`.
    bool startSize3D = false;
    MinMaxCurve startSizeX{MinMaxCurve::Of(1)};
    MinMaxCurve startSizeY{MinMaxCurve::Of(1)};
    MinMaxCurve startSizeZ{MinMaxCurve::Of(1)};
    /// Degrees.
    MinMaxCurve startRotation;
    Color startColor = Color::kWhite;
    /// Times a gravity of 9.81 downwards.
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ScalingMode scalingMode = ScalingMode::Local;
    float simulationSpeed = 1;
    int32_t maxParticles = 1000;
    bool playOnAwake = true;
};

struct ParticleBurst {
    /// Seconds into the cycle.
    float time = 0;
    int32_t count = 1;
};

struct EmissionModule {
    bool enabled = true;
    /// Particles per second, over the cycle.
    MinMaxCurve rateOverTime{MinMaxCurve::Of(10)};
    std::vector<ParticleBurst> bursts;
};

enum class ShapeType : int32_t { Point, Sphere, Circle, Cone };

/// Where particles are born and which way they fly: a point and a cone fly along +z, a sphere outwards, and a circle
/// outwards in the xy plane.
struct ShapeModule {
    bool enabled = true;
    ShapeType shapeType = ShapeType::Cone;
    float radius = 1;
    /// Degrees between the cone's axis and its side.
    float angle = 25;
};

struct ColorOverLifetimeModule {
    bool enabled = false;
    /// Multiply the start colour, from birth to death.
    Color from = Color::kWhite;
    Color to = Color::kWhite;
};

struct SizeOverLifetimeModule {
    bool enabled = false;
    /// Multiplies the start size, over the life from 0 to 1.
    MinMaxCurve size{MinMaxCurve::Of(1)};
};

enum class SheetAnimation : int32_t { WholeSheet, SingleRow };

/// A texture cut into tiles that a particle shows in turn. The system only holds these settings; drawing reads them.
struct TextureSheetAnimationModule {
    bool enabled = false;
    int32_t numTilesX = 1;
    int32_t numTilesY = 1;
    SheetAnimation animation = SheetAnimation::WholeSheet;
    MinMaxCurve frameOverTime{MinMaxCurve::Of(Curve::Linear(0, 0, 1, 1))};
    int32_t cycleCount = 1;
    int32_t rowIndex = 0;
};

/// One live particle, in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    /// Degrees.
    float rotation = 0;
    float startLifetime = 1;
    float remainingLifetime = 1;
    Vector3 startSize3D{1, 1, 1};
    Color startColor = Color::kWhite;
    uint32_t randomSeed = 0;

    float startSize() const { return startSize3D.x; }
    /// 0 at birth, 1 at death.
    float age() const { return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1; }
    Vector3 GetCurrentSize3D(const ParticleSystem& system) const;
    float GetCurrentSize(const ParticleSystem& system) const { return GetCurrentSize3D(system).x; }
    Color GetCurrentColor(const ParticleSystem& system) const;
};

/// Emits and moves particles. While it plays it steps by the frame's scaled time, between the update and the late
/// update; `Simulate` steps it by a given time instead, and leaves it paused. It draws nothing: a
/// `ParticleSystemRenderer` beside it, or a graphic that reads its particles, does. Main thread only.
class ParticleSystem : public Behaviour {
public:
    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    TextureSheetAnimationModule textureSheetAnimation;
    /// Taken when the system starts from the beginning, unless `useAutoRandomSeed` draws a new one each time.
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // With `withChildren`, the systems below this one do the same.
    void Play(bool withChildren = true);
    /// Ends the emission; the particles live on. With `clear`, they go too.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Steps by `seconds` (with `fixedTimeStep`, in steps of at most the fixed step), after starting from the beginning
    /// with `restart`. Then the system is paused.
    void Simulate(float seconds, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    /// Makes `count` particles now, within `main.maxParticles`.
    void Emit(int32_t count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && emitting_; }
    /// Seconds into the cycle.
    float time() const { return time_; }
    int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
    /// Copies up to `out.size()` live particles, oldest first, and gives their count.
    int32_t GetParticles(std::span<Particle> out) const;
    const std::vector<Particle>& particles() const { return particles_; }

    /// For the frame.
    void Advance(float seconds);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Action>
    void ForSystems(bool withChildren, Action action);
    void Restart();
    void Step(float seconds);
    void EmitAt(float cycleFraction);
    float Draw() { return static_cast<float>(random_.NextDouble()); }

    std::vector<Particle> particles_;
    Random random_{0};
    float time_ = 0;
    float owed_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
};

/// Draws the particles of the system beside it as quads that face the camera, with its first material.
class ParticleSystemRenderer : public Renderer {
public:
    Bounds bounds() const override;

protected:
    void OnDestroy() override;
    int32_t subMeshCount() const override;
    DrawItem SubMeshItem(int32_t subMesh, const Camera& camera) override;

private:
    Ref<Mesh> quads_;
};

}  // namespace platform
