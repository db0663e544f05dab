#include "InputFixture.h"

namespace verdant::test {
namespace {

TEST_F(InputTest, MouseButtonsGoDownHeldUp) {
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        input.MoveMouse({20.0f + b, 30});
        input.PressMouse(b);
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonDown(b));
        EXPECT_TRUE(Input::GetMouseButton(b));
        Frame();
        EXPECT_FALSE(Input::GetMouseButtonDown(b));
        EXPECT_TRUE(Input::GetMouseButton(b));
        input.ReleaseMouse(b);
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonUp(b));
        EXPECT_FALSE(Input::GetMouseButton(b));
        EXPECT_EQ(Input::PrimaryPointerUp(), b == 0);
    }
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_FALSE(Input::GetMouseButton(7));  // no such button
}

TEST_F(InputTest, ClickBetweenFramesIsOnePressThenOneRelease) {
    input.Click({200, 100});
    Frame();
    EXPECT_TRUE(Input::PrimaryPointerDown());
    EXPECT_EQ(Input::primaryPointerPosition(), Vec2(200, 100));
    EXPECT_EQ(Input::primaryPointerId(), -1);
    Frame();
    EXPECT_TRUE(Input::PrimaryPointerUp());
    EXPECT_FALSE(Input::PrimaryPointerDown());
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    input.TouchBegin(4, {100, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 4);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

    input.TouchMove(4, {110, 95});
    input.TouchMove(4, {130, 90});
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(130, 90));
    EXPECT_EQ(t.deltaPosition, Vec2(30, -10));  // both moves of the frame together

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    input.TouchEnd(4, {131, 90});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);  // ended touches are reported for exactly one frame
}

TEST_F(InputTest, QuickTapAndCancelEachShowEveryPhase) {
    // Down and up between two frames: Began is seen, Ended comes a frame later.
    input.TouchBegin(1, {10, 10});
    input.TouchEnd(1, {10, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Two fingers, one cancelled by the platform; order is the order they came down.
    input.TouchBegin(7, {1, 1});
    input.TouchBegin(2, {2, 2});
    Frame();
    input.TouchCancel(7);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    LogCapture quiet(true);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch and a warning
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 1);
}

TEST_F(InputTest, PrimaryFingerDrivesThePointerAndMouseButtonZero) {
    input.TouchBegin(9, {300, 200});
    Frame();
    EXPECT_TRUE(Input::PrimaryPointerDown());
    EXPECT_EQ(Input::primaryPointerPosition(), Vec2(300, 200));
    EXPECT_EQ(Input::primaryPointerId(), 9);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(300, 200));
    EXPECT_TRUE(Input::anyKeyDown());

    // A second finger neither presses again nor takes the pointer.
    input.TouchBegin(3, {50, 50});
    input.TouchMove(9, {320, 190});
    Frame();
    EXPECT_FALSE(Input::PrimaryPointerDown());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(320, 190));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);  // the finger's motion is pointer motion
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);

    input.TouchEnd(9, {320, 190});
    Frame();
    EXPECT_TRUE(Input::PrimaryPointerUp());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    // The finger left; the pointer stays where it was, and the remaining finger does not take over.
    EXPECT_FALSE(Input::PrimaryPointer());
    EXPECT_EQ(Input::primaryPointerPosition(), Vec2(320, 190));
    EXPECT_EQ(Input::primaryPointerId(), -1);

    // The next finger down becomes primary.
    input.TouchBegin(5, {10, 20});
    Frame();
    EXPECT_TRUE(Input::PrimaryPointerDown());
    EXPECT_EQ(Input::primaryPointerId(), 5);
}

TEST_F(InputTest, SynthesizedMouseEventsDoNotCountATapTwice) {
    input.synthesizeMouseFromTouches = true;  // as SDL does on a touch screen
    input.TouchBegin(0, {640, 360});
    input.TouchEnd(0, {640, 360});
    int pointerDowns = 0, mouseDowns = 0, mouseUps = 0;
    for (int i = 0; i < 4; ++i) {
        Frame();
        pointerDowns += Input::PrimaryPointerDown();
        mouseDowns += Input::GetMouseButtonDown(0);
        mouseUps += Input::GetMouseButtonUp(0);
    }
    EXPECT_EQ(pointerDowns, 1);
    EXPECT_EQ(mouseDowns, 1);
    EXPECT_EQ(mouseUps, 1);
    EXPECT_FALSE(system.deviceMouse().present);  // no real mouse ever reported
    EXPECT_EQ(Input::mousePosition(), Vec2(640, 360));
}

TEST_F(InputTest, WithoutMouseSimulationTouchesLeaveTheMouseAlone) {
    Input::SetSimulateMouseWithTouches(false);
    EXPECT_FALSE(Input::simulateMouseWithTouches());
    input.MoveMouse({5, 5});
    Frame();
    input.TouchBegin(2, {400, 400});
    Frame();
    EXPECT_TRUE(Input::PrimaryPointerDown());  // a touch that began still counts as the primary pointer
    EXPECT_EQ(Input::primaryPointerPosition(), Vec2(400, 400));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 5));
}

}  // namespace
}  // namespace verdant::test
