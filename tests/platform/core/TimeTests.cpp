#include "WorldFixture.h"

namespace verdant::test {
namespace {

/// Counts its physics steps and notes the step's time values.
class StepCounter : public Component {
public:
    int steps = 0;
    float deltaSeenInStep = 0.0f;
    void FixedUpdate() override {
        ++steps;
        deltaSeenInStep = Time::deltaTime();
    }
};

using TimeTest = WorldTest;

TEST_F(TimeTest, PhysicsStepsFollowGameTimeAtTheirFixedLength) {
    auto& c = GameObject::Create("c").AddComponent<StepCounter>();
    world.RunFrame(1.0 / 60.0);  // the first frame runs Start; steps count from here on
    int before = c.steps;
    int framesWithout = 0;
    for (int i = 0; i < 60; ++i) {
        int s = c.steps;
        world.RunFrame(1.0 / 60.0);
        if (c.steps == s) ++framesWithout;
    }
    EXPECT_EQ(c.steps - before, 50) << "one second of 0.02 s steps";
    EXPECT_EQ(framesWithout, 10) << "at 60 frames a second most frames get one step, some none";
    EXPECT_FLOAT_EQ(c.deltaSeenInStep, 0.02f);

    Time::SetTimeScale(0.0f);
    before = c.steps;
    Frames(30);
    EXPECT_EQ(c.steps, before) << "paused game time runs no physics";
}

TEST_F(TimeTest, DeltaTimeIsCappedAndScaledAndClocksAdvance) {
    world.RunFrame(2.0);  // a stall
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    Time::SetTimeScale(4.0f);
    world.RunFrame(0.1);
    EXPECT_NEAR(Time::deltaTime(), 0.4f, 1e-6f);
    EXPECT_NEAR(Time::time(), 1.0f / 3.0f + 0.4f, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), 2.1f, 1e-5f);
    EXPECT_EQ(Time::frameCount(), 2u);
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(LayerTable, NamesMasksAndTheIgnoreLayer) {
    Layers::ResetToDefaults();
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_TRUE(Layers::Define(8, "Ground"));
    EXPECT_FALSE(Layers::Define(9, "Ground")) << "one name, one layer";
    EXPECT_FALSE(Layers::Define(32, "Nope"));
    EXPECT_EQ(Layers::LayerToName(8), "Ground");
    LayerMask m = LayerMask::GetMask({"Ground", "Default", "Unknown"});
    EXPECT_EQ(m.value, (1u << 8) | 1u);
    EXPECT_FALSE(kDefaultRaycastLayers.Contains(kIgnoreRaycastLayer));
    EXPECT_TRUE(kDefaultRaycastLayers.Contains(8));
    Layers::ResetToDefaults();
    EXPECT_EQ(Layers::NameToLayer("Ground"), -1);
}

}  // namespace
}  // namespace verdant::test
