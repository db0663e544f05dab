// Rays, sphere casts and overlaps against real Bullet shapes.
#include "PhysicsFixture.h"

#include <array>

namespace verdant::test {
namespace {

constexpr int kPlantsLayer = 8;

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RayPicksTheFirstColliderItsMaskSees) {
    // Unit boxes along +z: their near faces are 1.5, 3.5 and 5.5 from the origin.
    Box("Zone", Vec3(0, 0, 2)).gameObject().SetLayer(kIgnoreRaycastLayer);
    Box("Plant", Vec3(0, 0, 4)).gameObject().SetLayer(kPlantsLayer);
    Box("Wall", Vec3(0, 0, 6));

    struct Case {
        const char* label;
        LayerMask mask;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"default mask skips Ignore Raycast", kDefaultRaycastLayers, kInfinity, "Plant", 3.5f},
        {"all layers include Ignore Raycast", kAllLayers, kInfinity, "Zone", 1.5f},
        {"one layer", LayerMask::Of(kDefaultLayer), kInfinity, "Wall", 5.5f},
        {"plants only", LayerMask::Of(kPlantsLayer), kInfinity, "Plant", 3.5f},
        {"a layer nobody is on", LayerMask::Of(3), kInfinity, nullptr, 0.0f},
        {"too short", kDefaultRaycastLayers, 3.4f, nullptr, 0.0f},
        {"just long enough", kDefaultRaycastLayers, 3.6f, "Plant", 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        bool found = Physics::Raycast(Ray(Vec3::zero, Vec3::forward), hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        EXPECT_EQ(found, Physics::Raycast(Vec3::zero, Vec3(0, 0, 7), c.maxDistance, c.mask));  // unnormalised direction
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }

    // A layer change takes effect at once.
    Physics::SyncTransforms();
    GameObject* plant = world.Find("Plant");
    plant->SetLayer(kIgnoreRaycastLayer);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3::zero, Vec3::forward), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST_F(QueryTest, RayIgnoresTriggersUnlessAskedAndNeverHitsWhatItStartsIn) {
    // A big approach zone in front of the ground box, like the shop's.
    Sphere("ApproachZone", Vec3(0, 0, 5), 3.0f).SetTrigger(true);
    Box("Ground", Vec3(0, 0, 10));
    Box("Post", Vec3(0, 0, 0));  // the ray starts inside it

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3::zero, Vec3::forward), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ground") << "the zone must not swallow the tap, the post holds the start";
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast(Ray(Vec3::zero, Vec3::forward), hit, kInfinity, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "ApproachZone");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);

    // From inside the zone, even when triggers count, the zone is not hit.
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 0, 5), Vec3::forward), hit, kInfinity, kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    std::vector<RaycastHit> all = Physics::RaycastAll(Ray(Vec3(0, 0, -5), Vec3::forward), kInfinity,
                                                      kDefaultRaycastLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name(), "Post");
    EXPECT_EQ(all[1].gameObject()->name(), "ApproachZone");
    EXPECT_EQ(all[2].gameObject()->name(), "Ground");
    EXPECT_NEAR(all[1].distance, 7.0f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll(Ray(Vec3(0, 0, -5), Vec3::forward)).size(), 2u);
}

TEST_F(QueryTest, OverlapIsNearestFirstAndCappedByTheBuffer) {
    // Five fruit around the player at 1..5 m, made out of order; their near sides are d - 0.25 away.
    const std::array<int, 5> made = {3, 1, 5, 2, 4};
    for (int d : made) {
        float angle = static_cast<float>(d) * 1.3f;
        Sphere("Fruit" + std::to_string(d), Vec3(std::cos(angle) * d, 0.0f, std::sin(angle) * d), 0.25f);
    }
    Sphere("FarFruit", Vec3(0, 0, 7), 0.25f);
    // Overlaps see every layer and triggers by default.
    Sphere("Zone", Vec3(0, 0, -1.5f), 0.25f).SetTrigger(true);
    GameObject* zone = world.Find("Zone");
    zone->SetLayer(kIgnoreRaycastLayer);

    std::array<Collider*, 3> buffer{};
    int n = Physics::OverlapSphereNonAlloc(Vec3::zero, 6.0f, buffer, LayerMask::Of(kDefaultLayer));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(buffer[0]->gameObject().name(), "Fruit1");
    EXPECT_EQ(buffer[1]->gameObject().name(), "Fruit2");
    EXPECT_EQ(buffer[2]->gameObject().name(), "Fruit3");

    std::vector<Collider*> all = Physics::OverlapSphere(Vec3::zero, 6.0f);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0]->gameObject().name(), "Fruit1");
    EXPECT_EQ(all[1]->gameObject().name(), "Zone");  // 1.25 m: between Fruit1 and Fruit2
    EXPECT_EQ(all[5]->gameObject().name(), "Fruit5");
    EXPECT_EQ(Physics::OverlapSphere(Vec3::zero, 6.0f, kAllLayers, QueryTriggerInteraction::Ignore).size(), 5u);

    // The sphere's edge: Fruit1's near side is 0.75 away.
    EXPECT_TRUE(Physics::CheckSphere(Vec3::zero, 0.76f, LayerMask::Of(kDefaultLayer)));
    EXPECT_FALSE(Physics::CheckSphere(Vec3::zero, 0.74f, LayerMask::Of(kDefaultLayer)));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vec3::zero, 0.74f, buffer, LayerMask::Of(kDefaultLayer)), 0);
}

TEST_F(QueryTest, OverlapTiesKeepTheOrderCollidersJoined) {
    // Four boxes all containing the centre (distance 0), then their order is the order they were made.
    for (const char* name : {"C", "A", "D", "B"}) Box(name, Vec3::zero, Vec3(2, 2, 2));
    std::array<Collider*, 4> buffer{};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(Vec3::zero, 0.1f, buffer), 4);
    EXPECT_EQ(buffer[0]->gameObject().name(), "C");
    EXPECT_EQ(buffer[1]->gameObject().name(), "A");
    EXPECT_EQ(buffer[2]->gameObject().name(), "D");
    EXPECT_EQ(buffer[3]->gameObject().name(), "B");
}

TEST_F(QueryTest, SphereCastFindsTheWallBetweenPlayerAndCamera) {
    // The camera's wall check: from the player's head toward the camera 10 m behind, through a wall
    // whose near face is 4.5 m away; the player's own capsule holds the start of the cast.
    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition(Vec3(0, 1, 0));
    player.AddComponent<CapsuleCollider>();
    Box("Wall", Vec3(0, 1, -5), Vec3(4, 4, 1));
    Box("Hedge", Vec3(0, 1, -1), Vec3(4, 4, 1)).SetTrigger(true);  // a trigger in the way: ignored

    const float radius = 0.3f;
    Vec3 head(0, 1.5f, 0), toCamera = Vec3::back;
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Ray(head, toCamera), radius, hit, 10.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f - radius, 0.01f);
    EXPECT_NEAR(hit.point.z, -4.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 0.01f);

    // Short of the wall: nothing in reach.
    EXPECT_FALSE(Physics::SphereCast(Ray(head, toCamera), radius, hit, 4.0f));
    // A sphere starting in the wall does not report it; one in front of it does, at once.
    EXPECT_FALSE(Physics::SphereCast(Ray(Vec3(0, 1.5f, -5), toCamera), radius, hit, 10.0f));
    ASSERT_TRUE(Physics::SphereCast(Ray(Vec3(0, 1.5f, -4.1f), toCamera), radius, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 0.1f, 0.01f);
    // A post the sphere already dips into where it starts is passed through: the wall is found behind it.
    Box("Post", Vec3(1.5f, 1.5f, -1.2f));  // near face at z = -0.7
    ASSERT_TRUE(Physics::SphereCast(Ray(Vec3(1.5f, 1.5f, -0.5f), toCamera), radius, hit, 10.0f));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.0f - radius, 0.01f);
    // With triggers asked for, the hedge is the first thing.
    ASSERT_TRUE(Physics::SphereCast(head, radius, toCamera, hit, 10.0f, kDefaultRaycastLayers,
                                    QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Hedge");
    EXPECT_NEAR(hit.distance, 0.5f - radius, 0.01f);
}

TEST_F(QueryTest, ShapesAreScaledByTheirObjectsWorldScale) {
    GameObject& parent = GameObject::Create("Bed");
    parent.transform().SetLocalScale(Vec3(2, 2, 2));
    SphereCollider& sphere = Sphere("Melon", Vec3::zero, 0.5f, &parent.transform());
    sphere.transform().SetLocalScale(Vec3(1, 3, 1));  // a sphere takes the largest axis: radius 0.5 * 6
    CapsuleCollider& capsule = GameObject::Create("Post").AddComponent<CapsuleCollider>();
    capsule.transform().SetPosition(Vec3(10, 0, 0));
    capsule.transform().SetLocalScale(Vec3(1, 2, 1));  // height 4, radius 0.5
    Physics::SyncTransforms();  // moved after they joined: sync now rather than at the next step

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 10, 0), Vec3::down), hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-2f);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(10, 10, 0), Vec3::down), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-2f);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(8, 0, 0), Vec3::right), hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-2f);
    EXPECT_NEAR(capsule.bounds().extents.y, 2.0f, 1e-4f);

    // Scaling at run time reshapes the collider at the next step.
    parent.transform().SetLocalScale(Vec3::one);
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 10, 0), Vec3::down), hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-2f);
    EXPECT_NEAR(sphere.bounds().extents.x, 1.5f, 1e-4f);
    EXPECT_EQ(sphere.ClosestPoint(Vec3(0, 0.2f, 0)), Vec3(0, 0.2f, 0));
    EXPECT_NEAR(sphere.ClosestPoint(Vec3(5, 0, 0)).x, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace verdant::test
