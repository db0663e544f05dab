#include "InputFixture.h"

#include <vector>

namespace verdant::test {
namespace {

// Frames of 0.1 s: the keyboard axes move 3 units a second, so 0.3 per frame.
constexpr double kStep = 0.1;

std::vector<float> AxisOverFrames(World& w, int frames, const char* axis) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        w.RunFrame(kStep);
        out.push_back(Input::GetAxis(axis));
    }
    return out;
}

void ExpectSeries(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "frame " << i;
}

TEST_F(InputTest, KeyboardAxisRampsUpAndFallsBack) {
    input.PressKey(KeyCode::D);
    ExpectSeries(AxisOverFrames(world, 4, "Horizontal"), {0.3f, 0.6f, 0.9f, 1.0f});
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    input.ReleaseKey(KeyCode::D);
    ExpectSeries(AxisOverFrames(world, 4, "Horizontal"), {0.7f, 0.4f, 0.1f, 0.0f});
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, OppositeKeySnapsToZeroThenRamps) {
    input.PressKey(KeyCode::D);
    ExpectSeries(AxisOverFrames(world, 2, "Horizontal"), {0.3f, 0.6f});
    input.ReleaseKey(KeyCode::D);
    input.PressKey(KeyCode::A);
    // Without the snap the value would still be +0.3 here; with it, it starts from 0 toward -1.
    ExpectSeries(AxisOverFrames(world, 2, "Horizontal"), {-0.3f, -0.6f});
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

    // Both directions held cancel out: raw 0, and the value falls back under gravity.
    input.PressKey(KeyCode::D);
    ExpectSeries(AxisOverFrames(world, 1, "Horizontal"), {-0.3f});
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, TinyAxisValuesReadAsZero) {
    input.PressKey(KeyCode::W);
    world.RunFrame(0.0002);  // 0.0006 so far
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    world.RunFrame(0.0002);  // 0.0012
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0012f, 1e-6f);
}

TEST_F(InputTest, WasdAndArrowsDriveTheirAxes) {
    struct Case {
        KeyCode key;
        const char* axis;
        const char* other;
        float sign;
    };
    const Case cases[] = {
        {KeyCode::W, "Vertical", "Horizontal", 1},        {KeyCode::S, "Vertical", "Horizontal", -1},
        {KeyCode::A, "Horizontal", "Vertical", -1},       {KeyCode::D, "Horizontal", "Vertical", 1},
        {KeyCode::UpArrow, "Vertical", "Horizontal", 1},  {KeyCode::DownArrow, "Vertical", "Horizontal", -1},
        {KeyCode::LeftArrow, "Horizontal", "Vertical", -1}, {KeyCode::RightArrow, "Horizontal", "Vertical", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KeyCodeName(c.key)));
        input.PressKey(c.key);
        world.RunFrame(0.5);  // 1.5 units of ramp: clamped to full deflection
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.sign);
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.sign);
        EXPECT_EQ(Input::GetAxis(c.other), 0.0f);
        input.ReleaseKey(c.key);
        world.RunFrame(0.5);
        EXPECT_EQ(Input::GetAxis(c.axis), 0.0f);
    }
}

TEST_F(InputTest, MouseAxesFollowPointerMotionUnclamped) {
    input.MoveMouse({100, 100});
    Frame();
    input.MoveMouse({150, 80});
    input.MoveMouse({400, 80});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30.0f);  // 300 px right
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);  // 20 px down
    EXPECT_EQ(Input::mousePosition(), Vec2(400, 80));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vec2(400, 80));

    input.Scroll({0, 2});
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 2));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
}

TEST_F(InputTest, ControllerSticksAndButtons) {
    // Left stick: dead zone 0.19, the rest rescaled to reach 1.
    input.SetControllerAxes({0.6f, -1.0f}, {0, 0});
    world.RunFrame(kStep);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), (0.6f - 0.19f) / 0.81f, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    input.SetControllerAxes({0.1f, 0.0f}, {0, 0});
    world.RunFrame(kStep);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    // A key and a stick on one axis: the larger magnitude wins.
    input.SetControllerAxes({-0.5f, 0}, {0, 0});
    input.PressKey(KeyCode::D);
    world.RunFrame(kStep);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), (-0.5f + 0.19f) / 0.81f, 1e-5f);  // |-0.38| > 0.3
    world.RunFrame(kStep);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f);
    input.ReleaseKey(KeyCode::D);

    // Right stick looks around like the mouse: 60 units a second at full deflection.
    input.SetControllerAxes({0, 0}, {1.0f, 0});
    world.RunFrame(kStep);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 6.0f, 1e-4f);

    // A is Jump, like Space; letting go of one source while the other holds is not an "up".
    input.PressControllerButton(ControllerButton::A);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    input.PressKey(KeyCode::Space);
    Frame();
    input.ReleaseControllerButton(ControllerButton::A);
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    input.ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce) {
    LogCapture log(true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontel"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontel"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Jumpp"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[InputSystem] Unknown axis \"Horizontel\""));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[InputSystem] Unknown button \"Jumpp\""));
}

}  // namespace
}  // namespace verdant::test
