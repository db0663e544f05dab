/*
 * Turns SDL events into engine input events and, separately, into commands for the window.
 * TranslateSdlEvent switches on the event type: keys, controller input and focus loss are handled
 * there, while mouse and finger events go to helpers that first convert positions with the
 * context's sizes. Results are appended to the caller's vector, and an event the game has no use
 * for appends nothing. WindowCommandFor looks at the same key presses on its own and consumes
 * nothing, so one press can yield both a command and a game key. No state is kept between calls.
 */
#include "platform/sdl/impl/SdlEventTranslation.h"

#include <algorithm>

namespace verdant {

namespace {

// Drawable pixels per window point along one side.
float Ratio(int drawable, int window) {
    // A zero or negative size on either side gives 1, which avoids a division by zero and leaves
    // points equal to pixels. A 2560-pixel drawable over a 1280-point window gives 2.
    return window > 0 && drawable > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f;
}

// A mouse position in window points (top-left origin) to drawable pixels (lower-left origin).
Vec2 MousePixels(int x, int y, const SdlEventContext& c) {
    float rx = Ratio(c.drawableWidth, c.windowWidth);
    float ry = Ratio(c.drawableHeight, c.windowHeight);
    // The half point moves the position from the corner of a window point to its centre before
    // scaling. With a 1280x720 window and a 2560x1440 drawable, point (0, 0) becomes (1, 1439),
    // just inside the top-left corner once y is counted from the bottom.
    return Vec2((static_cast<float>(x) + 0.5f) * rx,
                static_cast<float>(c.drawableHeight) - (static_cast<float>(y) + 0.5f) * ry);
}

// Mouse motion in window points to pixels, y up.
Vec2 MotionPixels(int dx, int dy, const SdlEventContext& c) {
    // A difference between two positions needs no half-point or height offset, since those cancel
    // out; only the scale and the flipped y direction remain.
    return Vec2(static_cast<float>(dx) * Ratio(c.drawableWidth, c.windowWidth),
                -static_cast<float>(dy) * Ratio(c.drawableHeight, c.windowHeight));
}

// A finger position (0..1 over the window, top-left origin) to drawable pixels.
Vec2 FingerPixels(float x, float y, const SdlEventContext& c) {
    return Vec2(x * static_cast<float>(c.drawableWidth), (1.0f - y) * static_cast<float>(c.drawableHeight));
}

// SDL numbers fingers with 64-bit ids (small on phones, large counters on some desktops); the
// engine keeps ints. The low bits are what changes from finger to finger.
int FingerIdFor(SDL_FingerID id) { return static_cast<int>(static_cast<uint64_t>(id) & 0x7fffffffu); }

// SDL numbers the middle button before the right one, so the engine's 0, 1, 2 cannot be had by
// subtracting one. Extra side buttons give nullopt, and the caller then drops the event.
std::optional<int> MouseButtonFor(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

// Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp. A left stick
// pushed fully up reports -32768, is clamped to -1 and comes out as 1 after the flip. Triggers and
// the X axes keep their sign.
float AxisValue(ControllerAxis axis, Sint16 raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // SDL's sticks count down as positive; the game's count up.
    if (axis == ControllerAxis::LeftY || axis == ControllerAxis::RightY) v = -v;
    return v;
}

// Sends a zero for each axis and an up for each button whether or not it was held, because nothing
// here remembers the controller's state. Receivers must therefore accept an up without a matching
// down. The casts need both enums to run from 0 to their count without gaps.
void ReleaseController(std::vector<InputEvent>& out) {
    for (int a = 0; a < kControllerAxisCount; ++a) {
        out.push_back(InputEvent::ControllerAxisMotion(static_cast<ControllerAxis>(a), 0.0f));
    }
    for (int b = 0; b < kControllerButtonCount; ++b) {
        out.push_back(InputEvent::ControllerButtonUp(static_cast<ControllerButton>(b)));
    }
}

void TranslateMouse(const SDL_Event& e, const SdlEventContext& c, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            bool fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            Vec2 p = MousePixels(e.motion.x, e.motion.y, c);
            // Outside touch mode motion is passed on with or without a button held. In touch mode
            // it becomes a move of finger 0 only while the left button is down, as a finger that
            // is not touching has no position. Motion made up from a real touch is skipped there,
            // since TranslateFinger already reports that touch.
            if (!c.touchMode) {
                out.push_back(InputEvent::MouseMove(p, MotionPixels(e.motion.xrel, e.motion.yrel, c), fromTouch));
            } else if (!fromTouch && (e.motion.state & SDL_BUTTON_LMASK) != 0) {
                out.push_back(InputEvent::TouchMove(0, p));
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            bool fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            std::optional<int> button = MouseButtonFor(e.button.button);
            // Checked before the mode is looked at, so an unnamed button adds nothing in either
            // mode.
            if (!button) return;
            Vec2 p = MousePixels(e.button.x, e.button.y, c);
            if (!c.touchMode) {
                out.push_back(down ? InputEvent::MouseDown(*button, p, fromTouch)
                                   : InputEvent::MouseUp(*button, p, fromTouch));
            } else if (!fromTouch && *button == 0) {
                out.push_back(down ? InputEvent::TouchDown(0, p) : InputEvent::TouchUp(0, p));
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (c.touchMode) return;  // a phone has no wheel
            // SDL marks the wheel as flipped when the system's natural scrolling has reversed the
            // values; multiplying by -1 undoes that, so a flipped 1.5 is reported as -1.5.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back(InputEvent::MouseWheel(Vec2(e.wheel.preciseX * sign, e.wheel.preciseY * sign)));
            return;
        }
        default: return;
    }
}

void TranslateFinger(const SDL_Event& e, const SdlEventContext& c, std::vector<InputEvent>& out) {
    // Without this return, a click in touch mode could arrive twice: once as finger 0 from
    // TranslateMouse and once more here under SDL's own finger id.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
    int finger = FingerIdFor(e.tfinger.fingerId);
    Vec2 p = FingerPixels(e.tfinger.x, e.tfinger.y, c);
    switch (e.type) {
        case SDL_FINGERDOWN: out.push_back(InputEvent::TouchDown(finger, p)); return;
        case SDL_FINGERMOTION: out.push_back(InputEvent::TouchMove(finger, p)); return;
        case SDL_FINGERUP: out.push_back(InputEvent::TouchUp(finger, p)); return;
        default: return;
    }
}

}  // namespace

// Letters, 1 to 9 and F1 to F12 are mapped by their offset from the first key of the run, so
// KeyCode must list each run consecutively and in SDL's order. SDL_SCANCODE_C, for instance, lies
// 2 past A and becomes KeyCode::A + 2. Inserting an enumerator inside a run would shift the keys
// after it.
KeyCode KeyCodeForScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    }
    // SDL lists the top row 1..9 then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    }
    switch (s) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;  // either Enter confirms
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// SDL knows more buttons than are listed here, such as the guide button; those give nullopt and
// TranslateSdlEvent appends nothing for them.
std::optional<ControllerButton> ControllerButtonFor(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DPadRight;
        default: return std::nullopt;
    }
}

std::optional<ControllerAxis> ControllerAxisFor(int a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return ControllerAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return ControllerAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return ControllerAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return ControllerAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return ControllerAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return ControllerAxis::RightTrigger;
        default: return std::nullopt;
    }
}

int TranslateSdlEvent(const SDL_Event& e, const SdlEventContext& c, std::vector<InputEvent>& out) {
    // The helpers append a varying number of events, up to a whole controller's worth, so the
    // count is taken from the growth of the vector. Events already in it stay in place and are not
    // counted.
    size_t before = out.size();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat != 0) break;
            KeyCode k = KeyCodeForScancode(e.key.keysym.scancode);
            // None marks a key without an engine name; passing it on would make unrelated keys
            // look like one and the same key.
            if (k == KeyCode::None) break;
            out.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            TranslateMouse(e, c, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateFinger(e, c, out);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (std::optional<ControllerAxis> a = ControllerAxisFor(e.caxis.axis)) {
                out.push_back(InputEvent::ControllerAxisMotion(*a, AxisValue(*a, e.caxis.value)));
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (std::optional<ControllerButton> b = ControllerButtonFor(e.cbutton.button)) {
                out.push_back(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::ControllerButtonDown(*b)
                                                                 : InputEvent::ControllerButtonUp(*b));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ReleaseController(out);
            break;
        case SDL_WINDOWEVENT:
            // A single ReleaseAll stands for everything held, so this code need not know which
            // keys or buttons are down. Other window events append nothing.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back(InputEvent::ReleaseAll());
            break;
        default:
            break;
    }
    return static_cast<int>(out.size() - before);
}

SdlWindowCommand WindowCommandFor(const SDL_Event& e) {
    // Repeats must be ignored here too: holding F11 would otherwise switch fullscreen back and
    // forth for as long as the key stayed down.
    if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return SdlWindowCommand::None;
    const SDL_Keysym& k = e.key.keysym;
    bool alt = (k.mod & KMOD_ALT) != 0;
    bool ctrl = (k.mod & KMOD_CTRL) != 0;
    if (k.scancode == SDL_SCANCODE_F11) return SdlWindowCommand::ToggleFullscreen;
    // KMOD_ALT and KMOD_CTRL each cover the left and right key, so either side works. Enter
    // without Alt falls through and yields no command.
    if (alt && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER)) {
        return SdlWindowCommand::ToggleFullscreen;
    }
    // Shortcuts follow the printed letter (the layout), unlike the game's keys.
    if (ctrl && k.sym == SDLK_q) return SdlWindowCommand::Quit;
    if (k.scancode == SDL_SCANCODE_F12) return SdlWindowCommand::Screenshot;
    return SdlWindowCommand::None;
}

}  // namespace verdant
