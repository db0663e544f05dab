// The player camera on the builder's player with real physics: pitch limits, the wall step, the
// first-person view, and zooming by wheel and by pinch through the real input path.
#include "PlayerFixture.h"

#include <cmath>
#include <vector>

namespace verdant::test {
namespace {

const float kOffsetLength = std::sqrt(125.0f);

class CameraTest : public PlayerTest {
protected:
    std::vector<MeshRenderer*> ModelRenderers() const {
        return player->transform().Find("Model")->gameObject().GetComponentsInChildren<MeshRenderer>(true);
    }
    bool ModelShown() const {
        std::vector<MeshRenderer*> parts = ModelRenderers();
        EXPECT_FALSE(parts.empty());
        bool all = true, none = true;
        for (MeshRenderer* r : parts) {
            all = all && r->enabled();
            none = none && !r->enabled();
        }
        EXPECT_TRUE(all || none) << "the model is shown or hidden as a whole";
        return all;
    }
    /// Zooms with whole wheel steps, one frame each.
    void Wheel(float steps, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            input->Scroll(Vec2(0, steps));
            Step();
        }
    }
};

TEST_F(CameraTest, PitchStaysWithinItsLimitsAndOnlyTheRightButtonTurnsOnDesktop) {
    BuildScene();
    Step(5);
    input->MoveMouse(Vec2(640, 360));
    Step();
    const float yaw = orbit->rotationX;

    input->PressMouse(0);  // the left button does not turn the camera
    input->MoveMouse(Vec2(900, 100));
    Step();
    EXPECT_FLOAT_EQ(orbit->rotationX, yaw);
    input->ReleaseMouse(0);
    Step();

    input->PressMouse(1);
    Step();
    struct Case {
        float dy;  // pixels the mouse moves in one frame
        float pitch;
    };
    for (Case c : {Case{-3000, 60.0f}, Case{-3000, 60.0f}, Case{6000, 0.0f}, Case{4000, 0.0f}}) {
        input->MoveMouse(input->mousePosition() + Vec2(0, c.dy));
        Step();
        EXPECT_FLOAT_EQ(orbit->rotationY, c.pitch) << c.dy;
    }
    input->MoveMouse(input->mousePosition() + Vec2(60, 0));
    Step();
    // Mouse X = 60 px x 0.1 = 6 units; 6 x 100 x the 1/60 s the rate is tuned at.
    EXPECT_NEAR(orbit->rotationX - yaw, 10.0f, 1e-3f);

    // A finger drag as well, however far.
    input->ReleaseMouse(1);
    input->TouchBegin(3, Vec2(800, 300));
    Step();
    for (float dy : {-20000.0f, 40000.0f}) {
        input->TouchMove(3, Vec2(800, 300 + dy));
        Step();
        EXPECT_GE(orbit->rotationY, 0.0f);
        EXPECT_LE(orbit->rotationY, 60.0f);
    }
    EXPECT_FLOAT_EQ(orbit->rotationY, 0.0f);
}

TEST_F(CameraTest, TheSameMouseOrFingerMovementTurnsAsFarAtAnyFrameRate) {
    // Turning is per pixel moved: a slow frame (15 a second) carries more pixels, not more turn per pixel.
    struct Rate {
        double frameSeconds;
        int frames;  // frames the movement is spread over
    };
    std::vector<float> mouseTurns, fingerTurns;
    BuildScene();
    Step(3);
    for (Rate r : {Rate{1.0 / 60.0, 8}, Rate{1.0 / 15.0, 2}}) {
        SCOPED_TRACE(r.frameSeconds);
        input->MoveMouse(Vec2(640, 360));
        runtime->RunFrame(r.frameSeconds);
        input->PressMouse(1);
        runtime->RunFrame(r.frameSeconds);
        const float yaw = orbit->rotationX, pitch = orbit->rotationY;
        for (int i = 1; i <= r.frames; ++i) {
            input->MoveMouse(Vec2(640.0f + 80.0f * i / r.frames, 360.0f - 40.0f * i / r.frames));  // 80 px across, 40 down
            runtime->RunFrame(r.frameSeconds);
        }
        input->ReleaseMouse(1);
        runtime->RunFrame(r.frameSeconds);
        mouseTurns.push_back(orbit->rotationX - yaw);
        EXPECT_NEAR(orbit->rotationY - pitch, 40.0f * 0.1f * 100.0f / 60.0f, 1e-3f);

        const float before = orbit->rotationX;
        input->TouchBegin(5, Vec2(900, 400));
        runtime->RunFrame(r.frameSeconds);
        for (int i = 1; i <= r.frames; ++i) {
            input->TouchMove(5, Vec2(900.0f + 120.0f * i / r.frames, 400));
            runtime->RunFrame(r.frameSeconds);
        }
        input->TouchEnd(5, Vec2(1020, 400));
        runtime->RunFrame(r.frameSeconds);
        fingerTurns.push_back(orbit->rotationX - before);
    }
    EXPECT_NEAR(mouseTurns[0], 80.0f * 0.1f * 100.0f / 60.0f, 1e-3f);  // 0.17 degrees a pixel
    EXPECT_NEAR(mouseTurns[1], mouseTurns[0], 1e-3f);
    EXPECT_NEAR(fingerTurns[0], 120.0f * 0.1f * CameraController::kTouchTurnScale, 1e-3f);  // 0.2 degrees a pixel
    EXPECT_NEAR(fingerTurns[1], fingerTurns[0], 1e-3f);
}

TEST_F(CameraTest, OnAPhoneTheMouseDoesNotTurnTheCamera) {
    BuildScene(Vec3(0, 0, 0), /*pc=*/false);
    Step(5);
    input->MoveMouse(Vec2(640, 360));
    input->PressMouse(1);
    Step();
    input->MoveMouse(Vec2(900, 100));
    Step();
    EXPECT_FLOAT_EQ(orbit->rotationX, 0.0f);
    EXPECT_FLOAT_EQ(orbit->rotationY, 20.0f);  // the builder's start pitch
}

TEST_F(CameraTest, TheWallStepPullsTheCameraInFrontOfAWallAndNeverBehindIt) {
    struct Case {
        const char* what;
        float wallZ;     // where the wall's face is (0: no wall); the wall is 1 m thick behind its face
        float pitch;
        bool fromFeet;   // distance measured from the player's own position instead of the look point
        float distance;  // from the look point (or the feet); < 0: the probe rests on the wall's face
    };
    const Case cases[] = {
        {"open ground", 0.0f, 10.0f, false, kOffsetLength},
        {"wall 3 m behind the look point", -3.0f, 0.0f, false, -1.0f},
        {"wall 1 m behind", -1.0f, 10.0f, false, -1.0f},
        {"wall 0.5 m behind: in front of it, not in it", -0.5f, 10.0f, false, -1.0f},
        {"looking down steeply past the wall", -0.5f, 50.0f, true, kOffsetLength},
    };
    for (const Case& c : cases) {
        runtime = nullptr;
        runtime = std::make_unique<Runtime>(RuntimeOptions{folder.Path()});
        input = std::make_unique<ScriptedInput>(runtime->world());
        BuildScene();
        if (c.wallZ != 0.0f) Box("Wall", Vec3(0, 5, c.wallZ - 0.5f), Vec3(10, 20, 1));
        orbit->rotationY = c.pitch;
        Step(3);
        Vec3 from = c.fromFeet ? Feet() : LookPoint();
        if (c.distance >= 0.0f) {
            EXPECT_NEAR(Distance(CameraPosition(), from), c.distance, 0.01f) << c.what;
        } else {
            // The probe's 0.2 m off the face: never in the wall, however close it stands.
            EXPECT_NEAR(CameraPosition().z, c.wallZ + 0.2f, 0.01f) << c.what;
        }
        EXPECT_LT(CameraPosition().z, 0.0f) << c.what << ": behind the player";
        Vec3 toLook = Vec3(LookPoint() - CameraPosition()).Normalized();
        EXPECT_GT(Dot(camera->transform().forward(), toLook), 0.9999f) << c.what << ": looks at the player";
    }
}

TEST_F(CameraTest, ACameraPushedIntoThePlayersHeadHidesTheModelUntilItHasRoomAgain) {
    BuildScene();
    orbit->rotationY = 10.0f;
    Step(3);
    ASSERT_TRUE(ModelShown());
    GameObject& wall = Box("Wall", Vec3(0, 5, -1.0f), Vec3(10, 20, 1));  // face 0.5 m behind the player
    Step(3);
    EXPECT_LT(Distance(CameraPosition(), LookPoint()), 0.9f);
    EXPECT_FALSE(ModelShown()) << "the camera is in the head: the model is not drawn";
    Destroy(&wall);
    Step(3);
    EXPECT_NEAR(Distance(CameraPosition(), LookPoint()), kOffsetLength, 0.01f);
    EXPECT_TRUE(ModelShown()) << "room again: the model is back";
    // First person and back keeps the model's own rule.
    orbit->SwitchToFirstPerson();
    Step();
    EXPECT_FALSE(ModelShown());
    orbit->SwitchToFirstPerson();
    Step(2);
    EXPECT_TRUE(ModelShown());
}

TEST_F(CameraTest, ATriggerOnTheCameraOnlyLayerKeepsTheCameraOutAtAnyPitchAndNothingElseSeesIt) {
    constexpr int kCrownLayer = 12;
    struct Case {
        const char* what;
        float pitch;
        float along;  // where the ball of 1 m sits on the line from the look point to the camera
        bool onCrownLayer;
        float distance;  // < 0: the view came down under the ball instead
    };
    const Case cases[] = {
        {"a crown behind the player, level view", 10.0f, 5.0f, true, 5.0f - 1.0f - 0.2f},
        {"a crown behind and above, looking down steeply", 55.0f, 6.0f, true, 6.0f - 1.0f - 0.2f},
        {"a crown right over the player's head: the view comes down under it", 55.0f, 2.0f, true, -1.0f},
        {"a trigger on another layer is walked through by the camera", 10.0f, 5.0f, false, kOffsetLength},
    };
    for (const Case& c : cases) {
        runtime = nullptr;
        runtime = std::make_unique<Runtime>(RuntimeOptions{folder.Path()});
        input = std::make_unique<ScriptedInput>(runtime->world());
        BuildScene();
        orbit->triggerCollisionLayers = LayerMask::Of(kCrownLayer);
        orbit->rotationY = c.pitch;
        const Vec3 orbitAt = Feet() - (Euler(c.pitch, 0.0f, 0.0f) * Vec3::forward) * kOffsetLength;
        const Vec3 out = Vec3(orbitAt - LookPoint()).Normalized();
        GameObject& crown = GameObject::Create("Crown");
        crown.transform().SetPosition(Vec3(glm::vec3(LookPoint()) + glm::vec3(out) * c.along));
        crown.SetLayer(c.onCrownLayer ? kCrownLayer : kDefaultLayer);
        SphereCollider& ball = crown.AddComponent<SphereCollider>();
        ball.SetRadius(1.0f);
        ball.SetTrigger(true);
        Step(3);
        const float fromLook = Distance(CameraPosition(), LookPoint());
        if (c.distance >= 0.0f) {
            EXPECT_NEAR(fromLook, c.distance, 0.02f) << c.what;
        } else {
            EXPECT_GE(fromLook, 3.0f) << c.what << ": no closer than 3 m";
            EXPECT_LT(CameraPosition().y, orbitAt.y - 1.0f) << c.what << ": lower than the steep view";
            EXPECT_NEAR(orbit->rotationY, c.pitch, 0.001f) << c.what << ": the chosen pitch stays";
        }
        EXPECT_GT(Distance(CameraPosition(), crown.transform().position()), 1.0f) << c.what << ": not in the ball";
        // Taps and the player's own casts ignore triggers: the crown is no target and no floor.
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(Ray(crown.transform().position() + Vec3(0, 5, 0), Vec3::down), hit, 4.0f))
            << c.what << ": a tap from above goes through the crown";
    }
}

TEST_F(CameraTest, ThePlayerWalksThroughACrownAsIfItWereNotThere) {
    constexpr int kCrownLayer = 12;
    BuildScene();
    orbit->triggerCollisionLayers = LayerMask::Of(kCrownLayer);
    // Leaves hanging to head height across the way, as a low crown does.
    GameObject& crown = GameObject::Create("Crown");
    crown.transform().SetPosition(Vec3(3.0f, 1.6f, 0.0f));
    crown.SetLayer(kCrownLayer);
    SphereCollider& ball = crown.AddComponent<SphereCollider>();
    ball.SetRadius(1.2f);
    ball.SetTrigger(true);
    orbit->rotationX = 90.0f;  // walking along +x, through the crown
    Step(10);
    input->PressKey(KeyCode::W);
    for (int i = 0; i < 180 && Feet().x < 6.0f; ++i) Step();
    input->ReleaseKey(KeyCode::W);
    EXPECT_GE(Feet().x, 6.0f) << "walked on through";
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f) << "neither climbed onto it nor sank";
    EXPECT_NEAR(Feet().z, 0.0f, 0.05f) << "not pushed aside";
}

TEST_F(CameraTest, FirstPersonHidesTheModelAndComingBackRestoresTheOrbit) {
    BuildScene();
    player->transform().SetRotation(Euler(0, 30, 0));
    Step(5);
    ASSERT_TRUE(ModelShown());
    ASSERT_NEAR(orbit->currentZoom, kOffsetLength, 1e-4f);
    orbit->rotationY = 35.0f;  // the orbit's pitch when the view changes

    orbit->SwitchToFirstPerson();
    EXPECT_TRUE(orbit->isFirstPerson);
    EXPECT_FLOAT_EQ(orbit->currentZoom, 0.0f);
    EXPECT_NEAR(orbit->rotationX, 30.0f, 1e-3f);
    EXPECT_NEAR(orbit->rotationY, 0.0f, 1e-3f);
    EXPECT_FALSE(ModelShown());
    Step();
    Vec3 eye = Feet() + Vec3(0, orbit->cameraYOffset + orbit->cameraYOffsetFirst, 0);
    EXPECT_NEAR(Distance(CameraPosition(), eye), 0.0f, 1e-4f);
    EXPECT_NEAR(Angle(camera->transform().rotation(), Euler(0, 30, 0)), 0.0f, 0.01f);

    player->transform().SetRotation(Euler(0, -60, 0));
    Step();
    orbit->SwitchToFirstPerson();
    EXPECT_FALSE(orbit->isFirstPerson);
    EXPECT_TRUE(ModelShown());
    EXPECT_NEAR(orbit->currentZoom, kOffsetLength, 1e-4f);
    EXPECT_NEAR(orbit->rotationX, 300.0f, 1e-3f);  // the player's yaw
    EXPECT_FLOAT_EQ(orbit->rotationY, 35.0f) << "back to the pitch it left, not a level view";
    EXPECT_NEAR(Angle(camera->transform().rotation(), orbit->startRotationOffset), 0.0f, 0.01f);
    orbit->rotationY = 10.0f;
    Step();
    EXPECT_NEAR(Distance(CameraPosition(), LookPoint()), kOffsetLength, 0.01f);
}

TEST_F(CameraTest, AnItemTakenInFirstPersonStaysHiddenUntilTheViewComesBack) {
    const Template seedBag("Seed Bag", [](GameObject& root) { root.AddComponent<MeshRenderer>(); });
    ItemDefinition def;
    def.category = ItemCategory::Seed;
    def.slotPrefab = &seedBag;
    auto item = std::make_shared<InventoryItem>();
    item->definition = &def;
    BuildScene();
    Step(3);
    orbit->SwitchToFirstPerson();
    HeldItemDisplay& hand = *controller->heldItemDisplay.Get();
    hand.HandleItemSelected(item);
    ASSERT_NE(hand.currentVisual.Get(), nullptr);
    Step();
    EXPECT_FALSE(hand.currentVisual->GetComponent<MeshRenderer>()->enabled());
    orbit->SwitchToFirstPerson();
    EXPECT_TRUE(hand.currentVisual->GetComponent<MeshRenderer>()->enabled());
    Step();
    EXPECT_TRUE(hand.currentVisual->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(CameraTest, TheWheelZoomsBetweenItsLimitsAndOnIntoFirstPerson) {
    BuildScene();
    Step(3);
    input->MoveMouse(Vec2(640, 360));
    Wheel(1);
    EXPECT_NEAR(orbit->currentZoom, kOffsetLength - 0.5f, 1e-4f);  // zoomSpeed 5 x 0.1 a step
    Wheel(-100);
    EXPECT_FLOAT_EQ(orbit->currentZoom, 15.0f);
    Wheel(100);  // one big flick stops at the closest distance
    EXPECT_FLOAT_EQ(orbit->currentZoom, 2.0f);
    EXPECT_FALSE(orbit->isFirstPerson);
    Wheel(1, 2);  // wants 1.5, then 1.0: not yet below the threshold
    EXPECT_FLOAT_EQ(orbit->currentZoom, 2.0f);
    EXPECT_FALSE(orbit->isFirstPerson);
    EXPECT_TRUE(ModelShown());
    Wheel(1);
    EXPECT_TRUE(orbit->isFirstPerson);
    EXPECT_FALSE(ModelShown());
    Wheel(1, 3);  // further in changes nothing
    EXPECT_TRUE(orbit->isFirstPerson);

    Wheel(-1);
    EXPECT_FALSE(orbit->isFirstPerson);
    EXPECT_TRUE(ModelShown());
    EXPECT_FLOAT_EQ(orbit->currentZoom, 2.0f);
    Wheel(-1);
    EXPECT_FLOAT_EQ(orbit->currentZoom, 2.5f);
}

TEST_F(CameraTest, TheWheelOverTheInterfaceDoesNotZoom) {
    BuildScene();
    runtime->world().BeginBuild();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& panel = canvas.AddChild("Inventory");
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchoredPosition = Vec2(0, 0);
    rect.sizeDelta = Vec2(400, 300);  // the middle of the screen
    panel.AddComponent<Image>();
    runtime->world().EndBuild();
    Step(3);
    input->MoveMouse(Vec2(640, 360));
    Wheel(3);
    EXPECT_NEAR(orbit->currentZoom, kOffsetLength, 1e-4f);
    input->MoveMouse(Vec2(100, 100));
    Wheel(3);
    EXPECT_NEAR(orbit->currentZoom, kOffsetLength - 1.5f, 1e-4f);
}

TEST_F(CameraTest, APinchZoomsWithoutTurningAndOnlyWithTwoFingers) {
    BuildScene(Vec3(0, 0, 0), /*pc=*/false);
    Step(3);
    const float yaw = orbit->rotationX, pitch = orbit->rotationY;
    input->TouchBegin(1, Vec2(540, 360));
    input->TouchBegin(2, Vec2(740, 360));
    Step();
    input->TouchMove(1, Vec2(495, 360));
    input->TouchMove(2, Vec2(785, 360));
    Step();
    // Spread from 200 to 290 px: 90 px of a quarter screen (180 px) x zoomSpeed 5 = 2.5 m closer.
    EXPECT_NEAR(orbit->currentZoom, kOffsetLength - 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->rotationX, yaw);
    EXPECT_FLOAT_EQ(orbit->rotationY, pitch);
    input->TouchMove(1, Vec2(540, 360));
    input->TouchMove(2, Vec2(740, 360));
    Step();
    EXPECT_NEAR(orbit->currentZoom, kOffsetLength, 1e-3f);

    input->TouchEnd(1, Vec2(540, 360));
    input->TouchEnd(2, Vec2(740, 360));
    Step(2);

    // One finger drags the view; it never zooms.
    const float zoom = orbit->currentZoom;
    input->TouchBegin(4, Vec2(600, 360));
    Step();
    input->TouchMove(4, Vec2(660, 360));
    Step();
    EXPECT_FLOAT_EQ(orbit->currentZoom, zoom);
    // 60 px x sensitivity 0.1 x 2 degrees a pixel.
    EXPECT_NEAR(orbit->rotationX - yaw, 60.0f * 0.1f * CameraController::kTouchTurnScale, 1e-4f);
}

TEST_F(CameraTest, WithoutATouchAreaAThumbOnTheJoystickNeitherTurnsNorPinches) {
    BuildScene(Vec3(0, 0, 0), /*pc=*/false, /*withJoystick=*/true);
    Step(3);
    const float zoom = orbit->currentZoom;
    input->TouchBegin(1, kStickCentre);
    input->TouchBegin(2, Vec2(900, 400));
    Step();
    EXPECT_EQ(orbit->activeTouchId, 2) << "the joystick's finger never takes the drag";
    input->TouchMove(1, kStickCentre + Vec2(-60, 60));
    input->TouchMove(2, Vec2(960, 400));
    Step();
    EXPECT_FLOAT_EQ(orbit->currentZoom, zoom);
    EXPECT_NEAR(orbit->rotationX, 60.0f * 0.1f * CameraController::kTouchTurnScale, 1e-4f);
    EXPECT_GT(joystick->Vertical(), 0.5f);
}

TEST_F(CameraTest, PinchingInFromTheClosestDistanceGoesFirstPersonAndOutComesBack) {
    BuildScene(Vec3(0, 0, 0), /*pc=*/false);
    Step(3);
    auto pinch = [&](float fromGap, float toGap) {
        input->TouchBegin(1, Vec2(640 - fromGap / 2, 360));
        input->TouchBegin(2, Vec2(640 + fromGap / 2, 360));
        Step();
        input->TouchMove(1, Vec2(640 - toGap / 2, 360));
        input->TouchMove(2, Vec2(640 + toGap / 2, 360));
        Step();
        input->TouchEnd(1, Vec2(640 - toGap / 2, 360));
        input->TouchEnd(2, Vec2(640 + toGap / 2, 360));
        Step(2);
    };
    pinch(100, 1000);  // 900 px: 25 m closer, held at the closest distance
    EXPECT_FLOAT_EQ(orbit->currentZoom, 2.0f);
    EXPECT_FALSE(orbit->isFirstPerson);
    pinch(100, 154);  // 54 px: 1.5 m on, wanting 0.5 m
    EXPECT_TRUE(orbit->isFirstPerson);
    EXPECT_FALSE(ModelShown());
    pinch(300, 200);
    EXPECT_FALSE(orbit->isFirstPerson);
    EXPECT_TRUE(ModelShown());
    EXPECT_FLOAT_EQ(orbit->currentZoom, 2.0f);
}

TEST_F(CameraTest, OnlyAFingerThatLandsInTheTouchAreaTurnsTheCamera) {
    settings.SetFloat("sentivity", 0.5f);
    World& w = runtime->world();
    w.BeginBuild();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& area = canvas.AddChild("TouchArea");
    auto& rect = area.AddComponent<RectTransform>();
    rect.anchorMin = Vec2(0.5f, 0.0f);  // the right half of the screen
    rect.anchorMax = Vec2(1.0f, 1.0f);
    rect.sizeDelta = Vec2(0, 0);
    Image& image = area.AddComponent<Image>();
    w.EndBuild();
    CameraOptions options;
    options.touchArea = &image;
    BuildScene(Vec3(0, 0, 0), /*pc=*/false, /*withJoystick=*/false, options);
    Step(3);
    EXPECT_FLOAT_EQ(orbit->sensitivity, 0.5f);
    EXPECT_FLOAT_EQ(orbit->touchAreaRect.x, 640.0f);
    EXPECT_FLOAT_EQ(orbit->touchAreaRect.width, 640.0f);

    input->TouchBegin(1, Vec2(300, 300));  // left half: the joystick's side
    Step();
    input->TouchMove(1, Vec2(900, 300));  // even when it crosses over
    Step();
    EXPECT_FLOAT_EQ(orbit->rotationX, 0.0f);
    EXPECT_EQ(orbit->activeTouchId, -1);

    input->TouchBegin(2, Vec2(1000, 300));  // right half, while the first finger stays down
    Step();
    EXPECT_EQ(orbit->activeTouchId, 2);
    input->TouchMove(2, Vec2(1060, 300));
    input->TouchMove(1, Vec2(300, 300));
    Step();
    EXPECT_NEAR(orbit->rotationX, 60.0f * 0.5f * CameraController::kTouchTurnScale, 1e-4f);
    input->TouchEnd(2, Vec2(1060, 300));
    Step();
    EXPECT_EQ(orbit->activeTouchId, -1);
    EXPECT_FALSE(orbit->isDragging);
}

}  // namespace
}  // namespace verdant::test
