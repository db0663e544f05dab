// Colliders whose objects change scale every frame, as growing fruit do: the shape follows the
// scale exactly (growing and shrinking), what rests on a growing collider is lifted, and touching
// stays one contact rather than leaving and entering again on every frame of growth.
#include "PhysicsFixture.h"

#include "platform/physics/Rigidbody.h"

#include <vector>

namespace verdant::test {
namespace {

using GrowthTest = PhysicsTest;

TEST_F(GrowthTest, ShapesFollowTheirScaleFrameByFrame) {
    SphereCollider& fruit = Sphere("Fruit", Vec3(0, 0, 0), 0.5f);
    BoxCollider& crate = Box("Crate", Vec3(10, 0, 0), Vec3(1, 1, 1));
    Steps(1);
    // Growing, then shrinking far below the first size (a box's margin no longer fits there).
    const float scales[] = {0.1f, 0.2f, 0.35f, 0.6f, 1.0f, 1.7f, 2.5f, 1.2f, 0.4f, 0.05f, 0.02f, 0.8f};
    float z = 0.0f;
    for (float k : scales) {
        SCOPED_TRACE(k);
        fruit.transform().SetLocalScale(Vec3(k, k, k));
        crate.transform().SetLocalScale(Vec3(k, 2.0f * k, k));
        // A crate made at this size, to check the rescaled one against what a new shape gives.
        z += 10.0f;
        Box("Reference", Vec3(10, 0, z), Vec3(k, 2.0f * k, k));
        Steps(1);
        RaycastHit hit, fresh;
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 10, 0), Vec3::down), hit));
        EXPECT_NEAR(hit.distance, 10.0f - 0.5f * k, 2e-3f);
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3(10, 10, 0), Vec3::down), hit));
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3(10, 10, z), Vec3::down), fresh));
        EXPECT_EQ(hit.collider, &crate);
        EXPECT_NEAR(hit.distance, 10.0f - k, 1e-2f);
        EXPECT_NEAR(hit.distance, fresh.distance, 1e-3f);
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3(7, 0, 0), Vec3::right), hit));
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3(7, 0, z), Vec3::right), fresh));
        EXPECT_NEAR(hit.distance, 3.0f - 0.5f * k, 1e-2f);
        EXPECT_NEAR(hit.distance, fresh.distance, 1e-3f);
        // Overlap queries see the new size through the broadphase box too.
        Collider* found[4];
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vec3(0, 0.5f * k + 0.01f, 0), 0.02f, found), 1);
        EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vec3(0, 0.5f * k + 0.05f, 0), 0.02f, found), 0);
    }
}

TEST_F(GrowthTest, SlowGrowthIsNeverFarBehindAndExactOnceItStops) {
    // Centred on its object, and hanging below it as a fruit on its stalk does (the centre then moves
    // with the scale alone).
    for (float hang : {0.0f, -0.3f}) {
        SCOPED_TRACE(hang);
        World w;
        w.GetOrAddService<PhysicsWorld>();
        w.MakeCurrent();
        w.clock().fixedDeltaTime = kStep;
        auto steps = [&](int n) {
            for (int i = 0; i < n; ++i) w.RunFrame(kStep);
        };
        SphereCollider& fruit = Sphere("Fruit", Vec3(0, 0, 0), 0.5f);
        fruit.SetCenter(Vec3(0, hang, 0));
        steps(1);
        auto top = [&](float k) { return 10.0f - (hang + 0.5f) * k; };
        float k = 1.0f;
        for (int i = 0; i < 100; ++i) {
            k *= 1.01f;  // a little every frame
            fruit.transform().SetLocalScale(Vec3(k, k, k));
            steps(1);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 10, 0), Vec3::down), hit));
            EXPECT_NEAR(hit.distance, top(k), 0.06f * k + 1e-3f) << "frame " << i;
        }
        steps(2);  // it stopped growing: the shape catches up
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 10, 0), Vec3::down), hit));
        EXPECT_NEAR(hit.distance, top(k), 1e-3f);
        EXPECT_NEAR(fruit.bounds().extents.x, 0.5f * k, 1e-4f);
        EXPECT_NEAR(fruit.bounds().center.y, hang * k, 1e-4f);
        // Removed while still trailing: nothing is left behind to settle.
        fruit.transform().SetLocalScale(Vec3(k * 1.01f, k * 1.01f, k * 1.01f));
        steps(1);
        Destroy(fruit.gameObject());
        steps(3);
        EXPECT_FALSE(Physics::Raycast(Ray(Vec3(0, 10, 0), Vec3::down), hit));
    }
    world.MakeCurrent();
}

TEST_F(GrowthTest, WhatRestsOnAGrowingColliderIsLifted) {
    BoxCollider& bed = Box("Bed", Vec3(0, 0, 0), Vec3(4, 1, 4));  // top at y = 0.5
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition(Vec3(0, 1.0f, 0));
    crate.AddComponent<BoxCollider>().SetSize(Vec3(1, 1, 1));
    crate.AddComponent<Rigidbody>().SetMass(1.0f);
    Steps(150);  // settles and falls asleep on the bed
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
    for (int i = 1; i <= 50; ++i) {
        bed.transform().SetLocalScale(Vec3(1.0f, 1.0f + 0.02f * static_cast<float>(i), 1.0f));  // top to y = 1.0
        Steps(1);
    }
    Steps(100);
    EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.06f);
}

TEST_F(GrowthTest, GrowingIntoSomethingIsOneContact) {
    SphereCollider& zone = Sphere("Fruit", Vec3(0, 0, 0), 0.5f);
    zone.SetTrigger(true);
    GameObject& bee = GameObject::Create("Bee");
    bee.transform().SetPosition(Vec3(1.0f, 0, 0));
    bee.AddComponent<SphereCollider>().SetRadius(0.1f);
    Rigidbody& rb = bee.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    Log(zone.gameObject());
    for (int i = 0; i <= 40; ++i) {
        float k = 1.0f + 0.05f * static_cast<float>(i);  // reaches the bee at k = 1.8, grows on past it
        zone.transform().SetLocalScale(Vec3(k, k, k));
        Steps(1);
    }
    EXPECT_EQ(Count("Fruit.enter Bee"), 1);
    EXPECT_EQ(Count("Fruit.exit Bee"), 0);
    zone.transform().SetLocalScale(Vec3::one);  // shrinks away from it again
    Steps(2);
    EXPECT_EQ(Count("Fruit.exit Bee"), 1);
}

}  // namespace
}  // namespace verdant::test

namespace verdant::test {
namespace {

// Many static colliders on one spot (seeds planted on the same place again and again): they still
// hold up what falls on them, and a static trigger added later among them still sees a body inside.
TEST_F(GrowthTest, StackedStaticsStillMeetBodies) {
    for (int i = 0; i < 300; ++i) Box("Seed", Vec3(0, 0, 0), Vec3(1, 1, 1));
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition(Vec3(0, 3.0f, 0));
    crate.AddComponent<BoxCollider>().SetSize(Vec3(0.5f, 0.5f, 0.5f));
    crate.AddComponent<Rigidbody>().SetMass(1.0f);
    Steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.75f, 0.05f);
    BoxCollider& zone = Box("Zone", Vec3(0, 0.5f, 0), Vec3(2, 2, 2));
    zone.SetTrigger(true);
    Log(zone.gameObject());
    Steps(3);
    EXPECT_EQ(Count("Zone.enter Crate"), 1);
}

// A static zone moved or grown over a body that has fallen asleep still meets it: static colliders
// keep their place among the resting objects when they change, and look for what they touch there.
TEST_F(GrowthTest, StaticZoneMovedOrGrownOverASleepingBodyEntersOnce) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition(Vec3(0, 0.25f, 0));
    crate.AddComponent<BoxCollider>().SetSize(Vec3(0.5f, 0.5f, 0.5f));
    crate.AddComponent<Rigidbody>().SetMass(1.0f);
    BoxCollider& moved = Box("Moved", Vec3(10, 0.5f, 0), Vec3(1, 1, 1));
    moved.SetTrigger(true);
    SphereCollider& grown = Sphere("Grown", Vec3(0, 0.25f, 3.0f), 0.5f);
    grown.SetTrigger(true);
    Log(moved.gameObject());
    Log(grown.gameObject());
    Steps(200);  // the crate settles and sleeps
    ASSERT_EQ(Count("Moved.enter Crate") + Count("Grown.enter Crate"), 0);
    moved.transform().SetPosition(Vec3(0, 0.5f, 0));
    Steps(3);
    EXPECT_EQ(Count("Moved.enter Crate"), 1);
    for (int i = 1; i <= 30; ++i) {  // reaches the crate at a scale of about 5.5
        const float k = 1.0f + 0.2f * static_cast<float>(i);
        grown.transform().SetLocalScale(Vec3(k, k, k));
        Steps(1);
    }
    EXPECT_EQ(Count("Grown.enter Crate"), 1);
    EXPECT_EQ(Count("Grown.exit Crate"), 0);
    moved.transform().SetPosition(Vec3(10, 0.5f, 0));
    Steps(3);
    EXPECT_EQ(Count("Moved.exit Crate"), 1);
}

// Thousands of equal static boxes on one spot stay findable one by one: rays and overlaps see each of
// them, also after many have gone and the rest have moved.
TEST_F(GrowthTest, ThousandsOfStaticsOnOneSpotAreEachFound) {
    std::vector<BoxCollider*> seeds;
    for (int i = 0; i < 4000; ++i) seeds.push_back(&Box("Seed", Vec3(0, 0, 0), Vec3(1, 1, 1)));
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 0), 0.1f).size(), 4000u);
    for (int i = 0; i < 4000; i += 2) Destroy(seeds[i]->gameObject());
    Steps(1);
    for (int i = 1; i < 4000; i += 4) seeds[i]->transform().SetPosition(Vec3(5, 0, 0));
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 0), 0.1f).size(), 1000u);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(5, 0, 0), 0.1f).size(), 1000u);
    EXPECT_EQ(Physics::OverlapSphere(Vec3(2.5f, 0, 0), 0.1f).size(), 0u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(5, 10, 0), Vec3::down), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

}  // namespace
}  // namespace verdant::test
