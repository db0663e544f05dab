// Trigger and collision calls: once per pair, both sides, and exits when a side goes away.
#include "PhysicsFixture.h"

#include <algorithm>
#include <functional>

namespace verdant::test {
namespace {

class ContactTest : public PhysicsTest {
protected:
    /// The shop's approach zone: a 2 m trigger box spanning z 4..6.
    BoxCollider& MakeZone(Vec3 at = Vec3(0, 1, 5), Vec3 size = Vec3(2, 2, 2)) {
        BoxCollider& zone = Box("Zone", at, size);
        zone.SetTrigger(true);
        zone.gameObject().SetTag("Shop");
        Log(zone.gameObject());
        return zone;
    }

    /// The player: a capsule (radius 0.5, height 2) on a body that never sleeps.
    Rigidbody& MakePlayer(Vec3 at, bool kinematic) {
        GameObject& go = GameObject::Create("Player");
        go.SetTag("Player");
        go.transform().SetPosition(at);
        go.AddComponent<CapsuleCollider>();
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.SetKinematic(kinematic);
        rb.SetUseGravity(false);
        rb.SetFreezeRotation(true);
        rb.SetSleepThreshold(0.0f);
        Log(go);
        return rb;
    }
};

TEST_F(ContactTest, WalkingThroughAZoneEntersAndExitsOnce) {
    struct Case {
        const char* label;
        bool kinematic;
        std::function<void(Rigidbody&, float z)> walk;  // moves the player to z for the next step
    };
    const Case cases[] = {
        {"kinematic, MovePosition", true, [](Rigidbody& rb, float z) { rb.MovePosition(Vec3(0, 1, z)); }},
        {"kinematic, moved by code", true, [](Rigidbody& rb, float z) { rb.transform().SetPosition(Vec3(0, 1, z)); }},
        {"dynamic, walking speed", false, [](Rigidbody& rb, float) { rb.SetVelocity(Vec3(0, 0, 5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World w;
        w.MakeCurrent();
        w.clock().fixedDeltaTime = kStep;
        journal.clear();
        MakeZone();
        // 0.1 m a step from z = -0.05 (no step lands exactly on the zone's edges) to 9.95.
        Rigidbody& player = MakePlayer(Vec3(0, 1, -0.05f), c.kinematic);
        for (int i = 1; i <= 100; ++i) {
            c.walk(player, 0.1f * static_cast<float>(i) - 0.05f);
            w.RunFrame(kStep);
        }
        ASSERT_EQ(journal, (Journal{"Zone.enter Player", "Player.enter Zone", "Zone.exit Player", "Player.exit Zone"}));
        // The capsule's front reaches the zone at z = 3.5, its back leaves it at z = 6.5.
        const auto& at = player.GetComponent<ContactLog>()->positionsAtCalls;
        EXPECT_GT(at[0].z, 3.5f);
        EXPECT_LT(at[0].z, 3.75f);
        EXPECT_GT(at[1].z, 6.5f);
        EXPECT_LT(at[1].z, 6.75f);
        EXPECT_NEAR(player.transform().position().z, 9.95f, 0.01f);
    }
    world.MakeCurrent();
}

TEST_F(ContactTest, ZoneIsLeftWhenEitherSideGoesAway) {
    struct Case {
        const char* label;
        std::function<void(GameObject& zone, GameObject& player)> leave;
        Journal expected;                                  // the calls made by leave itself
        std::function<void(GameObject&, GameObject&)> back;  // undoes leave, or null
    };
    const Case cases[] = {
        {"zone removed", [](GameObject& z, GameObject&) { Destroy(z); }, {"Player.exit Zone"}, nullptr},
        {"zone deactivated", [](GameObject& z, GameObject&) { z.SetActive(false); }, {"Player.exit Zone"},
         [](GameObject& z, GameObject&) { z.SetActive(true); }},
        {"zone's collider disabled, its object stays", [](GameObject& z, GameObject&) {
             z.GetComponent<BoxCollider>()->SetEnabled(false);
         }, {"Zone.exit Player", "Player.exit Zone"},
         [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"zone's collider removed", [](GameObject& z, GameObject&) { Destroy(z.GetComponent<BoxCollider>()); },
         {"Zone.exit Player", "Player.exit Zone"}, nullptr},
        {"zone made solid", [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetTrigger(false); },
         {"Zone.exit Player", "Player.exit Zone"},
         [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetTrigger(true); }},
        {"player removed", [](GameObject&, GameObject& p) { Destroy(p); }, {"Zone.exit Player"}, nullptr},
        {"player deactivated", [](GameObject&, GameObject& p) { p.SetActive(false); }, {"Zone.exit Player"},
         [](GameObject&, GameObject& p) { p.SetActive(true); }},
        {"player's body removed: its capsule turns static", [](GameObject&, GameObject& p) {
             Destroy(p.GetComponent<Rigidbody>());
         }, {"Zone.exit Player", "Player.exit Zone"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World w;
        w.MakeCurrent();
        w.clock().fixedDeltaTime = kStep;
        journal.clear();
        GameObject& zone = MakeZone(Vec3(0, 1, 0), Vec3(4, 4, 4)).gameObject();
        GameObject& player = MakePlayer(Vec3(0, 1, 0), true).gameObject();
        w.RunFrame(kStep);
        ASSERT_EQ(journal, (Journal{"Zone.enter Player", "Player.enter Zone"}));
        journal.clear();

        c.leave(zone, player);
        EXPECT_EQ(journal, c.expected) << "delivered at once";
        for (int i = 0; i < 3; ++i) w.RunFrame(kStep);  // memory of removed objects is released meanwhile
        EXPECT_EQ(journal, c.expected) << "nothing more: no stale contact, no call on a removed component";
        if (c.back) {
            journal.clear();
            c.back(zone, player);
            w.RunFrame(kStep);
            std::sort(journal.begin(), journal.end());  // the side that joined again comes second now
            EXPECT_EQ(journal, (Journal{"Player.enter Zone", "Zone.enter Player"}));
        }
    }
    world.MakeCurrent();
}

/// A fruit that is picked up (removed) by whoever enters it.
class Pickup : public Component {
public:
    void OnTriggerEnter(Collider&) override { Destroy(gameObject()); }
};

TEST_F(ContactTest, PickupRemovingItselfOnEnterStillEndsTheContactInOrder) {
    BoxCollider& fruit = Box("Fruit", Vec3(0, 1, 3));
    fruit.SetTrigger(true);
    fruit.gameObject().AddComponent<Pickup>();
    Rigidbody& player = MakePlayer(Vec3(0, 1, 0), true);
    for (int i = 1; i <= 40; ++i) {
        player.MovePosition(Vec3(0, 1, 0.1f * static_cast<float>(i)));
        Steps(1);
    }
    EXPECT_EQ(journal, (Journal{"Player.enter Fruit", "Player.exit Fruit"}));
    EXPECT_EQ(world.Find("Fruit"), nullptr);
    EXPECT_EQ(physics.colliderCount(), 1);
}

TEST_F(ContactTest, TriggerOnABodyReportsToItsObjectAndTheBodysObject) {
    // The player's reach: a child trigger of the player's body, 2 m around it.
    Rigidbody& player = MakePlayer(Vec3(0, 1, 0), false);
    SphereCollider& reach = Sphere("Reach", Vec3(0, 1, 0), 2.0f, &player.transform());
    reach.SetTrigger(true);
    Log(reach.gameObject());
    BoxCollider& crate = Box("Crate", Vec3(0, 0.5f, 5));
    Log(crate.gameObject());
    EXPECT_EQ(reach.attachedRigidbody(), &player);

    player.SetVelocity(Vec3(0, 0, 2.5f));  // 0.05 m a step
    Steps(40);  // to z = 2; the reach's edge meets the crate's near face (z = 4.5) at z = 2.5
    EXPECT_TRUE(journal.empty()) << "the reach never pairs with its own body";
    Steps(20);  // to z = 3
    EXPECT_EQ(Count("Crate.enter Reach"), 1);
    EXPECT_EQ(Count("Reach.enter Crate"), 1);
    EXPECT_EQ(Count("Player.enter Crate"), 1);
    EXPECT_NEAR(player.velocity().z, 2.5f, 1e-4f) << "a trigger does not push";
}

TEST_F(ContactTest, CollidersWithoutADynamicBodyNeverCollide) {
    // Static zone over a static bed; a kinematic cart through a static fence: nothing to report.
    Box("Zone", Vec3::zero, Vec3(4, 4, 4)).SetTrigger(true);
    Box("Bed", Vec3::zero);
    Box("Fence", Vec3(10, 0, 0));
    for (const char* name : {"Zone", "Bed", "Fence"}) Log(*world.Find(name));
    GameObject& cart = GameObject::Create("Cart");
    cart.transform().SetPosition(Vec3(8, 0, 0));
    cart.AddComponent<BoxCollider>();
    Rigidbody& rb = cart.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    Log(cart);
    for (int i = 1; i <= 40; ++i) {
        rb.MovePosition(Vec3(8.0f + 0.1f * static_cast<float>(i), 0, 0));
        Steps(1);
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_NEAR(cart.transform().position().x, 12.0f, 1e-4f) << "the fence does not stop a kinematic body";
}

TEST_F(ContactTest, DynamicBodyHittingAnotherReportsBothSidesOnce) {
    GameObject& ball = GameObject::Create("Ball");
    ball.AddComponent<SphereCollider>();
    Rigidbody& b = ball.AddComponent<Rigidbody>();
    b.SetUseGravity(false);
    b.SetVelocity(Vec3(3, 0, 0));
    Log(ball);
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition(Vec3(3, 0, 0));
    crate.AddComponent<BoxCollider>();
    Rigidbody& c = crate.AddComponent<Rigidbody>();
    c.SetUseGravity(false);
    ContactLog& crateLog = Log(crate);
    Steps(50);
    EXPECT_EQ(Count("Ball.hit Crate"), 1);
    EXPECT_EQ(Count("Crate.hit Ball"), 1);
    const Collision& hit = crateLog.lastCollision;
    EXPECT_EQ(hit.rigidbody, &b);
    EXPECT_NEAR(hit.relativeVelocity.x, 3.0f, 1e-3f);  // the ball came at it at 3 m/s
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.x, 1.0f, 0.05f);  // pointing from the ball into the crate's side
    EXPECT_GT(c.velocity().x, 0.5f) << "the crate was pushed";
}

}  // namespace
}  // namespace verdant::test
