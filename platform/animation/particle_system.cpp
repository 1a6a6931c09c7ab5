/*
 * Emits, ages and moves particles, then turns the live ones into quads that face the camera. Frame
 * stepping enters through `Advance` and manual stepping through `Simulate`; both reach `Step`,
 * which moves the existing particles before making new ones through `Emit`. `playing_` lets frames
 * step the system, `paused_` holds it, and `emitting_` decides whether `Step` adds particles.
 * Birth values are drawn from `random_`, which `Restart` seeds, so the order of the draws decides
 * what a given seed produces. The renderer applies the object's transform to local particles only,
 * since `Emit` has already applied it to world ones.
 */
#include "platform/animation/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/animation/frame_players.h"
#include "platform/device/frame_time.h"
#include "platform/graphics/mesh.h"
#include "platform/math/scalar.h"
#include "platform/scene/transform.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;

// The list is built, and hooked into the frame, on the first call, which comes from the first
// system to be enabled or disabled.
FramePlayers<ParticleSystem>& Players() {
    static FramePlayers<ParticleSystem> players([](ParticleSystem& system) { system.Advance(Time::deltaTime()); });
    return players;
}

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

}  // namespace

// `curveMultiplier` scales the curve modes only. With constants 2 and 6, a `between` of 0.25 gives
// 3.
float MinMaxCurve::Evaluate(float time, float between) const {
    switch (mode) {
        case CurveMode::Constant:
            return constant;
        case CurveMode::Curve:
            return curve.Evaluate(time) * curveMultiplier;
        case CurveMode::TwoCurves:
            return LerpUnclamped(curveMin.Evaluate(time), curve.Evaluate(time), between) * curveMultiplier;
        case CurveMode::TwoConstants:
            return LerpUnclamped(constantMin, constantMax, between);
    }
    // Reached only when `mode` holds a number outside the enumerators, as a cast can produce.
    return constant;
}

Vector3 Particle::GetCurrentSize3D(const ParticleSystem& system) const {
    if (!system.sizeOverLifetime.enabled) return startSize3D;
    // A generator made afresh from the particle's own seed gives the same number at each call, so
    // the particle keeps its place between two curves for life instead of flickering.
    return startSize3D * system.sizeOverLifetime.size.Evaluate(age(), Random(randomSeed).NextDouble());
}

Color Particle::GetCurrentColor(const ParticleSystem& system) const {
    if (!system.colorOverLifetime.enabled) return startColor;
    return startColor * Lerp(system.colorOverLifetime.from, system.colorOverLifetime.to, age());
}

template <class Action>
void ParticleSystem::ForSystems(bool withChildren, Action action) {
    if (!withChildren) return action(*this);
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
        action(*system);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) {
        // A paused system, or a stopped one whose particles still live, has `playing_` set, so it
        // goes on with its particles and time kept.
        if (!system.playing_) system.Restart();
        system.playing_ = system.emitting_ = true;
        system.paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSystems(withChildren, [clear](ParticleSystem& system) {
        system.emitting_ = false;
        system.paused_ = false;
        // False, because `ForSystems` already visits the children when they are wanted.
        if (clear) system.Clear(false);
        // While particles remain, `playing_` stays set so that `Step` can age them; `Step` clears
        // it after the last one dies.
        if (system.particles_.empty()) system.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) { system.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart, bool fixedTimeStep) {
    ForSystems(withChildren, [=](ParticleSystem& system) {
        // A system that isn't playing starts from the beginning even without `restart`.
        if (restart || !system.playing_) {
            system.Restart();
            system.playing_ = system.emitting_ = true;
        }
        system.paused_ = true;
        float left = std::max(seconds, 0.0f) * system.main.simulationSpeed;
        // With a fixed step of 0.02, 0.05 seconds at speed 1 are taken as 0.02, 0.02 and 0.01.
        // Zero seconds take no step, leaving just the bursts of a restart.
        const float step = fixedTimeStep ? Time::fixedDeltaTime() : left;
        while (left > 0) {
            const float taken = std::min(step, left);
            system.Step(taken);
            left -= taken;
        }
    });
}

// Time and generator must be reset before `EmitAt`, because `Emit` reads `time_` for its curves
// and draws from `random_`.
void ParticleSystem::Restart() {
    particles_.clear();
    time_ = owed_ = 0;
    if (useAutoRandomSeed) randomSeed = static_cast<uint32_t>(Random().NextBits());
    random_ = Random(randomSeed);
    // Bursts at the very start.
    EmitAt(0);
}

void ParticleSystem::Advance(float seconds) {
    if (playing_ && !paused_) Step(seconds * main.simulationSpeed);
}

int32_t ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t count = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), count, out.begin());
    return static_cast<int32_t>(count);
}

void ParticleSystem::Step(float seconds) {
    // A zero or negative step changes nothing, so time can't run backwards.
    if (seconds <= 0) return;
    const Vector3 pull = Vector3{0, -kGravity, 0} * main.gravityModifier * seconds;
    for (Particle& particle : particles_) {
        particle.remainingLifetime -= seconds;
        // Velocity changes before position, so the new velocity already counts in this step.
        particle.velocity += pull;
        particle.position += particle.velocity * seconds;
    }
    // Keeps the order of the survivors, and `Emit` appends, which is why `GetParticles` can
    // promise the oldest first.
    std::erase_if(particles_, [](const Particle& particle) { return particle.remainingLifetime <= 0; });
    if (!emitting_) {
        if (particles_.empty()) playing_ = false;
        return;
    }

    const float before = time_;
    time_ += seconds;
    if (emission.enabled) {
        const float cycle = std::max(main.duration, 0.0001f);
        for (const ParticleBurst& burst : emission.bursts) {
            // The window leaves out its start, so two adjoining steps can't both fire a burst on
            // their shared boundary. A burst at 0 therefore falls to `EmitAt(0)`.
            if (burst.time > before && burst.time <= time_) Emit(burst.count);
        }
        // The fraction of a particle is carried over: at 10 per second, a step of 0.25 owes 2.5,
        // makes 2 and keeps 0.5, and the next such step makes 3.
        owed_ += emission.rateOverTime.Evaluate(Clamp01(before / cycle), Draw()) * seconds;
        const auto whole = static_cast<int32_t>(std::floor(owed_));
        owed_ -= static_cast<float>(whole);
        Emit(whole);
    }
    if (time_ >= main.duration) {
        if (main.loop) {
            // Keeps the overshoot: with a duration of 5, a time of 5.5 becomes 0.5. The lower
            // limit keeps a zero duration from giving NaN.
            time_ = std::fmod(time_, std::max(main.duration, 0.0001f));
            EmitAt(0);
        } else {
            time_ = main.duration;
            // `playing_` stays set, so the particles still alive finish their lives.
            emitting_ = false;
        }
    }
}

void ParticleSystem::EmitAt(float cycleTime) {
    if (!emission.enabled) return;
    for (const ParticleBurst& burst : emission.bursts) {
        if (burst.time == cycleTime) Emit(burst.count);
    }
}

// Stops early at `main.maxParticles`; the rest of `count` is dropped, not owed. Adding, removing
// or reordering a `Draw` changes what a fixed seed yields.
void ParticleSystem::Emit(int32_t count) {
    const float cycle = Clamp01(time_ / std::max(main.duration, 0.0001f));
    const Transform& place = *transform();
    for (int32_t i = 0; i < count && static_cast<int32_t>(particles_.size()) < main.maxParticles; ++i) {
        Particle particle;
        Vector3 direction = Vector3::kForward;
        if (shape.enabled) {
            const float turn = Draw() * 2 * std::numbers::pi_v<float>;
            // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at
            // half the radius.
            const float reach = shape.radius * std::sqrt(Draw());
            switch (shape.shapeType) {
                case ShapeType::Point:
                    break;
                case ShapeType::Sphere: {
                    // An even height together with an even turn gives directions spread evenly
                    // over the sphere. The cube root below does the same for volume: a draw of
                    // 0.125 lands at half the radius.
                    const float z = Draw() * 2 - 1, ring = std::sqrt(1 - z * z);
                    direction = {ring * std::cos(turn), ring * std::sin(turn), z};
                    particle.position = direction * (shape.radius * std::cbrt(Draw()));
                    break;
                }
                case ShapeType::Circle:
                    direction = {std::cos(turn), std::sin(turn), 0};
                    particle.position = direction * reach;
                    break;
                case ShapeType::Cone: {
                    const Vector3 across{std::cos(turn), std::sin(turn), 0};
                    particle.position = across * reach;
                    // Stops short of 90 degrees, where the tangent has no finite value.
                    const float spread = std::tan(Radians(Clamp(shape.angle, 0.0f, 89.0f)));
                    // The tilt grows from none at the centre to the full angle at the rim: at 45
                    // degrees and half the radius the slope is 0.5, about 27 degrees. With a
                    // radius of 0, the lower limit avoids 0 / 0 and particles fly straight along
                    // +z.
                    direction =
                        Normalized(Vector3::kForward + across * (spread * reach / std::max(shape.radius, 1e-5f)));
                    break;
                }
            }
        }
        const float speed = main.startSpeed.Evaluate(cycle, Draw());
        particle.velocity = direction * speed;
        // World particles are placed once, at birth, so moving the object later leaves them
        // behind.
        if (main.simulationSpace == SimulationSpace::World) {
            particle.position = place.TransformPoint(particle.position);
            particle.velocity = place.TransformDirection(particle.velocity);
        }
        particle.startLifetime = particle.remainingLifetime =
            std::max(main.startLifetime.Evaluate(cycle, Draw()), 0.0f);
        particle.rotation = main.startRotation.Evaluate(cycle, Draw());
        // A single size takes one draw for all three axes, which keeps the proportions; separate
        // sizes draw for x, y and z in turn.
        particle.startSize3D =
            main.startSize3D ? Vector3{main.startSizeX.Evaluate(cycle, Draw()), main.startSizeY.Evaluate(cycle, Draw()),
                                       main.startSizeZ.Evaluate(cycle, Draw())}
                             : Vector3::kOne * main.startSize.Evaluate(cycle, Draw());
        particle.startColor = main.startColor;
        particle.randomSeed = static_cast<uint32_t>(random_.NextBits());
        // A particle born without lifetime is dropped, though it has used up its draws and its
        // place in `count`.
        if (particle.remainingLifetime > 0) particles_.push_back(particle);
    }
}

void ParticleSystem::OnWake() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() { Players().Add(this); }

// Particles, time and flags are kept, so enabling the system again goes on from where it stood.
void ParticleSystem::OnDisable() { Players().Remove(this); }

Bounds ParticleSystemRenderer::bounds() const {
    const Ref<ParticleSystem> system = GetComponent<ParticleSystem>();
    const Vector3 centre = transform()->position();
    if (!system || system->particles().empty()) return {centre, Vector3::kZero};
    const bool world = system->main.simulationSpace == SimulationSpace::World;
    std::vector<Vector3> corners;
    for (const Particle& particle : system->particles()) {
        const Vector3 at = world ? particle.position : transform()->TransformPoint(particle.position);
        // A square quad of size 1 reaches 0.5 × √2, about 0.707, from its centre when turned, so
        // 0.75 covers it at any angle.
        const Vector3 reach = Vector3::kOne * (particle.GetCurrentSize(*system) * 0.75f);
        corners.insert(corners.end(), {at - reach, at + reach});
    }
    return Bounds::Around(corners);
}

void ParticleSystemRenderer::OnDestroy() {
    DestroyImmediate(quads_);
    Renderer::OnDestroy();
}

// `SubMeshItem` dereferences the system without a check, so it may be called only when this gives
// 1.
int32_t ParticleSystemRenderer::subMeshCount() const {
    const Ref<ParticleSystem> system = GetComponent<ParticleSystem>();
    return system && !system->particles().empty() ? 1 : 0;
}

// Rebuilds the one mesh at each call, since the corners depend on where this camera faces.
DrawItem ParticleSystemRenderer::SubMeshItem(int32_t, const Camera& camera) {
    const ParticleSystem& system = *GetComponent<ParticleSystem>();
    if (!quads_) quads_ = Create<Mesh>();
    const bool world = system.main.simulationSpace == SimulationSpace::World;
    const Transform& eye = *camera.transform();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int32_t> indices;
    for (const Particle& particle : system.particles()) {
        const Vector3 at = world ? particle.position : transform()->TransformPoint(particle.position);
        const Vector3 size = particle.GetCurrentSize3D(system) * 0.5f;
        const float angle = Radians(particle.rotation), c = std::cos(angle), s = std::sin(angle);
        // Turns the camera's axes by the particle's rotation, counter-clockwise on screen: at 90
        // degrees, `right` points along the camera's up. The z size has no effect on a flat quad.
        const Vector3 right = (eye.right() * c + eye.up() * s) * size.x;
        const Vector3 up = (eye.up() * c - eye.right() * s) * size.y;
        const auto first = static_cast<int32_t>(vertices.size());
        vertices.insert(vertices.end(), {at - right - up, at - right + up, at + right + up, at + right - up});
        colors.insert(colors.end(), 4, particle.GetCurrentColor(system));
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Corners run bottom left, top left, top right, bottom right, and two triangles share the
        // diagonal. The second particle's indices start at 4.
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    quads_->Clear();
    quads_->SetVertices(vertices);
    quads_->SetColors(colors);
    quads_->SetUvs(0, uvs);
    quads_->SetTriangles(indices, 0);
    quads_->RecomputeBounds();
    // The vertices are already in world space, so the object's own matrix would move them twice.
    return {.geometry = quads_->geometry(0), .matrix = Matrix4x4::kIdentity};
}

}  // namespace platform
