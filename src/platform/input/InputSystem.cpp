/*
 * Folds the input events that gathered since the last frame into one snapshot and answers game and
 * UI queries from it. OnFrameBegin clears the per-frame flags, replays the queue through Process,
 * derives the touches, the pointer and the game's mouse, and updates the axes last because they
 * read those results. The Apply functions return false when an event must not take effect in the
 * same frame as an earlier change; Process then carries that event and the later ones of the same
 * control to the next frame. Held state lives on from frame to frame, while down and up flags last
 * one frame.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// At 3 units a second a key axis needs a third of a second from rest to full: 0.05 per frame at 60
// frames a second.
constexpr float kKeyGravity = 3.0f;
constexpr float kKeySensitivity = 3.0f;
constexpr float kKeyDead = 0.001f;
constexpr float kMouseScale = 0.1f;
constexpr float kWheelScale = 0.1f;

// A finished touch stays in touchRecords until the next snapshot begins, so finding a record does
// not mean the finger is still down; these two tell the cases apart.
bool IsActive(TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary; }
bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
// Gives exactly -1, 0 or 1, which lets UpdateAxes compare the result directly with a key axis's
// raw value.
float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
// On equal magnitudes the first argument stays. With a key at -1 and a stick at 1 the key wins,
// because its entry comes earlier in axes.
float Larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

// Entries that share a name are separate sources of one axis. GetAxis and GetAxisRaw go through
// them in this order, so the order settles ties.
InputSystem::InputSystem(World& world) : home(world) {
    auto keys = [&](const char* name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
        AxisEntry e;
        e.name = name;
        e.kind = AxisKind::Keys;
        e.negative = neg;
        e.positive = pos;
        e.altNegative = altNeg;
        e.altPositive = altPos;
        axes.push_back(e);
    };
    // The stick argument matters only to the stick kinds; mouse and wheel entries keep the
    // default, which UpdateAxes does not read for them.
    auto other = [&](const char* name, AxisKind kind, ControllerAxis stick = ControllerAxis::LeftX) {
        AxisEntry e;
        e.name = name;
        e.kind = kind;
        e.stick = stick;
        axes.push_back(e);
    };
    keys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D);
    other("Horizontal", AxisKind::Stick, ControllerAxis::LeftX);
    keys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W);
    other("Vertical", AxisKind::Stick, ControllerAxis::LeftY);
    other("Mouse X", AxisKind::MouseX);
    other("Mouse X", AxisKind::StickLookX, ControllerAxis::RightX);
    other("Mouse Y", AxisKind::MouseY);
    other("Mouse Y", AxisKind::StickLookY, ControllerAxis::RightY);
    other("Mouse ScrollWheel", AxisKind::Wheel);
    // "Jump" and "Submit" share controller button A, so one press of it reports both in the same
    // frame.
    buttons.push_back({"Jump", KeyCode::Space, ControllerButton::A});
    buttons.push_back({"Submit", KeyCode::Return, ControllerButton::A});
    buttons.push_back({"Cancel", KeyCode::Escape, ControllerButton::B});
}

void InputSystem::Queue(const InputEvent& event) { queue.push_back(event); }

// Values go in as given; Process limits them to -1..1. Axis events never wait, so when this is
// called several times between frames the last call wins.
void InputSystem::SetControllerAxes(Vec2 leftStick, Vec2 rightStick) {
    Queue(InputEvent::ControllerAxisMotion(ControllerAxis::LeftX, leftStick.x));
    Queue(InputEvent::ControllerAxisMotion(ControllerAxis::LeftY, leftStick.y));
    Queue(InputEvent::ControllerAxisMotion(ControllerAxis::RightX, rightStick.x));
    Queue(InputEvent::ControllerAxisMotion(ControllerAxis::RightY, rightStick.y));
}

// Resuming queues nothing, so a key that was released here counts as held again only after a new
// KeyDown.
void InputSystem::OnPause(bool paused) {
    if (paused) Queue(InputEvent::ReleaseAll());
}

// The event lines up behind those already queued, so they are applied first. Key axes are zeroed
// here as well, since their smoothed value would otherwise glide back over several frames; the
// held flags stay as they are until the next snapshot.
void InputSystem::ReleaseAll() {
    Queue(InputEvent::ReleaseAll());
    for (AxisEntry& e : axes) {
        if (e.kind == AxisKind::Keys) e.value = e.raw = 0.0f;
    }
}

void InputSystem::OnFrameBegin() {
    BeginSnapshot();
    std::vector<InputEvent> pending;
    // Taking the whole batch out first leaves queue free for the carried events, so each event is
    // tried once per frame.
    pending.swap(queue);
    std::vector<InputEvent> carry;
    Blocked blocked;
    for (const InputEvent& e : pending) Process(e, blocked, carry);
    // Whatever waits goes first next frame, ahead of anything the backend queues meanwhile.
    queue = std::move(carry);
    FinishSnapshot();
    UpdateAxes(home.clock().unscaledDeltaTime);
}

// Clears what lasts one frame and keeps what is held. Finished touches must go before the primary
// finger is looked up, or that finger would never be given up.
void InputSystem::BeginSnapshot() {
    pointersOverUI.clear();
    keysDown.reset();
    keysUp.reset();
    for (ButtonState& b : device.buttons) b.down = b.up = false;
    device.delta = Vec2();
    device.scrollDelta = Vec2();
    deviceReportedThisFrame = false;
    for (ButtonState& b : padButtons) b.down = b.up = false;
    // A touch that ended or was cancelled has now been visible for one whole frame.
    touchRecords.erase(std::remove_if(touchRecords.begin(), touchRecords.end(),
                                      [](const TouchRecord& r) { return IsOver(r.touch.phase); }),
                       touchRecords.end());
    for (TouchRecord& r : touchRecords) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = Vec2();
        // Motion is measured from here: a finger at x 100 that moves to 104 and then to 110 within
        // one frame gets a delta of 10.
        r.lastFramePosition = r.touch.position;
        r.moved = false;
    }
    // The primary finger keeps its role through the frame in which it lifts, so button 0 can
    // report up. Only afterwards may a newly landed finger take over.
    if (primaryFinger && !FindTouch(*primaryFinger)) primaryFinger.reset();
}

// Routes one event to its Apply function, or to carry when its control is already waiting. Events
// for indexes outside the tables are dropped before they are used as an index.
void InputSystem::Process(const InputEvent& e, Blocked& blocked, std::vector<InputEvent>& carry) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            int k = static_cast<int>(e.key);
            if (k <= 0 || k >= kKeyCodeCount) return;
            // Later events must wait behind the first one. For down, up, down in one frame the up
            // waits; if the second down were tried now it would pass for a key repeat and be lost.
            // The three changes spread over three frames.
            if (blocked.keys[k]) {
                carry.push_back(e);
            } else if (!ApplyKey(e)) {
                blocked.keys[k] = true;
                carry.push_back(e);
            }
            return;
        }
        case T::MouseMove:
        case T::MouseDown:
        case T::MouseUp:
        case T::MouseWheel:
            if (e.fromTouch) return;  // the touch itself drives the pointer
            if (blocked.mouse) {
                carry.push_back(e);  // keep the mouse's events in order behind a waiting press
            } else if (!ApplyMouse(e)) {
                // One flag covers the whole mouse: while a left release waits, a right press, a
                // move or a wheel step behind it waits too.
                blocked.mouse = true;
                carry.push_back(e);
            }
            return;
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
        case T::TouchCancel: {
            auto& f = blocked.fingers;
            // Waiting goes by finger id, so other fingers still act in this frame.
            if (std::find(f.begin(), f.end(), e.fingerId) != f.end()) {
                carry.push_back(e);
            } else if (!ApplyTouch(e)) {
                f.push_back(e.fingerId);
                carry.push_back(e);
            }
            return;
        }
        case T::ControllerAxisMotion: {
            int a = static_cast<int>(e.controllerAxis);
            if (a < 0 || a >= kControllerAxisCount) return;
            // NaN and infinity become 0 so that they cannot spread into the axis values. An axis
            // has no down or up to preserve, so the latest value simply replaces the earlier one.
            padAxes[a] = std::isfinite(e.axisValue) ? Clamp(e.axisValue, -1.0f, 1.0f) : 0.0f;
            return;
        }
        case T::ControllerButtonDown:
        case T::ControllerButtonUp: {
            int b = static_cast<int>(e.controllerButton);
            if (b < 0 || b >= kControllerButtonCount) return;
            if (blocked.pad[b]) {
                carry.push_back(e);
            } else if (!ApplyPad(e)) {
                blocked.pad[b] = true;
                carry.push_back(e);
            }
            return;
        }
        // The releases are sent through Process like real ones, so a key pressed in this same
        // frame still shows its down and is released in the next.
        case T::ReleaseAll: {
            for (int k = 1; k < kKeyCodeCount; ++k) {
                if (keysHeld[k]) Process(InputEvent::KeyUp(static_cast<KeyCode>(k)), blocked, carry);
            }
            for (int b = 0; b < 3; ++b) {
                // Reusing the current position releases the button without moving the mouse.
                if (device.buttons[b].held) Process(InputEvent::MouseUp(b, device.position), blocked, carry);
            }
            // The ids are gathered first, so the list is not being walked while ApplyTouch changes
            // its records.
            std::vector<int> fingers;
            for (const TouchRecord& r : touchRecords) {
                if (IsActive(r.touch.phase)) fingers.push_back(r.touch.fingerId);
            }
            for (int f : fingers) Process(InputEvent::TouchCancel(f), blocked, carry);
            for (int b = 0; b < kControllerButtonCount; ++b) {
                if (!padButtons[b].held) continue;
                Process(InputEvent::ControllerButtonUp(static_cast<ControllerButton>(b)), blocked, carry);
            }
            for (float& a : padAxes) a = 0.0f;
            return;
        }
    }
}

// True means the event is finished with, even if it changed nothing; false means it must be tried
// again next frame. The caller has already checked the key's range.
bool InputSystem::ApplyKey(const InputEvent& e) {
    int k = static_cast<int>(e.key);
    if (e.type == InputEvent::Type::KeyDown) {
        if (keysHeld[k]) return true;   // key repeat
        if (keysUp[k]) return false;    // released this frame already: press next frame
        keysHeld[k] = keysDown[k] = true;
    } else {
        // A release without a press sets no up flag, so GetKeyUp reports only keys that were held.
        if (!keysHeld[k]) return true;
        if (keysDown[k]) return false;  // pressed this frame: release next frame
        keysHeld[k] = false;
        keysUp[k] = true;
    }
    return true;
}

bool InputSystem::ApplyMouse(const InputEvent& e) {
    using T = InputEvent::Type;
    // Set before the button checks, so a press that has to wait still counts as a sign of the
    // mouse.
    device.present = true;
    deviceReportedThisFrame = true;
    if (e.type == T::MouseWheel) {
        // Wheel steps add up within a frame: events of 1 and 2 give 3, which "Mouse ScrollWheel"
        // reads as 0.3.
        device.scrollDelta = glm::vec2(device.scrollDelta) + glm::vec2(e.delta);
        return true;
    }
    if (e.type == T::MouseMove) {
        // The last position counts but motion adds up: moves of 4 and 6 pixels give a delta of 10,
        // which "Mouse X" reads as 1.0.
        device.position = e.position;
        device.delta = glm::vec2(device.delta) + glm::vec2(e.delta);
        return true;
    }
    // Other buttons are consumed without effect; returning false would hold up the whole mouse.
    if (e.button < 0 || e.button > 2) return true;
    ButtonState& b = device.buttons[e.button];
    if (e.type == T::MouseDown) {
        if (b.held) return true;
        if (b.up) return false;
        b.held = b.down = true;
    } else {
        if (!b.held) return true;
        if (b.down) return false;
        b.held = false;
        b.up = true;
    }
    // Reached only when the button really changed, so a waiting press brings its position along
    // when it is applied.
    device.position = e.position;
    return true;
}

// Follows one finger through its phases. Moves and lifts for a finger that is unknown or already
// finished are ignored.
bool InputSystem::ApplyTouch(const InputEvent& e) {
    using T = InputEvent::Type;
    TouchRecord* r = FindTouch(e.fingerId);
    switch (e.type) {
        case T::TouchDown:
            if (!r) {
                TouchRecord made;
                made.touch.fingerId = e.fingerId;
                made.touch.position = e.position;
                made.touch.phase = TouchPhase::Began;
                made.lastFramePosition = e.position;
                // Appending keeps the records in the order the fingers came down, which touches()
                // and the choice of primary finger rely on.
                touchRecords.push_back(made);
                return true;
            }
            if (IsOver(r->touch.phase)) return false;  // the finger's last contact ends this frame
            [[fallthrough]];                            // a repeated down is a move
        case T::TouchMove:
            if (!r || IsOver(r->touch.phase)) return true;
            r->touch.position = e.position;
            // In its first frame a touch takes the new position but stays Began with no motion.
            if (r->touch.phase != TouchPhase::Began) r->moved = true;
            return true;
        case T::TouchUp:
        case T::TouchCancel:
            if (!r || IsOver(r->touch.phase)) return true;
            if (r->touch.phase == TouchPhase::Began) return false;  // let the Began frame be seen
            if (e.type == T::TouchUp) {
                r->touch.position = e.position;
                r->touch.phase = TouchPhase::Ended;
            } else {
                // A cancel carries no position of its own, so the touch ends where it was last
                // seen.
                r->touch.phase = TouchPhase::Canceled;
            }
            return true;
        default:
            return true;
    }
}

// Same rule as ApplyKey, one controller button at a time; Process has already checked the index.
bool InputSystem::ApplyPad(const InputEvent& e) {
    ButtonState& b = padButtons[static_cast<int>(e.controllerButton)];
    if (e.type == InputEvent::Type::ControllerButtonDown) {
        if (b.held) return true;
        if (b.up) return false;
        b.held = b.down = true;
    } else {
        if (!b.held) return true;
        if (b.down) return false;
        b.held = false;
        b.up = true;
    }
    return true;
}

// Derives the public views from the records once all events are in: touch motion first, then the
// primary pointer, then the game's mouse, which copies from both.
void InputSystem::FinishSnapshot() {
    touchList.clear();
    for (TouchRecord& r : touchRecords) {
        Touch& t = r.touch;
        if (t.phase != TouchPhase::Began) t.deltaPosition = glm::vec2(t.position) - glm::vec2(r.lastFramePosition);
        // Needs a real change of place: a finger that goes from 100 to 105 and back to 100 within
        // the frame stays Stationary.
        bool moved = r.moved && t.deltaPosition != glm::vec2(0.0f);
        if (t.phase == TouchPhase::Stationary && moved) t.phase = TouchPhase::Moved;
        touchList.push_back(t);
    }

    // Only a finger that lands in this frame can become primary, so one already resting on the
    // screen does not take over when the primary lifts.
    if (!primaryFinger) {
        for (const TouchRecord& r : touchRecords) {
            if (r.touch.phase == TouchPhase::Began) {
                primaryFinger = r.touch.fingerId;
                break;
            }
        }
    }
    const TouchRecord* finger = primaryFinger ? FindTouch(*primaryFinger) : nullptr;
    const ButtonState& left = device.buttons[0];
    primary.button.down = left.down || (finger && finger->touch.phase == TouchPhase::Began);
    primary.button.up = left.up || (finger && IsOver(finger->touch.phase));
    primary.button.held = left.held || (finger && IsActive(finger->touch.phase));
    // A finger takes precedence over the mouse. With neither reporting, the pointer stays where it
    // was, for example at the spot where the last finger lifted.
    if (finger) {
        pointerPosition = finger->touch.position;
    } else if (deviceReportedThisFrame) {
        pointerPosition = device.position;
    }
    primary.position = pointerPosition;
    primary.pointerId = finger ? finger->touch.fingerId : -1;

    // Works on a copy, so deviceMouse() keeps showing the physical mouse without any touch mixed
    // in.
    gameMouse = device;
    if (simulateMouseWithTouches) {
        gameMouse.buttons[0] = primary.button;
        gameMouse.position = pointerPosition;
        // The jump from the old pointer position to a new finger is not counted as motion.
        if (finger && finger->touch.phase != TouchPhase::Began) {
            gameMouse.delta = glm::vec2(gameMouse.delta) + glm::vec2(finger->touch.deltaPosition);
        }
        // Stays set from then on, so the game's mouse remains present after the finger lifts.
        if (finger) touchDroveMouse = true;
        gameMouse.present = device.present || touchDroveMouse;
    }
}

// Stretches the range beyond the dead zone to 0..1, so output starts from 0 at its edge instead of
// jumping. With a zone of 0.19, a reading of 0.595 gives 0.405 / 0.81 = 0.5.
float InputSystem::Dead(float v) const {
    float a = std::fabs(v);
    // The upper limit of 0.99 keeps the divisor below from reaching zero.
    float dz = Clamp(controllerDeadZone, 0.0f, 0.99f);
    if (a <= dz) return 0.0f;
    return Sign(v) * std::min(1.0f, (a - dz) / (1.0f - dz));
}

void InputSystem::UpdateAxes(float dt) {
    for (AxisEntry& e : axes) {
        switch (e.kind) {
            case AxisKind::Keys: {
                bool pos = keysHeld[static_cast<int>(e.positive)] || keysHeld[static_cast<int>(e.altPositive)];
                bool neg = keysHeld[static_cast<int>(e.negative)] || keysHeld[static_cast<int>(e.altNegative)];
                // Opposite keys held together cancel to 0, and the smoothed value then falls back
                // as if neither were pressed.
                e.raw = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
                if (e.raw != 0.0f) {
                    // From 0.6 with the opposite key pressed and a frame of 0.02 s, the value
                    // drops to 0 and ends the frame at -0.06.
                    if (e.value != 0.0f && Sign(e.value) != e.raw) e.value = 0.0f;  // snap
                    e.value = MoveTowards(e.value, e.raw, kKeySensitivity * dt);
                } else {
                    e.value = MoveTowards(e.value, 0.0f, kKeyGravity * dt);
                }
                break;
            }
            case AxisKind::Stick:
                e.raw = e.value = Dead(padAxes[static_cast<int>(e.stick)]);
                break;
            case AxisKind::MouseX:
                // Mouse motion is already an amount per frame, so it is not multiplied by dt.
                e.raw = e.value = gameMouse.delta.x * kMouseScale;
                break;
            case AxisKind::MouseY:
                e.raw = e.value = gameMouse.delta.y * kMouseScale;
                break;
            case AxisKind::StickLookX:
            case AxisKind::StickLookY:
                // A stick reports a position, so dt turns it into an amount per frame. Full tilt
                // at speed 60 over 0.02 s gives 1.2, the same as 12 pixels of mouse motion.
                e.raw = e.value = Dead(padAxes[static_cast<int>(e.stick)]) * controllerLookSpeed * dt;
                break;
            case AxisKind::Wheel:
                e.raw = e.value = gameMouse.scrollDelta.y * kWheelScale;
                break;
        }
    }
}

// The pointer is good only until touchRecords gains or loses an element.
InputSystem::TouchRecord* InputSystem::FindTouch(int finger) {
    for (TouchRecord& r : touchRecords) {
        if (r.touch.fingerId == finger) return &r;
    }
    return nullptr;
}

// Tells a known name from an unknown one; the getters still go through all entries, since several
// may share the name.
const InputSystem::AxisEntry* InputSystem::FirstAxis(std::string_view name) const {
    for (const AxisEntry& e : axes) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const InputSystem::ButtonEntry* InputSystem::FirstButton(std::string_view name) const {
    for (const ButtonEntry& b : buttons) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

bool InputSystem::GetKey(KeyCode key) const {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && keysHeld[k];
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && keysDown[k];
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && keysUp[k];
}

// The primary button is tested separately because gameMouse leaves the finger out when
// simulateMouseWithTouches is off.
bool InputSystem::anyKey() const {
    if (keysHeld.any() || primary.button.held) return true;
    for (const ButtonState& b : gameMouse.buttons) {
        if (b.held) return true;
    }
    for (const ButtonState& b : padButtons) {
        if (b.held) return true;
    }
    return false;
}

bool InputSystem::anyKeyDown() const {
    if (keysDown.any() || primary.button.down) return true;
    for (const ButtonState& b : gameMouse.buttons) {
        if (b.down) return true;
    }
    for (const ButtonState& b : padButtons) {
        if (b.down) return true;
    }
    return false;
}

void InputSystem::WarnUnknown(const char* what, std::string_view name) const {
    // Once per name: game code asks every frame, and one line says all there is to say.
    if (std::find(warnedNames.begin(), warnedNames.end(), name) != warnedNames.end()) return;
    // The list is mutable so that the const getters can record a name here.
    warnedNames.emplace_back(name);
    Log::Warning(std::string("[InputSystem] Unknown ") + what + " \"" + std::string(name) +
                 "\"; it reads as not pressed.");
}

float InputSystem::GetAxis(std::string_view name) const {
    if (!FirstAxis(name)) {
        WarnUnknown("axis", name);
        return 0.0f;
    }
    float best = 0.0f;
    for (const AxisEntry& e : axes) {
        if (e.name != name) continue;
        float v = e.value;
        // Cuts off only what is returned; the stored value goes on moving toward its target.
        if (e.kind == AxisKind::Keys && std::fabs(v) < kKeyDead) v = 0.0f;
        best = Larger(best, v);
    }
    return best;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    if (!FirstAxis(name)) {
        WarnUnknown("axis", name);
        return 0.0f;
    }
    float best = 0.0f;
    for (const AxisEntry& e : axes) {
        if (e.name == name) best = Larger(best, e.raw);
    }
    return best;
}

bool InputSystem::GetButton(std::string_view name) const {
    for (const ButtonEntry& b : buttons) {
        if (b.name == name && (GetKey(b.key) || padButtons[static_cast<int>(b.pad)].held)) return true;
    }
    // Reached only when nothing matched as held, so the extra lookup separates an unknown name
    // from a button at rest.
    if (!FirstButton(name)) WarnUnknown("button", name);
    return false;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    for (const ButtonEntry& b : buttons) {
        if (b.name == name && (GetKeyDown(b.key) || padButtons[static_cast<int>(b.pad)].down)) return true;
    }
    if (!FirstButton(name)) WarnUnknown("button", name);
    return false;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    bool up = false;
    for (const ButtonEntry& b : buttons) {
        if (b.name == name && (GetKeyUp(b.key) || padButtons[static_cast<int>(b.pad)].up)) up = true;
    }
    if (!FirstButton(name)) WarnUnknown("button", name);
    // With Space released while controller A is still held, "Jump" gives false; it reports up only
    // when its last source lets go.
    return up && !GetButton(name);
}

void InputSystem::SetPointerOverUI(int pointerId) {
    // Each id is kept once, even if the UI marks the same pointer several times in a frame.
    if (!IsPointerOverUI(pointerId)) pointersOverUI.push_back(pointerId);
}

bool InputSystem::IsPointerOverUI(int pointerId) const {
    return std::find(pointersOverUI.begin(), pointersOverUI.end(), pointerId) != pointersOverUI.end();
}

const ButtonState& InputSystem::GetControllerButton(ControllerButton b) const {
    // A static object, so the reference returned for an index out of range stays valid after the
    // call.
    static const ButtonState none;
    int i = static_cast<int>(b);
    return i >= 0 && i < kControllerButtonCount ? padButtons[i] : none;
}

float InputSystem::GetControllerAxis(ControllerAxis a) const {
    int i = static_cast<int>(a);
    return i >= 0 && i < kControllerAxisCount ? padAxes[i] : 0.0f;
}

}  // namespace verdant
