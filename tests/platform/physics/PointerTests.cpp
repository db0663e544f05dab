// Taps on colliders: OnMouseDown for the tapped object only, never through to "Ignore Raycast".
#include "PhysicsFixture.h"

#include "platform/render/Camera.h"

#include <optional>

namespace verdant::test {
namespace {

class PointerTest : public PhysicsTest {
protected:
    PointerTest() {
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        camera = &go.AddComponent<Camera>();
        go.transform().SetPosition(Vec3(0, 5, -10));
        go.transform().LookAt(Vec3::zero);
        physics.SetPointerSource([this]() { return std::exchange(press, std::nullopt); });
    }

    /// Presses on the screen where a world point is seen, then runs a frame.
    void TapAt(Vec3 world) {
        Vec3 s = camera->WorldToScreenPoint(world);
        press = Vec2(s.x, s.y);
        Steps(1);
    }

    Camera* camera = nullptr;
    std::optional<Vec2> press;
};

TEST_F(PointerTest, TapGoesToTheHitObjectOnlyAndPassesThroughIgnoreRaycast) {
    GameObject& plot = GameObject::Create("Plot");
    Log(plot);
    BoxCollider& fruit = Box("Fruit", Vec3::zero, Vec3::one, &plot.transform());
    Log(fruit.gameObject());
    // Between the camera and the fruit: an "Ignore Raycast" zone and an ordinary trigger.
    BoxCollider& zone = Box("Zone", Vec3(0, 2.5f, -5), Vec3(3, 3, 1));
    zone.gameObject().SetLayer(kIgnoreRaycastLayer);
    Log(zone.gameObject());
    BoxCollider& ring = Box("Ring", Vec3(0, 1.5f, -3), Vec3(3, 3, 1));
    ring.SetTrigger(true);
    Log(ring.gameObject());
    // Elsewhere, an "Ignore Raycast" object with nothing behind it.
    BoxCollider& marker = Box("Marker", Vec3(6, 0, 0));
    marker.gameObject().SetLayer(kIgnoreRaycastLayer);
    Log(marker.gameObject());

    Steps(3);
    EXPECT_TRUE(journal.empty()) << "no press, no call";
    TapAt(Vec3::zero);
    EXPECT_EQ(journal, (Journal{"Fruit.down"}));
    journal.clear();
    TapAt(Vec3(6, 0, 0));
    EXPECT_TRUE(journal.empty());
    TapAt(Vec3(-6, 0, 0));  // nothing there at all
    EXPECT_TRUE(journal.empty());

    // A fruit moved by code is tapped where it now is, even before a physics step.
    fruit.transform().SetPosition(Vec3(2, 0, 0));
    world.clock().fixedDeltaTime = 1.0f;  // the next frame has no step
    TapAt(Vec3(2, 0, 0));
    EXPECT_EQ(journal, (Journal{"Fruit.down"}));

    // A disabled receiver is skipped; without a main camera nothing is tapped.
    journal.clear();
    fruit.gameObject().GetComponent<ContactLog>()->SetEnabled(false);
    TapAt(Vec3(2, 0, 0));
    EXPECT_TRUE(journal.empty());
    fruit.gameObject().GetComponent<ContactLog>()->SetEnabled(true);
    Vec3 s = camera->WorldToScreenPoint(Vec3(2, 0, 0));
    camera->gameObject().SetTag("Untagged");
    press = Vec2(s.x, s.y);
    Steps(1);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace verdant::test
