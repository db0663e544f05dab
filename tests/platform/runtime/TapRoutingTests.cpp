// A tap travels the whole engine: scripted input → UI event system → physics pointer press.
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

/// Counts the presses that land on its object's collider.
class Tappable : public Component {
public:
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

// Member order matters: rt is built from options and input from rt's world, all before the
// constructor body creates the camera and the box. That puts the objects in the world that rt
// steps.
class TapRoutingTest : public ::testing::Test {
protected:
    TapRoutingTest() {
        Screen::SetSize(1280, 720);
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        // Camera and box share x = 0 and y = 1, so the box sits straight ahead and projects to the
        // middle of the 1280 x 720 screen.
        cam.transform().SetPosition(Vec3(0, 1, -10));
        GameObject& box = GameObject::Create("Fruit");
        box.transform().SetPosition(Vec3(0, 1, 0));
        box.AddComponent<BoxCollider>();
        target = &box.AddComponent<Tappable>();
    }

    // Projects the box's position through the camera, so the tap stays on it if the layout
    // changes; the depth is dropped.
    Vec2 ScreenPointOfTarget() const {
        Vec3 s = camera->WorldToScreenPoint(target->transform().position());
        return Vec2(s.x, s.y);
    }

    RuntimeOptions options;  // memory-only store
    Runtime rt{options};
    ScriptedInput input{rt.world()};
    Camera* camera = nullptr;
    Tappable* target = nullptr;
};

TEST_F(TapRoutingTest, ATapOnACollidersObjectReachesItsComponents) {
    rt.Step();
    input.Click(ScreenPointOfTarget());
    rt.Step(2);
    EXPECT_EQ(target->presses, 1);
    input.Click(Vec2(5, 5));  // empty sky in a corner
    rt.Step(2);
    EXPECT_EQ(target->presses, 1);
}

TEST_F(TapRoutingTest, ATapOnAUIPanelDoesNotReachTheWorldBehindIt) {
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    GameObject& panel = GameObject::Create("Panel", &canvasObject.transform());
    RectTransform& r = panel.AddComponent<RectTransform>();
    r.anchorMin = Vec2(0, 0);
    r.anchorMax = Vec2(1, 1);  // covers the whole screen
    r.sizeDelta = Vec2(0, 0);
    panel.AddComponent<Image>();
    rt.Step();
    // The same point hits the box in the test above, so zero presses shows that the panel took the
    // tap.
    input.Click(ScreenPointOfTarget());
    rt.Step(2);
    EXPECT_EQ(target->presses, 0);
}

}  // namespace
}  // namespace verdant
