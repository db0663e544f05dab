// Interpolated bodies: what their transforms show between physics steps at 60 frames a second and
// 50 steps a second, and that the simulation itself never sees the blend.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

namespace verdant::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Moves its body at a constant velocity with MovePosition in every physics step, as the player does.
class Walker : public Component {
public:
    Vec3 velocity{3.0f, 0.0f, 0.0f};
    bool fromTransform = false;  ///< the move starts from the transform's position (the player's way)
    bool turnEveryFrame = false; ///< Update turns the object through its transform (the player's way)
    int steps = 0;
    std::vector<Vec3> seenInSteps;  ///< the transform's position at each FixedUpdate

    void FixedUpdate() override {
        Rigidbody& rb = *GetComponent<Rigidbody>();
        seenInSteps.push_back(transform().position());
        Vec3 from = fromTransform ? transform().position() : rb.position();
        rb.MovePosition(from + velocity * Time::deltaTime());
        ++steps;
    }
    void Update() override {
        if (turnEveryFrame) transform().SetRotation(Euler(0.0f, static_cast<float>(Time::frameCount()) * 3.0f, 0.0f));
    }
};

/// Runs a call in every FixedUpdate: queries made there, where the player makes its sweeps.
class FixedProbe : public Component {
public:
    std::function<void()> call;
    void FixedUpdate() override { call(); }
};

class InterpolationTest : public PhysicsTest {
protected:
    /// A gravity-free, never-sleeping sphere body at p that walks at 3 m/s along x.
    Walker& MakeWalker(Vec3 p, RigidbodyInterpolation mode, bool kinematic = false) {
        world.BeginBuild();
        GameObject& go = Sphere("Walker", p).gameObject();
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetSleepThreshold(0.0f);
        rb.SetKinematic(kinematic);
        rb.SetInterpolation(mode);
        Walker& w = go.AddComponent<Walker>();
        world.EndBuild();
        return w;
    }
    void Frame() { world.RunFrame(kFrame); }
};

TEST_F(InterpolationTest, WalkingBodyIsSeenToMoveTheSameDistanceEveryFrame) {
    struct Case {
        const char* label;
        RigidbodyInterpolation mode;
        bool kinematic, fromTransform, turn;
    };
    const Case cases[] = {
        {"not interpolated", RigidbodyInterpolation::None, false, false, false},
        {"dynamic", RigidbodyInterpolation::Interpolate, false, false, false},
        {"kinematic", RigidbodyInterpolation::Interpolate, true, false, false},
        {"move from the transform, turned by code each frame (the player)", RigidbodyInterpolation::Interpolate, false,
         true, true},
    };
    const float v = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World w;
        w.MakeCurrent();
        w.clock().fixedDeltaTime = kStep;
        GameObject& go = GameObject::Create("Walker");
        go.AddComponent<SphereCollider>();
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetSleepThreshold(0.0f);
        rb.SetKinematic(c.kinematic);
        rb.SetInterpolation(c.mode);
        Walker& walker = go.AddComponent<Walker>();
        walker.fromTransform = c.fromTransform;
        walker.turnEveryFrame = c.turn;

        float last = 0.0f;
        int still = 0, jumps = 0;
        for (int frame = 1; frame <= 120; ++frame) {
            w.RunFrame(kFrame);
            const float shown = go.transform().position().x;
            // The simulation is where the last step left it, whatever the transform shows.
            EXPECT_NEAR(rb.position().x, v * kStep * walker.steps, 1e-4f) << "frame " << frame;
            if (frame > 2) {
                float moved = shown - last;
                still += moved < 1e-5f;
                jumps += moved > v * kStep * 1.01f;
                if (c.mode == RigidbodyInterpolation::Interpolate) {
                    EXPECT_NEAR(moved, v * kFrame, 1e-4f) << "frame " << frame;
                    // One step behind the game's clock, on a straight line.
                    EXPECT_NEAR(shown, v * (w.clock().time - kStep), 1e-4f) << "frame " << frame;
                }
            }
            last = shown;
        }
        EXPECT_EQ(walker.steps, 100);
        EXPECT_EQ(jumps, 0);
        if (c.mode == RigidbodyInterpolation::None) {
            EXPECT_EQ(still, 19);  // one frame in six has no step: 7, 13, ..., 115
        } else {
            EXPECT_EQ(still, 0);
            // FixedUpdate saw the simulated pose, step after step.
            for (size_t i = 0; i < walker.seenInSteps.size(); ++i) {
                ASSERT_NEAR(walker.seenInSteps[i].x, v * kStep * static_cast<float>(i), 1e-4f) << "step " << i;
            }
        }
        if (c.turn) {
            // The turns reached the body; the blend of the position never did.
            Quat want = go.transform().rotation();
            w.RunFrame(kFrame);
            EXPECT_NEAR(std::fabs(Dot(Vec3(rb.rotation() * Vec3::forward), Vec3(want * Vec3::forward))), 1.0f, 1e-4f);
        }
    }
}

TEST_F(InterpolationTest, TeleportMovesBodyAndTransformAtOnceWithoutSlidingBack) {
    Walker& walker = MakeWalker(Vec3::zero, RigidbodyInterpolation::Interpolate);
    Rigidbody& rb = *walker.GetComponent<Rigidbody>();
    Transform& t = walker.transform();
    for (int i = 0; i < 30; ++i) Frame();
    // Six teleports on six frames in a row: frames with one step and frames with none.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Vec3 target(100.0f + 10.0f * i, 2.0f, -5.0f);
        t.SetPosition(target);  // as a teleport button does, in Update
        const int before = walker.steps;
        Frame();
        const float stepped = 3.0f * kStep * static_cast<float>(walker.steps - before);
        // The steps started from the target...
        EXPECT_NEAR(rb.position().x, target.x + stepped, 1e-4f);
        EXPECT_NEAR(rb.position().y, target.y, 1e-5f);
        EXPECT_NEAR(rb.position().z, target.z, 1e-5f);
        // ...and what is seen lies between the target and the body, never back toward the old place.
        EXPECT_GE(t.position().x, target.x - 1e-5f);
        EXPECT_LE(t.position().x, rb.position().x + 1e-5f);
        EXPECT_NEAR(t.position().y, target.y, 1e-5f);
        EXPECT_NEAR(t.position().z, target.z, 1e-5f);
    }
    // Walking on from the last one, smooth from the first frame with a step on.
    Frame();
    float last = t.position().x;
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_NEAR(t.position().x - last, 3.0f * kFrame, 1e-4f);
        last = t.position().x;
    }
    // Put by code right where the body is, on a frame without a step: it stays there.
    Frame();
    const Vec3 here = rb.position();
    t.SetPosition(here);
    const int before = walker.steps;
    Frame();
    ASSERT_EQ(walker.steps, before);  // frame 49, one of those without a step
    EXPECT_EQ(t.position().x, here.x);
}

TEST_F(InterpolationTest, FallingBodyLandsWhereAnUninterpolatedOneDoes) {
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(40, 1, 40));
    Rigidbody* bodies[2];
    ContactLog* logs[2];
    for (int k = 0; k < 2; ++k) {
        SphereCollider& s = Sphere(k ? "Smooth" : "Plain", Vec3(k * 10.0f, 4.0f, 0.0f), 0.5f);
        bodies[k] = &s.gameObject().AddComponent<Rigidbody>();
        if (k) bodies[k]->SetInterpolation(RigidbodyInterpolation::Interpolate);
        logs[k] = &Log(s.gameObject());
    }
    Transform& plain = bodies[0]->transform();
    Transform& smooth = bodies[1]->transform();
    float lowest = 10.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Frame();
        // The blend never shows the body below where the simulation ever put it.
        EXPECT_GE(smooth.position().y, std::min(lowest, bodies[1]->position().y) - 1e-5f);
        lowest = std::min(lowest, bodies[1]->position().y);
        EXPECT_NEAR(bodies[1]->position().y, bodies[0]->position().y, 1e-5f) << "frame " << frame;
    }
    EXPECT_NEAR(bodies[0]->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(smooth.position().y, plain.position().y, 1e-5f);
    EXPECT_NEAR(smooth.position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(smooth.position().z, 0.0f, 1e-4f);
    // The landing was reported in the same step, with the simulated pose in the transform at the call.
    ASSERT_EQ(Count("Plain.hit Ground"), 1);
    ASSERT_EQ(Count("Smooth.hit Ground"), 1);
    ASSERT_EQ(logs[1]->positionsAtCalls.size(), 1u);
    EXPECT_NEAR(logs[1]->positionsAtCalls[0].y, logs[0]->positionsAtCalls[0].y, 1e-5f);
}

TEST_F(InterpolationTest, QueriesAndChildCollidersUseTheSimulatedPose) {
    Walker& walker = MakeWalker(Vec3::zero, RigidbodyInterpolation::Interpolate);
    Rigidbody& rb = *walker.GetComponent<Rigidbody>();
    // A part above the body, on its own transform: its offset must not take up the blend.
    Sphere("Hat", Vec3(0, 2, 0), 0.25f, &walker.transform());
    std::vector<float> hatFronts;  // the hat's front ahead of the body, seen from FixedUpdate
    GameObject::Create("Probe").AddComponent<FixedProbe>().call = [&] {
        RaycastHit h;
        if (Physics::Raycast(Ray(Vec3(50, 2, 0), Vec3::left), h, 100.0f)) hatFronts.push_back(h.point.x - rb.position().x);
    };
    for (int i = 0; i < 47; ++i) Frame();  // ends a sixth of a step into the next one
    ASSERT_EQ(hatFronts.size(), 39u);
    for (float front : hatFronts) ASSERT_NEAR(front, 0.25f, 1e-3f);
    const float body = rb.position().x;
    ASSERT_GT(body - walker.transform().position().x, 0.01f);  // the blend shows it behind
    RaycastHit hit;
    // From far ahead, back along x: the sphere's front, and the hat's, where the simulation has them.
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(50, 0, 0), Vec3::left), hit, 100.0f));
    EXPECT_NEAR(hit.point.x, body + 0.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(50, 2, 0), Vec3::left), hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Hat");
    EXPECT_NEAR(hit.point.x, body + 0.25f, 1e-3f);
    EXPECT_TRUE(Physics::CheckSphere(Vec3(body + 0.55f, 0, 0), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vec3(walker.transform().position().x - 0.55f, 0, 0), 0.04f));
}

TEST_F(InterpolationTest, TurningInterpolationOffShowsTheSimulatedPoseAgain) {
    Walker& walker = MakeWalker(Vec3::zero, RigidbodyInterpolation::Interpolate);
    Rigidbody& rb = *walker.GetComponent<Rigidbody>();
    for (int i = 0; i < 47; ++i) Frame();
    ASSERT_GT(rb.position().x - walker.transform().position().x, 0.01f);
    rb.SetInterpolation(RigidbodyInterpolation::None);
    EXPECT_EQ(walker.transform().position().x, rb.position().x);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(walker.transform().position().x, rb.position().x);
    EXPECT_NEAR(rb.position().x, 3.0f * kStep * walker.steps, 1e-4f);
    // On again mid-walk: no jump back, smooth from the next frame on.
    rb.SetInterpolation(RigidbodyInterpolation::Interpolate);
    float last = walker.transform().position().x;
    Frame();
    EXPECT_GE(walker.transform().position().x, last - 1e-5f);
}

}  // namespace
}  // namespace verdant::test
