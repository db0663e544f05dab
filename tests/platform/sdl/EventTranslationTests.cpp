// The SDL event translation, on hand-made events: no display needed.
#include "platform/sdl/impl/SdlEventTranslation.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant {
namespace {

using T = InputEvent::Type;

// ---- hand-made SDL events ----

SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, Uint16 mod = KMOD_NONE,
              Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    // Kept in step with the type, as both fields tell press from release. Any type other than
    // SDL_KEYDOWN is stored as released.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Positions and deltas are in window points with y growing downwards, as SDL reports them. The
// buttons argument is a mask of what is held, such as SDL_BUTTON_LMASK, not a button number.
// Passing SDL_TOUCH_MOUSEID as which makes the event one that SDL derived from a touch.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 buttons = 0, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = buttons;
    e.motion.which = which;
    return e;
}

// Here button is SDL's button number, such as SDL_BUTTON_LEFT, not the mask that Motion takes. The
// position is in window points from the top left.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Wheel(float x, float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    // The whole-step fields are cut towards zero, so a turn of 1.5 stores 1 here and 1.5 in
    // preciseY. The row that expects 1.5 therefore passes only if the translation reads the
    // precise fields.
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// Positions are fractions of the window from 0 to 1, not points. The default device 1 stands for
// an ordinary touch device; SDL_MOUSE_TOUCHID marks a touch that SDL made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The value is the raw signed 16-bit reading, -32768 to 32767, with a stick's y positive when
// pulled down. Full up is thus -32768 and is expected to come out as 1.0.
SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Press or release is told by the type alone; the state field is not set, so tests built on this
// helper cover only the type.
SDL_Event PadButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

// For events where the type is all the test needs, such as SDL_QUIT and
// SDL_CONTROLLERDEVICEREMOVED.
SDL_Event OfType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event Window(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    return e;
}

// ---- geometry ----

SdlEventContext Plain() { return SdlEventContext{}; }  // 1280 x 720 points and pixels

// Only the window size is changed, so the drawable keeps its default 1280 x 720 and one point
// covers 2 x 2 pixels. Point (100, 50) has its centre at 100.5 * 2 = 201 across and 50.5 * 2 = 101
// down, which is 720 - 101 = 619 from the bottom.
SdlEventContext HighDpi() {  // 640 x 360 points on 1280 x 720 pixels
    SdlEventContext c;
    c.windowWidth = 640;
    c.windowHeight = 360;
    return c;
}

// The window and drawable sizes stay those of Plain(), so a touch mode row differs from a plain
// one in the mode alone.
SdlEventContext TouchMode() {
    SdlEventContext c;
    c.touchMode = true;
    return c;
}

// ---- comparing ----

std::string Describe(const InputEvent& e) {
    // Prints the same fields that Same() compares, so a failed row shows which one differs. A
    // field added to one should be added to the other.
    return "type " + std::to_string(static_cast<int>(e.type)) + " key " + std::to_string(static_cast<int>(e.key)) +
           " button " + std::to_string(e.button) + " finger " + std::to_string(e.fingerId) + " pos (" +
           std::to_string(e.position.x) + ", " + std::to_string(e.position.y) + ") delta (" +
           std::to_string(e.delta.x) + ", " + std::to_string(e.delta.y) + ") fromTouch " +
           std::to_string(e.fromTouch) + " axis " + std::to_string(static_cast<int>(e.controllerAxis)) + "=" +
           std::to_string(e.axisValue) + " pad " + std::to_string(static_cast<int>(e.controllerButton));
}

// Compares every listed field whatever the event type, so a row also checks that fields the event
// has no use for hold what the InputEvent factory leaves in them. Floats get a tolerance because
// scaling need not be exact: 16384 / 32767 is about 0.50002, which still matches 0.5.
bool Same(const InputEvent& a, const InputEvent& b) {
    constexpr float eps = 1e-3f;
    return a.type == b.type && a.key == b.key && a.button == b.button && a.fingerId == b.fingerId &&
           std::abs(a.position.x - b.position.x) < eps && std::abs(a.position.y - b.position.y) < eps &&
           std::abs(a.delta.x - b.delta.x) < eps && std::abs(a.delta.y - b.delta.y) < eps &&
           a.fromTouch == b.fromTouch && a.controllerAxis == b.controllerAxis &&
           std::abs(a.axisValue - b.axisValue) < eps && a.controllerButton == b.controllerButton;
}

// One row of the table: an event, the context to translate it in, and the full output in order. An
// empty expected list means that the event must be dropped.
struct Case {
    const char* name;
    SDL_Event event;
    SdlEventContext context;
    std::vector<InputEvent> expected;
};

// Worked rows: plain motion to (1279, 719) gives x = 1279 + 0.5 and y = 720 - 719.5 = 0.5, and a
// delta of (2, -3) becomes (2, 3). On high DPI a delta of (3, 4) doubles to (6, -8). Fingers get
// no half-pixel shift: 0.25 of 720 is 180 from the top, so y = 540.
TEST(SdlEventTranslation, TableOfEvents) {
    const Case cases[] = {
        // Keys by physical position: the W position reads W even where the layout prints Z on it.
        {"key down by scancode", Key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z), Plain(), {InputEvent::KeyDown(KeyCode::W)}},
        {"key up by scancode", Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_q), Plain(), {InputEvent::KeyUp(KeyCode::A)}},
        {"top-row 1", Key(SDL_KEYDOWN, SDL_SCANCODE_1), Plain(), {InputEvent::KeyDown(KeyCode::Alpha1)}},
        {"top-row 0 comes after 9 in SDL", Key(SDL_KEYDOWN, SDL_SCANCODE_0), Plain(),
         {InputEvent::KeyDown(KeyCode::Alpha0)}},
        {"F12", Key(SDL_KEYDOWN, SDL_SCANCODE_F12), Plain(), {InputEvent::KeyDown(KeyCode::F12)}},
        {"keypad Enter confirms like Return", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), Plain(),
         {InputEvent::KeyDown(KeyCode::Return)}},
        {"right alt", Key(SDL_KEYUP, SDL_SCANCODE_RALT), Plain(), {InputEvent::KeyUp(KeyCode::RightAlt)}},
        {"OS key repeat is dropped", Key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w, KMOD_NONE, 1), Plain(), {}},
        {"a key the game does not name", Key(SDL_KEYDOWN, SDL_SCANCODE_F13), Plain(), {}},

        // Mouse: a point maps to the centre of its pixels, y counted from the bottom.
        {"motion, top-left point", Motion(0, 0, 0, 0), Plain(),
         {InputEvent::MouseMove(Vec2(0.5f, 719.5f), Vec2(0, 0))}},
        {"motion, bottom-right point", Motion(1279, 719, 2, -3), Plain(),
         {InputEvent::MouseMove(Vec2(1279.5f, 0.5f), Vec2(2, 3))}},
        {"motion on a high-DPI display", Motion(100, 50, 3, 4), HighDpi(),
         {InputEvent::MouseMove(Vec2(201.0f, 619.0f), Vec2(6, -8))}},
        {"left button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), HighDpi(),
         {InputEvent::MouseDown(0, Vec2(201.0f, 619.0f))}},
        {"right button is 1", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10), Plain(),
         {InputEvent::MouseUp(1, Vec2(10.5f, 709.5f))}},
        {"middle button is 2", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10), Plain(),
         {InputEvent::MouseDown(2, Vec2(10.5f, 709.5f))}},
        {"side buttons are not used", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10), Plain(), {}},
        {"wheel away from the player", Wheel(0.0f, 1.5f), Plain(), {InputEvent::MouseWheel(Vec2(0.0f, 1.5f))}},
        {"flipped wheel reads as the player turned it", Wheel(1.0f, -2.0f, true), Plain(),
         {InputEvent::MouseWheel(Vec2(-1.0f, 2.0f))}},

        // Mouse events SDL makes up from touches are marked; touches made up from the mouse are dropped.
        {"touch-made mouse press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), Plain(),
         {InputEvent::MouseDown(0, Vec2(10.5f, 709.5f), true)}},
        {"touch-made mouse motion", Motion(10, 10, 1, 1, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), Plain(),
         {InputEvent::MouseMove(Vec2(10.5f, 709.5f), Vec2(1, -1), true)}},
        {"mouse-made touch", Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), Plain(), {}},

        // Fingers: 0..1 over the window to drawable pixels, y flipped.
        {"finger down", Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), Plain(),
         {InputEvent::TouchDown(7, Vec2(320.0f, 540.0f))}},
        {"finger moves", Finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f), Plain(),
         {InputEvent::TouchMove(7, Vec2(640.0f, 0.0f))}},
        {"finger up", Finger(SDL_FINGERUP, 3, 1.0f, 0.0f), HighDpi(),
         {InputEvent::TouchUp(3, Vec2(1280.0f, 720.0f))}},

        // Touch mode: the left button is finger 0, nothing else of the mouse gets through.
        {"touch mode: press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), TouchMode(),
         {InputEvent::TouchDown(0, Vec2(10.5f, 699.5f))}},
        {"touch mode: drag", Motion(30, 40, 20, 20, SDL_BUTTON_LMASK), TouchMode(),
         {InputEvent::TouchMove(0, Vec2(30.5f, 679.5f))}},
        {"touch mode: release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), TouchMode(),
         {InputEvent::TouchUp(0, Vec2(30.5f, 679.5f))}},
        {"touch mode: hovering is no finger", Motion(30, 40, 1, 1), TouchMode(), {}},
        {"touch mode: right button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40), TouchMode(), {}},
        {"touch mode: wheel", Wheel(0.0f, 1.0f), TouchMode(), {}},
        {"touch mode: a real touch's mouse copy",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), TouchMode(), {}},
        {"touch mode: real fingers still count", Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), TouchMode(),
         {InputEvent::TouchDown(5, Vec2(640.0f, 360.0f))}},

        // Controller: y up, -1..1, triggers 0..1.
        {"left stick pushed up", Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), Plain(),
         {InputEvent::ControllerAxisMotion(ControllerAxis::LeftY, 1.0f)}},
        {"left stick full right", Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), Plain(),
         {InputEvent::ControllerAxisMotion(ControllerAxis::LeftX, 1.0f)}},
        {"left stick full left", Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768), Plain(),
         {InputEvent::ControllerAxisMotion(ControllerAxis::LeftX, -1.0f)}},
        {"right stick half down", Axis(SDL_CONTROLLER_AXIS_RIGHTY, 16384), Plain(),
         {InputEvent::ControllerAxisMotion(ControllerAxis::RightY, -0.5f)}},
        {"right trigger", Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), Plain(),
         {InputEvent::ControllerAxisMotion(ControllerAxis::RightTrigger, 1.0f)}},
        {"south button", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), Plain(),
         {InputEvent::ControllerButtonDown(ControllerButton::A)}},
        {"d-pad left up", PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT), Plain(),
         {InputEvent::ControllerButtonUp(ControllerButton::DPadLeft)}},
        {"guide button is the system's", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE), Plain(), {}},

        // Focus.
        {"focus lost lets go of everything", Window(SDL_WINDOWEVENT_FOCUS_LOST), Plain(), {InputEvent::ReleaseAll()}},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), Plain(), {}},
        {"quit is the window's business", OfType(SDL_QUIT), Plain(), {}},
    };

    for (const Case& c : cases) {
        // Puts the row's name into any failure message below, since the checks share the same
        // lines for all rows.
        SCOPED_TRACE(c.name);
        // A fresh list for each row, so its size is exactly what this event added and can be
        // compared with the returned count.
        std::vector<InputEvent> out;
        int added = TranslateSdlEvent(c.event, c.context, out);
        EXPECT_EQ(added, static_cast<int>(out.size()));
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i. As an ASSERT it ends the whole test, so later rows do not run after a wrong count.
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_TRUE(Same(out[i], c.expected[i])) << "got " << Describe(out[i]) << "\nwant " << Describe(c.expected[i]);
        }
    }
}

// The list starts with one event, so this tells appending from overwriting, and the returned count
// (1 added) from the list's size (2).
TEST(SdlEventTranslation, AppendsToWhatIsThere) {
    std::vector<InputEvent> out{InputEvent::KeyDown(KeyCode::Q)};
    EXPECT_EQ(TranslateSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_E), Plain(), out), 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].key, KeyCode::Q);
    EXPECT_EQ(out[1].key, KeyCode::E);
}

// One SDL event has to fan out into a zero for each axis and a release for each button, as nothing
// else would end input that was held when the controller went away.
TEST(SdlEventTranslation, UnpluggedControllerLetsGoOfEverything) {
    std::vector<InputEvent> out;
    TranslateSdlEvent(OfType(SDL_CONTROLLERDEVICEREMOVED), Plain(), out);
    int axesZeroed = 0, buttonsUp = 0;
    for (const InputEvent& e : out) {
        if (e.type == T::ControllerAxisMotion && e.axisValue == 0.0f) ++axesZeroed;
        if (e.type == T::ControllerButtonUp) ++buttonsUp;
    }
    EXPECT_EQ(axesZeroed, kControllerAxisCount);
    EXPECT_EQ(buttonsUp, kControllerButtonCount);
    // With the two counts above, this leaves no room for any further event in the list.
    EXPECT_EQ(out.size(), static_cast<size_t>(kControllerAxisCount + kControllerButtonCount));
}

TEST(SdlEventTranslation, EveryNamedKeyHasAScancode) {
    // Each engine key is reachable from exactly one main scancode (Return also from the keypad).
    std::vector<int> hits(kKeyCodeCount, 0);
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        // The keypad Enter gives Return as well, so counting it would bring Return to 2 and fail
        // the check below.
        if (s == SDL_SCANCODE_KP_ENTER) continue;
        // The key's number is used as an index, so every result must lie within 0 to kKeyCodeCount
        // - 1. Scancodes without an engine key gather in slot 0.
        ++hits[static_cast<int>(KeyCodeForScancode(static_cast<SDL_Scancode>(s)))];
    }
    // Starts at 1 because slot 0 collects the many unnamed scancodes. For the rest, 0 hits means a
    // key that cannot be reached and 2 means that two scancodes share it.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        EXPECT_EQ(hits[k], 1) << KeyCodeName(static_cast<KeyCode>(k));
    }
}

// Window commands are found apart from the game's input, and one event may give both: F12 is
// Screenshot here and a KeyDown in the table above. A command needs a fresh press, so repeats and
// releases give None.
TEST(SdlEventTranslation, WindowCommands) {
    struct CommandCase {
        const char* name;
        SDL_Event event;
        SdlWindowCommand expected;
    };
    const CommandCase cases[] = {
        {"F11", Key(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11), SdlWindowCommand::ToggleFullscreen},
        {"Alt+Enter", Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), SdlWindowCommand::ToggleFullscreen},
        {"AltGr+keypad Enter", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT),
         SdlWindowCommand::ToggleFullscreen},
        {"Enter alone", Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN), SdlWindowCommand::None},
        // Ctrl+Q follows the printed letter: on AZERTY Q sits where US has A.
        {"Ctrl+Q on AZERTY", Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL), SdlWindowCommand::Quit},
        {"Ctrl+(US Q position) printing A", Key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_a, KMOD_RCTRL),
         SdlWindowCommand::None},
        {"Q alone", Key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q), SdlWindowCommand::None},
        {"F12", Key(SDL_KEYDOWN, SDL_SCANCODE_F12, SDLK_F12), SdlWindowCommand::Screenshot},
        {"held F11 repeating", Key(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, 1), SdlWindowCommand::None},
        {"F11 released", Key(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11), SdlWindowCommand::None},
    };
    for (const CommandCase& c : cases) {
        // An EXPECT with the name attached, so one wrong row is reported and the others still run.
        EXPECT_EQ(WindowCommandFor(c.event), c.expected) << c.name;
    }
}

// The translated events drive the real input snapshot the way game code expects.
class TranslatedInput : public ::testing::Test {
protected:
    // Runs before each test body, but after the members are built, so the input service already
    // exists when the world is made current. Each test gets a new fixture, so nothing held in one
    // carries over to the next.
    void SetUp() override { world.MakeCurrent(); }
    // Translates one event and queues the results in order. The tests read the input state only
    // after RunFrame, so several Feed calls before it count as one frame. A dropped event queues
    // nothing.
    void Feed(const SDL_Event& e, const SdlEventContext& c) {
        std::vector<InputEvent> out;
        TranslateSdlEvent(e, c, out);
        for (const InputEvent& ie : out) input.Queue(ie);
    }
    World world;
    // A reference to the service obtained from world, so world must stay declared above it to be
    // built first.
    InputSystem& input = world.GetOrAddService<InputSystem>();
};

// All three events land in the same frame. The raw -32768 on the left stick becomes 1.0, which is
// read back as Vertical at full forward.
TEST_F(TranslatedInput, ControllerStickUpWalksForwardAndSouthButtonJumps) {
    Feed(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), Plain());
    Feed(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), Plain());
    Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), Plain());
    world.RunFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    // The right stick feeds the same axis as mouse look. Only the direction is checked, so look
    // speed may change without breaking this.
    EXPECT_GT(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(input.GetButtonDown("Jump"));

    // The stick and button are still held at this point, with no release fed, so the removal alone
    // must bring Vertical to 0 and let go of Jump.
    Feed(OfType(SDL_CONTROLLERDEVICEREMOVED), Plain());
    world.RunFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(input.GetButton("Jump"));
    // The release that the removal made up reads as an ordinary one: GetButtonUp is true in the
    // frame that takes it in, while GetButton is already false.
    EXPECT_TRUE(input.GetButtonUp("Jump"));
}

TEST_F(TranslatedInput, TouchModeMouseIsTheOnlyFingerAndThePrimaryPointer) {
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), TouchMode());
    world.RunFrame(1.0 / 60.0);
    // An ASSERT, since the lines below read element 0. The same guard is repeated after each
    // frame.
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.primaryPointer().button.down);
    EXPECT_EQ(input.primaryPointer().pointerId, 0);
    EXPECT_FALSE(input.deviceMouse().buttons[0].held);  // no real mouse press reached the game

    // The finger goes from pixel (100.5, 619.5) to (110.5, 629.5), so the expected delta is (10,
    // 10) although SDL's own y step is -10. The left button mask is needed, as motion without it
    // counts as hovering and is dropped.
    Feed(Motion(110, 90, 10, -10, SDL_BUTTON_LMASK), TouchMode());
    world.RunFrame(1.0 / 60.0);
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.touches()[0].deltaPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(input.touches()[0].deltaPosition.y, 10.0f);  // up the screen

    Feed(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 90), TouchMode());
    world.RunFrame(1.0 / 60.0);
    // A lifted finger is still listed in the frame in which it ends, so game code can see the
    // Ended phase.
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.primaryPointer().button.up);
}

// Outside touch mode both events are translated, the copy as a mouse press marked fromTouch.
// Keeping the tap single is therefore up to InputSystem, which this test checks through the whole
// path.
TEST_F(TranslatedInput, ATapArrivingAsFingerAndAsMouseCopyCountsOnce) {
    Feed(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), Plain());
    // The same spot as the finger: 0.5 of 1280 x 720 is (640, 360). Both are queued before the
    // frame runs, so they are handled together.
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360, SDL_TOUCH_MOUSEID), Plain());
    world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(input.touches().size(), 1u);
    EXPECT_TRUE(input.primaryPointer().button.down);
    // The marked copy must not show up as a held left button on the real mouse, or one tap would
    // act as both a touch and a click.
    EXPECT_FALSE(input.deviceMouse().buttons[0].held);
}

}  // namespace
}  // namespace verdant
