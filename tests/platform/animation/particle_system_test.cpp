/*
 * Checks how particles are emitted, aged, moved and counted. The fixture builds a system with a
 * fixed seed, a rate of 20 a second and lifetimes of half a second, so the expected counts can be
 * worked out by hand. Tests advance it either with `Simulate`, which restarts by default and
 * leaves the system paused, or with `Play` and driven frames.
 */
#include "platform/animation/particle_system.h"

#include <gmock/gmock.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "tests/support/driven_frames.h"

namespace platform {
namespace {

using support::RunFrames;

class ParticleTest : public testing::Test {
protected:
    ParticleTest() {
        support::StartDrivenPlatform();
        RunFrames(1);
        object = SceneObject::Create("Sparks");
        // Inactive during setup, so that `playOnAwake` is already off when the system is enabled.
        object->SetActive(false);
        system = object->AddComponent<ParticleSystem>();
        system->useAutoRandomSeed = false;
        system->randomSeed = 7;
        system->main.playOnAwake = false;
        system->main.startLifetime = MinMaxCurve::Of(0.5f);
        system->emission.rateOverTime = MinMaxCurve::Of(20);
        object->SetActive(true);
    }

    Ref<SceneObject> object;
    Ref<ParticleSystem> system;
};

TEST_F(ParticleTest, SimulateStepsByTheGivenTimeAndLeavesItPaused) {
    // 0.25 s at 20 a second gives 5 particles. The frames run below must not change that, as the
    // system is paused.
    system->Simulate(0.25f);
    EXPECT_EQ(system->particleCount(), 5);
    EXPECT_TRUE(system->isPaused());
    EXPECT_FALSE(system->isPlaying());
    RunFrames(8, 1.0 / 16);
    EXPECT_EQ(system->particleCount(), 5);

    // Particles live half a second, so a steady rate of 20 keeps 10 alive.
    system->Simulate(0.5f, true, false);
    EXPECT_NEAR(system->particleCount(), 10, 1);
    system->Simulate(3, true, false);
    EXPECT_NEAR(system->particleCount(), 10, 1);
    for (const Particle& particle : system->particles()) {
        EXPECT_GT(particle.remainingLifetime, 0);
        EXPECT_LE(particle.remainingLifetime, 0.5f);
    }
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    system->Simulate(0.3f);
    // A copy, because the next `Simulate` starts over and fills the system's own list anew.
    const std::vector<Particle> first = system->particles();
    system->Simulate(0.3f);
    // Must stop the test on a mismatch, as the loop indexes both lists by the size of the first.
    ASSERT_EQ(system->particles().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(system->particles()[i].position, first[i].position);
}

TEST_F(ParticleTest, LiveParticlesAreReadOldestFirstIntoABuffer) {
    // Without this limit about 10 particles would be alive after one second.
    system->main.maxParticles = 3;
    system->Simulate(1);
    EXPECT_EQ(system->particleCount(), 3);
    Particle buffer[2];
    // The buffer is smaller than the number of live particles; the result is the number written,
    // not the number alive.
    EXPECT_EQ(system->GetParticles(buffer), 2);
    EXPECT_EQ(buffer[0].remainingLifetime, system->particles()[0].remainingLifetime);
    // An older particle has less time left. The small margin allows two of the same age.
    EXPECT_LT(buffer[0].remainingLifetime, buffer[1].remainingLifetime + 1e-6f);
}

TEST_F(ParticleTest, APlayingSystemStepsWithTheFrame) {
    // With no steady rate, start speed or spread, the counts come from the bursts alone and the
    // motion from gravity alone.
    system->emission.rateOverTime = MinMaxCurve::Of(0);
    system->emission.bursts = {{.time = 0, .count = 4}, {.time = 0.125f, .count = 2}};
    system->main.startSpeed = MinMaxCurve::Of(0);
    system->shape.shapeType = ShapeType::Point;
    system->main.gravityModifier = 1;
    system->Play();
    // The burst at time 0 is emitted by `Play` itself, before any frame.
    EXPECT_EQ(system->particleCount(), 4);
    // Two steps reach 0.125 s, the time of the second burst: 4 + 2 = 6.
    RunFrames(2, 1.0 / 16);
    EXPECT_EQ(system->particleCount(), 6);
    EXPECT_TRUE(system->isPlaying());
    // Two steps of gravity: v = -9.81 / 8, y = -9.81 (1 + 2) / 256.
    EXPECT_NEAR(system->particles()[0].velocity.y, -9.81f / 8, 1e-4);
    // Velocity is updated before position in each step, so the steps add 1/256 and 2/256 of -9.81.
    // The other order would give 1/256 in all.
    EXPECT_NEAR(system->particles()[0].position.y, -9.81f * 3 / 256, 1e-4);
    system->Stop(true, true);
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleTest, AOneCycleSystemStopsOnceItsParticlesAreGone) {
    system->main.loop = false;
    system->main.duration = 0.25f;
    system->Play();
    // 0.25 s is the whole duration, so emission has ended while the last particles still live.
    RunFrames(8, 1.0 / 32);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_GT(system->particleCount(), 0);
    // Another 0.75 s outlasts every lifetime of 0.5 s.
    RunFrames(24, 1.0 / 32);
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleTest, WorldSpaceParticlesStartAtTheObjectAndStayBehind) {
    system->main.simulationSpace = SimulationSpace::World;
    system->shape.shapeType = ShapeType::Point;
    system->main.startSpeed = MinMaxCurve::Of(0);
    object->transform()->setPosition({10, 0, 0});
    // 0.05 s at a rate of 20 is enough for one particle.
    system->Simulate(0.05f);
    object->transform()->setPosition({0, 0, 0});
    ASSERT_GT(system->particleCount(), 0);
    EXPECT_EQ(system->particles()[0].position, Vector3(10, 0, 0));
}

TEST_F(ParticleTest, SizeAndColourFollowTheLifetime) {
    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.size = MinMaxCurve::Of(Curve::Linear(0, 1, 1, 0));
    system->colorOverLifetime.enabled = true;
    system->colorOverLifetime.to = Color(1, 1, 1, 0);
    // Built by hand, as size and colour depend only on the particle's age and the system's
    // modules. Its age is 1 - 0.5 / 2 = 0.75, so both fall to a quarter: {2, 4, 2} becomes {0.5,
    // 1, 0.5}.
    Particle particle;
    particle.startLifetime = 2;
    particle.remainingLifetime = 0.5f;
    particle.startSize3D = {2, 4, 2};
    EXPECT_EQ(particle.GetCurrentSize3D(*system), Vector3(0.5f, 1, 0.5f));
    EXPECT_FLOAT_EQ(particle.GetCurrentColor(*system).a, 0.25f);
}

TEST_F(ParticleTest, ChildSystemsFollowTheirParent) {
    const Ref<SceneObject> child = SceneObject::Create("Smoke", object->transform());
    const Ref<ParticleSystem> smoke = child->AddComponent<ParticleSystem>();
    smoke->Simulate(0.5f);
    // The child is restarted with its parent, so its time is 0.25 and not 0.75.
    system->Simulate(0.25f);
    EXPECT_EQ(smoke->time(), 0.25f);
    // The first argument leaves children out, so the smoke keeps its particles.
    system->Stop(false, true);
    EXPECT_GT(smoke->particleCount(), 0);
}

}  // namespace
}  // namespace platform
