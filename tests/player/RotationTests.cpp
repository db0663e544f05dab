// The two small drag turners: CameraRotation (drag-to-look with its own stored sensitivity) and
// CharacterRotation (the preview model's turntable with inertia), on the real runtime and input.
#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "player/CameraRotation.h"
#include "player/CharacterRotation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace verdant::test {
namespace {

// Tests how drags become angles: CameraRotation adds pixels times a sensitivity read from the
// settings, while CharacterRotation turns a model, lets it coast and brings it back to its start
// yaw. RotationTest supplies a temporary profile folder, a runtime and scripted input, and Area
// puts a drag target in the middle of the 1280 x 720 screen; TurntableTest adds the model on top
// of that. Input is torn down before the runtime because it was built on the runtime's world.
// Pointer moves are separated by single steps, so a step sees one known movement.
class RotationTest : public ::testing::Test {
protected:
    RotationTest() {
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96.0f);
        RuntimeOptions options;
        options.profileFolder = folder.Path();
        runtime = std::make_unique<Runtime>(options);
        input = std::make_unique<ScriptedInput>(runtime->world());
    }
    ~RotationTest() override {
        input.reset();
        runtime.reset();
    }

    /// A canvas with one element of size at the middle of the screen.
    RectTransform& Area(Vec2 size) {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& area = canvas.AddChild("Area");
        auto& rect = area.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        area.AddComponent<Image>();
        return rect;
    }

    void Step(int frames = 1) { runtime->Step(frames); }

    testing::TempFolder folder;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<ScriptedInput> input;
};

TEST_F(RotationTest, CameraRotationTurnsByPixelsWithinItsPitchLimitsAtTheStoredSensitivity) {
    // The value is stored before the component exists, so the checks after the first step show
    // that it was read into both the field and the slider.
    settings.SetFloat("sensitivityCamera", 0.2f);
    World& w = runtime->world();
    w.BeginBuild();
    RectTransform& area = Area(Vec2(400, 400));  // x 440..840, y 160..560
    GameObject& slider = GameObject::Create("SensitivitySlider");
    slider.AddComponent<RectTransform>();
    Slider& bar = slider.AddComponent<Slider>();
    GameObject& eye = GameObject::Create("Eye");
    auto& look = eye.AddComponent<CameraRotation>();
    look.touchAreaImage = area.GetComponent<Image>();
    look.sentivitySlider = &bar;
    w.EndBuild();
    Step();
    EXPECT_FLOAT_EQ(look.sensitivity, 0.2f);
    EXPECT_FLOAT_EQ(bar.value(), 0.2f);

    // The 100 px move that follows would turn the view by 20 degrees if this touch counted.
    input->TouchBegin(1, Vec2(100, 100));  // outside the area
    Step();
    input->TouchMove(1, Vec2(200, 100));
    Step();
    EXPECT_FLOAT_EQ(look.rotationY, 0.0f);
    input->TouchEnd(1, Vec2(200, 100));
    Step();

    input->TouchBegin(2, Vec2(640, 360));
    Step();
    input->TouchMove(2, Vec2(690, 360));
    Step();
    EXPECT_NEAR(look.rotationY, 50.0f * 0.2f, 1e-4f) << "pixels times sensitivity, no frame time";
    // The moves are worth thousands of degrees, 30000 x 0.2 = 6000 for the first, so the pitch has
    // to stop at its limit. The finger is far outside the area by then and still counts, because
    // it began inside.
    for (float y : {30000.0f, -30000.0f}) {
        input->TouchMove(2, Vec2(690, 360 + y));
        Step();
        EXPECT_FLOAT_EQ(std::fabs(look.rotationX), 90.0f);
    }
    // The loop ended with the downward drag, so dragging down raises rotationX.
    EXPECT_FLOAT_EQ(look.rotationX, 90.0f);
    EXPECT_NEAR(Angle(eye.transform().rotation(), Euler(look.rotationX, look.rotationY, 0)), 0.0f, 0.01f);
    input->TouchEnd(2, Vec2(690, 360));
    Step();
    EXPECT_EQ(look.activeTouchId, -1);

    look.OnChangeValueSentivity(0.35f);
    EXPECT_FLOAT_EQ(look.sensitivity, 0.35f);
    EXPECT_FLOAT_EQ(settings.GetFloat("sensitivityCamera"), 0.35f);
}

// Builds the preview model for either control scheme. isPC is set before the first step, and the
// tests find a different rotationSpeed for each: 5000 on the desktop, 10 with touch.
class TurntableTest : public RotationTest {
protected:
    void Build(bool pc = true) {
        World& w = runtime->world();
        w.BeginBuild();
        GameObject& manager = GameObject::Create("GameManager");
        manager.AddComponent<GameManager>().isPC = pc;
        RectTransform& area = Area(Vec2(200, 200));  // x 540..740, y 260..460
        model = &GameObject::Create("Preview").AddChild("Character");
        spin = &model->AddComponent<CharacterRotation>();
        spin->character = &model->transform();
        spin->rotationArea = &area;
        w.EndBuild();
        Step();
    }
    // Gives a signed angle, so a local yaw reported as 325 reads as -35 and can be compared by
    // size as the model turns.
    float Yaw() const { return DeltaAngle(0.0f, model->transform().localEulerAngles().y); }

    GameObject* model = nullptr;
    CharacterRotation* spin = nullptr;
};

TEST_F(TurntableTest, ADesktopDragTurnsOnlyInsideTheAreaThenCoastsAndSwingsBack) {
    Build();
    EXPECT_NEAR(Yaw(), -35.0f, 1e-3f);
    EXPECT_FLOAT_EQ(spin->rotationSpeed, 5000.0f);

    input->MoveMouse(Vec2(100, 100));  // a drag that starts outside does nothing
    input->PressMouse(0);
    Step();
    input->MoveMouse(Vec2(150, 100));
    Step();
    EXPECT_FALSE(spin->isRotating);
    EXPECT_NEAR(Yaw(), -35.0f, 1e-3f);
    input->ReleaseMouse(0);
    Step();

    input->MoveMouse(Vec2(600, 360));
    Step();
    input->PressMouse(0);
    Step();
    EXPECT_TRUE(spin->isRotating);
    input->MoveMouse(Vec2(601, 360));  // Mouse X 0.1: 0.1 x 5000 / 60 = 8.33 degrees back
    Step();
    EXPECT_NEAR(Yaw(), -35.0f - 500.0f / 60.0f, 0.01f);
    // The speed is kept per second, without the frame time: 0.1 x 5000 = 500, negative for a drag
    // to the right.
    EXPECT_FLOAT_EQ(spin->currentRotationSpeed, -500.0f);

    input->MoveMouse(Vec2(1000, 360));  // out of the area with the button still held
    Step();
    EXPECT_FALSE(spin->isRotating);
    float coasting = Yaw();
    Step();
    // A drag to the right lowers the yaw, so coasting on lowers it further, while the negative
    // speed climbs back towards zero.
    EXPECT_LT(Yaw(), coasting) << "coasts on";
    EXPECT_GT(spin->currentRotationSpeed, -500.0f);
    Step(60 * 8);  // past idleTime: back to the start yaw
    EXPECT_NEAR(Yaw(), -35.0f, 0.1f);
    EXPECT_FLOAT_EQ(spin->currentRotationSpeed, 0.0f);
}

TEST_F(TurntableTest, AFingerFlickCoastsAtTheSpeedItWasGiven) {
    Build(/*pc=*/false);
    EXPECT_FLOAT_EQ(spin->rotationSpeed, 10.0f);
    input->TouchBegin(1, Vec2(600, 360));
    Step();
    EXPECT_TRUE(spin->isRotating);
    input->TouchMove(1, Vec2(606, 360));
    Step();
    EXPECT_NEAR(Yaw(), -35.0f - 1.0f, 1e-3f);  // 6 px x 10 / 60
    EXPECT_FLOAT_EQ(spin->currentRotationSpeed, -60.0f) << "degrees per second";
    // The finger lifts where it already was, so the coasting speed comes from the move before.
    input->TouchEnd(1, Vec2(606, 360));
    Step();
    EXPECT_FALSE(spin->isRotating);
    float before = Yaw();
    Step();
    // Coasting at what is left of 60 degrees a second: just under one degree this frame.
    EXPECT_NEAR(before - Yaw(), 60.0f / 60.0f * (1.0f - 5.0f / 60.0f), 0.1f);
}

}  // namespace
}  // namespace verdant::test
