#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.MakeCurrent();
        Screen::SetSize(800, 600);
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        cam = &go.AddComponent<Camera>();
        go.transform().SetPositionAndRotation(Vec3(0, 2, -10), Quat::identity);
    }
    ~CameraTest() override { Screen::SetSize(1280, 720); }
    World world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, MainCameraIsFoundByTag) {
    GameObject::Create("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    // A point straight ahead lands in the middle of the screen at its depth.
    Vec3 s = cam->WorldToScreenPoint(Vec3(0, 2, 0));
    EXPECT_NEAR(s.x, 400.0f, 1e-3f);
    EXPECT_NEAR(s.y, 300.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // Up and right in the world are up and right on the screen (origin lower-left).
    Vec3 ur = cam->WorldToScreenPoint(Vec3(1, 3, 0));
    EXPECT_GT(ur.x, 400.0f);
    EXPECT_GT(ur.y, 300.0f);
    // At 60 degrees of vertical view, the top edge at depth d is d * tan(30) above the axis.
    Vec3 top = cam->WorldToScreenPoint(Vec3(0, 2 + 10 * std::tan(30 * kDeg2Rad), 0));
    EXPECT_NEAR(top.y, 600.0f, 1e-2f);
    Vec3 back = cam->ScreenToWorldPoint(Vec3(123, 456, 7));
    Vec3 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 123.0f, 1e-2f);
    EXPECT_NEAR(again.y, 456.0f, 1e-2f);
    EXPECT_NEAR(again.z, 7.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenRayStartsAtTheCameraAndPassesThroughThePoint) {
    cam->transform().SetRotation(Euler(30, 45, 0));
    Vec3 target(3, 0, 1);
    Vec3 s = cam->WorldToScreenPoint(target);
    Ray r = cam->ScreenPointToRay(Vec2(s.x, s.y));
    Vec3 p = r.GetPoint(Distance(cam->transform().position(), target));
    EXPECT_NEAR(Distance(p, target), 0.0f, 1e-3f);
    EXPECT_NEAR(Distance(r.origin, cam->transform().position()), 0.0f, 1e-5f);
    EXPECT_EQ(cam->orthographicSize, 5.0f);
}

}  // namespace
}  // namespace verdant
