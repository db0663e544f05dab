// Rigid bodies: falling and resting, forces, kinematic moves, and colliders that follow their transforms.
#include "PhysicsFixture.h"

#include <cmath>

namespace verdant::test {
namespace {

// Drives rigid bodies and colliders through short simulated scenes and checks where they end up,
// how fast they move and what a downward ray finds. Tests build objects, let physics run through
// Steps or RunFrame, then read transforms, velocities, the journal or the log. The order matters:
// some changes, such as an impulse, show at once, while kinematic moves wait for a step and
// transform edits for a step or SyncTransforms. Expected distances rest on a step of 0.02 s, so 50
// steps make one second.
class BodyTest : public PhysicsTest {
protected:
    /// A dynamic body at p; shape made by the caller.
    Rigidbody& Body(GameObject& go, float mass = 1.0f) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
};

// Drops each shape 1 m in a world of its own. The fall takes about 0.45 s of the 2 s run, which
// leaves the rest for settling before the final height and speed are read.
TEST_F(BodyTest, DroppedBodiesComeToRestOnTheGround) {
    struct Case {
        const char* label;
        ColliderShape shape;
        float restY;  // centre height when resting on the ground (top at y = 0)
    };
    const Case cases[] = {
        {"crate", ColliderShape::Box, 0.5f},
        {"melon", ColliderShape::Sphere, 0.5f},
        {"player capsule, upright", ColliderShape::Capsule, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World w;
        w.MakeCurrent();
        // Fixed step and frame time are equal, so a frame advances physics by one step and 100
        // frames give the 2 s.
        w.clock().fixedDeltaTime = kStep;
        // The journal belongs to the fixture, not to w; without clearing it the hits of the
        // previous shape would spoil the counts of exactly 1.
        journal.clear();
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vec3(20, 1, 20));
        Log(ground);

        GameObject& go = GameObject::Create("Body");
        go.transform().SetPosition(Vec3(0, c.restY + 1.0f, 0));  // its bottom 1 m above the ground
        if (c.shape == ColliderShape::Box) go.AddComponent<BoxCollider>();
        if (c.shape == ColliderShape::Sphere) go.AddComponent<SphereCollider>();
        if (c.shape == ColliderShape::Capsule) go.AddComponent<CapsuleCollider>();
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        if (c.shape == ColliderShape::Capsule) {
            // Without this the capsule could tip over and rest at 0.5 instead of 1.0. The zero
            // sleep threshold keeps it awake, which is checked at the end of the case.
            rb.SetFreezeRotation(true);
            rb.SetSleepThreshold(0.0f);
        }
        ContactLog& log = Log(go);

        for (int i = 0; i < 100; ++i) w.RunFrame(kStep);  // 2 s

        EXPECT_NEAR(go.transform().position().y, c.restY, 0.01f);
        EXPECT_NEAR(go.transform().position().x, 0.0f, 0.01f);
        EXPECT_LT(rb.velocity().Magnitude(), 0.02f);
        EXPECT_EQ(Count("Body.hit Ground"), 1) << "enter once, not again while resting";
        EXPECT_EQ(Count("Ground.hit Body"), 1);
        // It hit at sqrt(2 g h) = 4.43 m/s; the ground moves up relative to it.
        const Collision& hit = log.lastCollision;
        EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
        // The ground has a collider but no body, so the collision names the collider alone.
        EXPECT_EQ(hit.rigidbody, nullptr);
        // Gravity adds about 0.2 m/s per step, so the speed at the step that finds the contact can
        // differ from 4.43 by roughly that much; the tolerance allows for it.
        EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 1.0f), 0.3f);
        ASSERT_GE(hit.contactCount(), 1);
        EXPECT_GT(hit.GetContact(0).normal.y, 0.9f);
        EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
        if (c.shape == ColliderShape::Capsule) {
            EXPECT_FALSE(rb.IsSleeping());
            EXPECT_LT(Angle(go.transform().rotation(), Quat::identity), 0.01f);
        }
    }
    // The loop's worlds are gone by now, so the fixture's world has to be current again before the
    // test ends.
    world.MakeCurrent();
}

TEST_F(BodyTest, ForcesChangeVelocityByTheirMode) {
    const float mass = 2.0f;
    const Vec3 push(3, 0, -1);
    struct Case {
        ForceMode mode;
        Vec3 velocityAfterOneStep;
    };
    // With mass 2 and a step of 0.02 s, the x velocities are 1.5, 3, 0.03 and 0.06. Only Impulse
    // and Force divide by the mass, and only Force and Acceleration scale with the step.
    const Case cases[] = {
        {ForceMode::Impulse, glm::vec3(push) / mass},          // momentum m v
        {ForceMode::VelocityChange, push},                     // velocity directly
        {ForceMode::Force, glm::vec3(push) / mass * kStep},    // F / m over one step
        {ForceMode::Acceleration, glm::vec3(push) * kStep},    // a over one step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& go = GameObject::Create("Ball");
        go.AddComponent<SphereCollider>();
        Rigidbody& rb = Body(go, mass);
        rb.SetUseGravity(false);
        rb.AddForce(push, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep.x, 1e-4f);
        EXPECT_NEAR(rb.velocity().z, c.velocityAfterOneStep.z, 1e-4f);
        // The next ball is created at the same spot; two overlapping balls would push each other
        // apart and change the velocity measured.
        Destroy(go);
    }

    // An impulse of m v gives v; frozen axes take none of it; kinematic bodies ignore it.
    GameObject& go = GameObject::Create("Cart");
    go.AddComponent<BoxCollider>();
    Rigidbody& rb = Body(go, 4.0f);
    rb.SetUseGravity(false);
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY);
    // Divided by the mass of 4 this asks for (1.5, 2, 0), of which the frozen y axis drops the 2.
    // The velocity is read before any step, so the impulse must take effect at once.
    rb.AddForce(Vec3(4.0f * 1.5f, 4.0f * 2.0f, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 1.5f, 1e-5f);
    EXPECT_EQ(rb.velocity().y, 0.0f);
    Steps(50);
    EXPECT_NEAR(go.transform().position().x, 1.5f, 1e-3f);  // 1 s at 1.5 m/s, no drag
    EXPECT_NEAR(go.transform().position().y, 0.0f, 1e-6f);
    rb.SetKinematic(true);
    rb.AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
    // The cart was rolling at 1.5 m/s, so this also shows that turning kinematic leaves no old
    // velocity behind.
    EXPECT_EQ(rb.velocity().x, 0.0f);
}

TEST_F(BodyTest, GravityAndDragFollowTheirSettings) {
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    auto makeBall = [&](const char* name, float x) -> Rigidbody& {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(Vec3(x, 0, 0));  // apart, so that they never touch
        go.AddComponent<SphereCollider>();
        return go.AddComponent<Rigidbody>();
    };
    Rigidbody& falling = makeBall("Falling", 0.0f);
    Rigidbody& floating = makeBall("Floating", 3.0f);
    floating.SetUseGravity(false);
    // Starts furthest along x and moves in +x, so it never crosses the other two.
    Rigidbody& dragged = makeBall("Dragged", 6.0f);
    dragged.SetUseGravity(false);
    dragged.SetDrag(1.0f);
    dragged.SetVelocity(Vec3(10, 0, 0));

    Steps(1);
    // Drag divides the velocity by (1 + drag dt) each step.
    EXPECT_NEAR(dragged.velocity().x, 10.0f / (1.0f + kStep), 1e-3f);
    Steps(24);  // half a second in all
    EXPECT_NEAR(falling.velocity().y, -9.81f * 0.5f, 1e-3f);
    EXPECT_EQ(floating.velocity(), Vec3::zero);

    Physics::SetGravity(Vec3(0, -1.62f, 0));
    Vec3 before = falling.velocity();
    Steps(25);
    // The ball keeps the -4.905 m/s of the first half second, so only the change is compared:
    // -0.81 m/s over 25 steps.
    EXPECT_NEAR(falling.velocity().y - before.y, -1.62f * 0.5f, 1e-3f);
    EXPECT_EQ(floating.velocity(), Vec3::zero);
}

TEST_F(BodyTest, KinematicBodyMovesWhereTold) {
    GameObject& go = GameObject::Create("Platform");
    go.AddComponent<BoxCollider>();
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    rb.MovePosition(Vec3(1, 0, 0));
    rb.MoveRotation(Euler(0, 90, 0));
    EXPECT_EQ(go.transform().position(), Vec3::zero) << "moves happen in the physics step";
    Steps(1);
    EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-5f);
    EXPECT_LT(Angle(go.transform().rotation(), Euler(0, 90, 0)), 0.01f);
    // 1 m within one step of 0.02 s reads as 50 m/s.
    EXPECT_NEAR(rb.velocity().x, 1.0f / kStep, 1e-2f);  // the move's speed, for pushing what is in the way
    Steps(10);
    EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-5f) << "no gravity, no drift";
    RaycastHit hit;
    // Aims at the new place, to show that the collision shape moved along with the transform.
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(1, 5, 0), Vec3::down), hit));
    EXPECT_EQ(hit.rigidbody(), &rb);
}

TEST_F(BodyTest, StaticColliderFollowsItsTransformAndItsParents) {
    // Names the first object under (x, z), seen from 5 m up; a miss gives an empty name. It runs
    // no step itself, so it shows what queries see at that moment.
    auto hitsAt = [&](float x, float z) {
        RaycastHit hit;
        return Physics::Raycast(Ray(Vec3(x, 5, z), Vec3::down), hit) ? hit.gameObject()->name() : std::string();
    };
    GameObject& cart = GameObject::Create("Cart");
    cart.transform().SetPosition(Vec3(0, 0, 20));
    BoxCollider& crate = Box("Crate", Vec3(0, 0, 20), Vec3::one, &cart.transform());
    EXPECT_EQ(hitsAt(0, 20), "Crate");

    // Moved by code: seen after the next step, or at once after SyncTransforms.
    crate.transform().SetPosition(Vec3(10, 0, 20));
    // Still found at the old place: a query does not pick up a changed transform by itself.
    EXPECT_EQ(hitsAt(0, 20), "Crate");
    Steps(1);
    EXPECT_EQ(hitsAt(0, 20), "");
    EXPECT_EQ(hitsAt(10, 20), "Crate");
    cart.transform().SetPosition(Vec3(0, 0, 30));  // the parent moves, the child goes along
    Physics::SyncTransforms();
    // The crate sits 10 m beside the cart, so moving the cart to z = 30 puts it at (10, 0, 30).
    EXPECT_EQ(hitsAt(10, 30), "Crate");

    // Re-parented onto a shelf, keeping its local pose.
    GameObject& shelf = GameObject::Create("Shelf");
    shelf.transform().SetPosition(Vec3(-10, 0, 0));
    // Passing false keeps the local pose rather than the world pose; the local position is then
    // zeroed, which puts the crate exactly at the shelf.
    crate.transform().SetParent(&shelf.transform(), false);
    crate.transform().SetLocalPosition(Vec3::zero);
    Steps(1);
    EXPECT_EQ(hitsAt(10, 30), "");
    EXPECT_EQ(hitsAt(-10, 0), "Crate");
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    // Moves and re-parenting must carry the one collider along and not leave a second static entry
    // behind.
    EXPECT_EQ(physics.staticColliderCount(), 1);
}

TEST_F(BodyTest, ASleepingBodyFallsWhenItsFloorGoesAndLandsOnAFloorRemadeUnderIt) {
    BoxCollider& floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition(Vec3(0, 1.0f, 0));
    crate.AddComponent<BoxCollider>();
    Rigidbody& rb = Body(crate);
    Steps(150);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.01f);
    // The rest of the test depends on this: only a sleeping crate shows that removing the floor
    // wakes it. An awake one would fall anyway.
    ASSERT_TRUE(rb.IsSleeping());

    // A slab far below, flattened so much that its margin no longer fits: its shape is made anew.
    BoxCollider& ledge = Box("Ledge", Vec3(0, -6.0f, 0), Vec3(20, 1, 20));
    Steps(1);
    Destroy(floor.gameObject());
    ledge.transform().SetLocalScale(Vec3(1, 0.1f, 1));  // its top at -5.95
    Steps(1);
    RaycastHit hit;
    // Starts at y = -2, below the crate and the old floor, so the ledge is the first thing it can
    // meet.
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, -2, 0), Vec3::down), hit));
    EXPECT_EQ(hit.collider, &ledge);
    EXPECT_NEAR(hit.point.y, -5.95f, 1e-3f);
    Steps(150);
    // The slab's top at -5.95 plus half the crate's height of 1. The fall of 5.95 m takes about
    // 1.1 s of the 3 s allowed.
    EXPECT_NEAR(crate.transform().position().y, -5.45f, 0.02f) << "fell onto the slab";
    EXPECT_EQ(physics.staticColliderCount(), 1);
}

TEST_F(BodyTest, ColliderReparentedUnderABodyMovesWithIt) {
    GameObject& wagon = GameObject::Create("Wagon");
    wagon.AddComponent<BoxCollider>();
    Rigidbody& rb = wagon.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    BoxCollider& sack = Box("Sack", Vec3(2, 0, 0));
    ASSERT_EQ(sack.attachedRigidbody(), nullptr);

    // Passing true keeps the world pose, so the sack stays at x = 2 while it changes from a static
    // collider to a part of the wagon's body.
    sack.transform().SetParent(&wagon.transform(), true);
    Steps(1);
    EXPECT_EQ(sack.attachedRigidbody(), &rb);
    EXPECT_EQ(physics.staticColliderCount(), 0);

    rb.SetVelocity(Vec3(0, 0, 1));
    Steps(50);  // 1 m along z
    EXPECT_NEAR(wagon.transform().position().z, 1.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(2, 5, 1), Vec3::down), hit));
    EXPECT_EQ(hit.collider, &sack);
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The sack now covers z 0.5 to 1.5, so a ray at z = 0 hits only if a stale shape was left
    // there.
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(2, 5, 0), Vec3::down), 10.0f)) << "nothing left at the old place";

    // Moved on the wagon by code: the body's shape follows.
    sack.transform().SetLocalPosition(Vec3(-2, 0, 0));
    // The wagon is still rolling: this step takes it to z = 1.02, and the one after the sack is
    // put back to 1.04, hence the z values of the later rays.
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(Ray(Vec3(2, 5, 1.02f), Vec3::down), 10.0f));
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(-2, 5, 1.02f), Vec3::down), hit));
    EXPECT_EQ(hit.collider, &sack);
    sack.transform().SetLocalPosition(Vec3(2, 0, 0));
    Steps(1);

    // Taken off again: static where it is, left behind as the wagon rolls on.
    sack.transform().SetParent(nullptr, true);
    Steps(48);
    EXPECT_EQ(sack.attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(2, 5, 1.04f), Vec3::down), hit));
    EXPECT_EQ(hit.collider, &sack);
    // 50 + 1 + 1 + 48 steps at 1 m/s make 2 m, so neither moving the sack nor taking it off slowed
    // the wagon.
    EXPECT_NEAR(wagon.transform().position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(sack.transform().position().z, 1.04f, 1e-3f);
}

TEST_F(BodyTest, BodyKeepsTrackOfItsCollidersWhenOneGoes) {
    GameObject& cart = GameObject::Create("Cart");
    Rigidbody& rb = cart.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    for (int i = 0; i < 4; ++i) Box("Part" + std::to_string(i), Vec3(i * 2.0f, 0, 0), Vec3::one, &cart.transform());
    // Removes from the middle of the list on purpose; together with the toggling of Part2 this
    // changes the order, and each remaining collider must still be matched to its own object.
    Destroy(world.Find("Part1"));
    GameObject* part2 = world.Find("Part2");
    part2->SetActive(false);
    part2->SetActive(true);  // back, now last in the body's list

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        bool found = Physics::Raycast(Ray(Vec3(i * 2.0f, 5, 0), Vec3::down), hit);
        ASSERT_EQ(found, i != 1);
        if (found) {
            EXPECT_EQ(hit.gameObject()->name(), "Part" + std::to_string(i));
            EXPECT_EQ(hit.rigidbody(), &rb);
        }
    }
    // Without its body, the parts stay where they are as static colliders.
    rb.SetEnabled(false);
    // Parts 0, 2 and 3 are left. The count is read without a step, so the change must happen as
    // the body is disabled.
    EXPECT_EQ(physics.staticColliderCount(), 3);
    EXPECT_TRUE(Physics::Raycast(Ray(Vec3(6, 5, 0), Vec3::down), 10.0f));
}

// Feeds NaN to six inputs; each is refused with one warning and the last good value stays in
// force.
TEST_F(BodyTest, NumbersThatAreNotNumbersAreRefusedWithALogLine) {
    LogCapture log(true);
    const float nan = std::nanf("");
    SphereCollider& melon = Sphere("Melon", Vec3(0, 0, 0));
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(Vec3(5, 0, 0));
    ball.AddComponent<SphereCollider>();
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(1, 0, 0));

    melon.transform().SetPosition(Vec3(nan, 0, 0));
    melon.SetRadius(nan);
    rb.SetVelocity(Vec3(nan, 0, 0));
    rb.AddForce(Vec3(0, nan, 0));
    rb.MovePosition(Vec3(0, 0, nan));
    rb.SetMass(nan);
    Steps(5);

    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[PhysicsWorld] The object \"Melon\""));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Collider] The radius of the collider on \"Melon\""));
    // One each for position, radius, velocity, force, move and mass. The melon's bad position
    // stays through five steps, so it must be reported once, not every step.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_EQ(melon.radius(), 0.5f);
    EXPECT_EQ(rb.mass(), 1.0f);
    // The melon stays where it was, the ball keeps rolling on.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 5, 0), Vec3::down), hit));
    EXPECT_EQ(hit.collider, &melon);
    // Five steps at 1 m/s add 0.1 to the start at x = 5.
    EXPECT_NEAR(ball.transform().position().x, 5.1f, 1e-4f);
    EXPECT_EQ(rb.velocity(), Vec3(1, 0, 0));
}

}  // namespace
}  // namespace verdant::test
