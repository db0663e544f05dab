#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

class ParticleTest : public test::RenderTest {
protected:
    /// A system with every random part switched off unless a test asks for it, built before it wakes.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup = {}) {
        world.BeginBuild();
        GameObject& go = world.CreateObject("Effect");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.shape.enabled = false;
        ps.main.startLifetime = 100.0f;
        ps.main.startSpeed = 0.0f;
        if (setup) setup(ps);
        world.EndBuild();
        return ps;
    }
};

TEST_F(ParticleTest, ConstantRateEmitsRateTimesSeconds) {
    ParticleSystem& ps = Make([](ParticleSystem& p) { p.emission.rateOverTime = 10.0f; });
    EXPECT_TRUE(ps.isPlaying());  // plays on awake
    Frames(60);
    EXPECT_EQ(ps.particleCount(), 10);
    Frames(30);
    EXPECT_EQ(ps.particleCount(), 15);
    // The same second in four big frames emits the same count.
    ParticleSystem& coarse = Make([](ParticleSystem& p) { p.emission.rateOverTime = 10.0f; });
    for (int i = 0; i < 4; ++i) coarse.Simulate(0.25f);
    EXPECT_EQ(coarse.particleCount(), 10);
}

TEST_F(ParticleTest, RangeRateRollsOncePerStep) {
    // Rate between 0 and 20: rolls 0, 1, 0.5, 0.5 give 0, 20, 10, 10 per second; over four quarter
    // seconds that is 0, 5, 2.5, 2.5 particles due: 0, 5, 2 (half carried), 3.
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = MinMaxValue(0.0f, 20.0f);
        p.main.playOnAwake = false;
    });
    ps.Play();
    Random::QueueRolls({0.0f, 1.0f, 0.5f, 0.5f});
    const int expected[] = {0, 5, 7, 10};
    for (int step = 0; step < 4; ++step) {
        ps.Simulate(0.25f);
        EXPECT_EQ(ps.particleCount(), expected[step]) << "step " << step;
    }
    EXPECT_EQ(Random::QueuedRollCount(), 0);  // exactly one roll per step: nothing else rolled
}

TEST_F(ParticleTest, RangeStartValuesRollInTheDocumentedOrder) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.startLifetime = MinMaxValue(1.0f, 3.0f);
        p.main.startSpeed = MinMaxValue(0.0f, 10.0f);
        p.main.startSize = MinMaxValue(1.0f, 2.0f);
        p.shape.enabled = true;
        p.shape.boxSize = Vec3(2, 4, 6);
    });
    Random::QueueRolls({0.5f, 0.2f, 1.0f, 0.0f, 0.75f, 0.5f});
    ps.Emit(1);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    EXPECT_FLOAT_EQ(p.lifetime, 2.0f);
    EXPECT_FLOAT_EQ(p.velocity.z, 2.0f);  // along +z at speed 2
    EXPECT_FLOAT_EQ(p.startSize, 2.0f);
    EXPECT_FLOAT_EQ(p.position.x, -1.0f);
    EXPECT_FLOAT_EQ(p.position.y, 1.0f);
    EXPECT_FLOAT_EQ(p.position.z, 0.0f);
}

TEST_F(ParticleTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.startLifetime = 0.5f;
    });
    ps.Emit(5);
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FLOAT_EQ(ps.particles()[0].normalizedAge(), 0.5f);
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleTest, MaxParticlesCapsEmissionWithoutOwingTheRest) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 100.0f;
        p.main.maxParticles = 5;
        p.main.startLifetime = 0.5f;
    });
    ps.Simulate(0.25f);  // 25 due, 5 allowed
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Simulate(0.25f);  // the five live on, the next 25 due are refused
    EXPECT_EQ(ps.particleCount(), 5);
    // Raising the cap brings no flood of the particles refused earlier: 100/s for 0.01 s is one.
    ps.main.maxParticles = 100;
    ps.Simulate(0.01f);
    EXPECT_EQ(ps.particleCount(), 6);
}

TEST_F(ParticleTest, GravityPullsLikeAThrownStoneAtAnyFrameRate) {
    // Thrown up at 5 m/s under full gravity: after 1 s v = 5 - 9.81, y = 5 - 9.81 / 2.
    for (float dt : {1.0f / 60.0f, 0.25f, 1.0f}) {
        ParticleSystem& ps = Make([](ParticleSystem& p) {
            p.main.playOnAwake = false;
            p.main.gravityModifier = 1.0f;
            p.main.startSpeed = 5.0f;
        });
        ps.transform().SetRotation(Euler(-90, 0, 0));  // +z points up
        ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps.Emit(1);
        int steps = static_cast<int>(std::lround(1.0f / dt));
        for (int i = 0; i < steps; ++i) ps.Simulate(dt);
        const Particle& p = ps.particles()[0];
        EXPECT_NEAR(p.velocity.y, 5.0f - 9.81f, 1e-4f) << dt;
        EXPECT_NEAR(p.position.y, 5.0f - 9.81f / 2.0f, 1e-3f) << dt;
        EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
    }
}

TEST_F(ParticleTest, WorldSpaceParticlesStayLocalOnesFollow) {
    ParticleSystem& worldPs = Make([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.simulationSpace = ParticleSystemSimulationSpace::World;
    });
    ParticleSystem& localPs = Make([](ParticleSystem& p) { p.main.playOnAwake = false; });
    for (ParticleSystem* ps : {&worldPs, &localPs}) {
        ps->transform().SetPosition(Vec3(1, 2, 3));
        ps->Emit(1);
        ps->transform().SetPosition(Vec3(10, 0, 0));
    }
    Vec3 w = worldPs.WorldPosition(worldPs.particles()[0]);
    Vec3 l = localPs.WorldPosition(localPs.particles()[0]);
    EXPECT_NEAR(Distance(w, Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(Distance(l, Vec3(10, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(ParticleTest, VelocityOverLifetimeAddsWindInItsOwnAxes) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.velocityOverLifetime.enabled = true;
        p.velocityOverLifetime.x = 2.0f;
        p.velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
    });
    ps.transform().SetRotation(Euler(0, 90, 0));  // local axes turned: world wind must still blow along world x
    ps.Emit(1);
    ps.Simulate(0.5f);
    Vec3 p = ps.WorldPosition(ps.particles()[0]);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ps.particles()[0].velocity.x, 0.0f);  // the wind is not the particle's own speed
    ps.velocityOverLifetime.enabled = false;
    ps.Simulate(0.5f);
    EXPECT_NEAR(ps.WorldPosition(ps.particles()[0]).x, 1.0f, 1e-5f);
}

TEST_F(ParticleTest, WorldVelocityAddsTheWindToTheParticlesOwnInWorldAxes) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.startSpeed = 10.0f;
        p.velocityOverLifetime.enabled = true;
        p.velocityOverLifetime.x = 2.0f;  // in the system's own axes
    });
    ps.transform().SetRotation(Euler(0, 90, 0));  // local +z is world +x, local +x is world -z
    ps.Emit(1);
    const Vec3 v = ps.WorldVelocity(ps.particles()[0]);
    EXPECT_NEAR(v.x, 10.0f, 1e-4f);
    EXPECT_NEAR(v.z, -2.0f, 1e-4f);
    ps.velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
    EXPECT_NEAR(ps.WorldVelocity(ps.particles()[0]).x, 12.0f, 1e-4f);
}

TEST_F(ParticleTest, PlayStopClearAndTheEndOfAOneShot) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.looping = false;
        p.main.duration = 1.0f;
        p.main.startLifetime = 0.5f;
        p.emission.rateOverTime = 4.0f;
    });
    // One born per quarter second, each living half a second: two alive after the duration.
    for (int i = 0; i < 4; ++i) ps.Simulate(0.25f);
    EXPECT_EQ(ps.particleCount(), 2);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());       // still playing out its last particles
    ps.Simulate(0.25f);
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 2);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.particleCount(), 2);  // no new ones, the old ones live on
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, TheWorldSimulatesEnabledSystemsByGameTime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) { p.emission.rateOverTime = 10.0f; });
    EXPECT_EQ(world.GetOrAddService<RenderWorld>().particleSystems().size(), 1u);
    world.clock().timeScale = 0.0f;
    Frames(60);
    EXPECT_EQ(ps.particleCount(), 0);  // paused game time: nothing happens
    world.clock().timeScale = 2.0f;
    Frames(30);
    EXPECT_EQ(ps.particleCount(), 10);

    ps.gameObject().SetActive(false);  // hiding the effect stops and clears it
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(world.GetOrAddService<RenderWorld>().particleSystems().empty());
    Frames(10);
    ps.gameObject().SetActive(true);  // and showing it plays it afresh
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLifetime) {
    ParticleSystem& ps = Make([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.startLifetime = 1.0f;
        p.main.startColor = Color(1, 0.5f, 1, 1);
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.end = Color(1, 1, 1, 0);
        p.sizeOverLifetime.enabled = true;
        p.sizeOverLifetime.end = 0.0f;
    });
    ps.Emit(1);
    EXPECT_FLOAT_EQ(ps.particles()[0].color.a, 1.0f);
    ps.Simulate(0.75f);
    EXPECT_FLOAT_EQ(ps.particles()[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(ps.particles()[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(ps.particles()[0].size, 0.25f);
}

}  // namespace
}  // namespace verdant
