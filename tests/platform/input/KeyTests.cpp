/*
 * Feeds scripted key, mouse and touch events to an input system and checks what the static Input
 * calls answer after each frame. Events wait in the system until a frame takes them into its
 * snapshot, so a test queues events, runs a frame and only then reads. A key shows at most one
 * change per frame, which is why a tap needs two frames to play out. The Input calls answer for
 * whichever world is current, so the tests that bring a second world hand control back to the
 * fixture's world. The last test needs no world and checks the key name table alone.
 */
#include "InputFixture.h"

namespace verdant::test {
namespace {

// Written in braces as {down, held, up}: a press frame is {true, true, false}, while a release
// frame is {false, false, true}, since held is already off when up is reported.
struct KeyFrame {
    bool down, held, up;
};

void ExpectKey(KeyCode k, KeyFrame want, const char* when) {
    EXPECT_EQ(Input::GetKeyDown(k), want.down) << when;
    EXPECT_EQ(Input::GetKey(k), want.held) << when;
    EXPECT_EQ(Input::GetKeyUp(k), want.up) << when;
}

TEST_F(InputTest, KeyIsDownThenHeldThenUpOverThreeFrames) {
    // The keys share one world, so each pass has to end idle (frame 4) before the next key starts.
    for (KeyCode k : {KeyCode::W, KeyCode::Space, KeyCode::F12, KeyCode::RightAlt, KeyCode::Alpha0}) {
        SCOPED_TRACE(std::string(KeyCodeName(k)));
        input.PressKey(k);
        ExpectKey(k, {false, false, false}, "before any frame: events wait for the snapshot");
        Frame();
        ExpectKey(k, {true, true, false}, "frame 1");
        Frame();
        ExpectKey(k, {false, true, false}, "frame 2");
        input.ReleaseKey(k);
        Frame();
        ExpectKey(k, {false, false, true}, "frame 3");
        Frame();
        ExpectKey(k, {false, false, false}, "frame 4");
    }
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenDownThenUp) {
    input.TapKey(KeyCode::E);
    Frame();
    ExpectKey(KeyCode::E, {true, true, false}, "the press frame");
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    ExpectKey(KeyCode::E, {false, false, true}, "the release waited one frame");
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::anyKey());

    // Release and re-press of a held key between frames: up now, down again next frame.
    input.PressKey(KeyCode::Q);
    Frame();
    input.ReleaseKey(KeyCode::Q);
    input.PressKey(KeyCode::Q);
    Frame();
    ExpectKey(KeyCode::Q, {false, false, true}, "released");
    Frame();
    ExpectKey(KeyCode::Q, {true, true, false}, "pressed again");
}

TEST_F(InputTest, KeyRepeatAndStrayReleasesChangeNothing) {
    input.PressKey(KeyCode::A);
    Frame();
    input.PressKey(KeyCode::A);  // the platform's auto-repeat
    input.ReleaseKey(KeyCode::B);  // never pressed
    Frame();
    ExpectKey(KeyCode::A, {false, true, false}, "repeat");
    ExpectKey(KeyCode::B, {false, false, false}, "stray release");
    // Neither event was put off to a later frame: both were used up without effect.
    EXPECT_EQ(system.PendingEventCount(), 0u);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    input.PressKey(KeyCode::LeftShift);
    input.MoveMouse({10, 10});
    input.PressMouse(1);
    input.TouchBegin(3, {50, 50});
    Frame();
    world.Pause(true);  // the app goes to the background
    Frame();
    ExpectKey(KeyCode::LeftShift, {false, false, true}, "after pause");
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // Stops here if the touch is gone, because GetTouch(0) would then be out of range.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, WithoutAnInputSystemEverythingReadsIdle) {
    World bare;
    bare.MakeCurrent();
    bare.RunFrame(0.1);
    EXPECT_EQ(Input::System(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::PrimaryPointerDown());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    // Done before bare is destroyed at the end of the scope, so it is not the current world by
    // then.
    world.MakeCurrent();
}

TEST_F(InputTest, FacadeReadsTheCurrentWorld) {
    World other;
    auto& otherSystem = other.GetOrAddService<InputSystem>();
    // The temporary backend is gone after this line, but the press stays queued in otherSystem for
    // the next frame.
    ScriptedInput(otherSystem).PressKey(KeyCode::K);
    other.RunFrame(0.1);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::K));
    other.MakeCurrent();
    EXPECT_TRUE(Input::GetKey(KeyCode::K));
    world.MakeCurrent();
}

TEST(KeyCodeNames, RoundTripEveryKey) {
    // Coming back to the same code also proves the names distinct: if two codes shared a name, one
    // of them would return as the other.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        KeyCode k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::W), "W");
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha7), "Alpha7");
    EXPECT_EQ(KeyCodeName(KeyCode::F10), "F10");
    // Lookup ignores case, and a name that matches nothing gives None.
    EXPECT_EQ(KeyCodeFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("Hyper"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName(""), KeyCode::None);
}

}  // namespace
}  // namespace verdant::test
