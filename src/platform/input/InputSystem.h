// src/platform/input/InputSystem.h
// The per-world input service. A backend queues raw events between frames (Queue); at the start of
// each frame (OnFrameBegin, the first step of the frame loop) the system folds them into this frame's
// snapshot, which stays fixed for the whole frame. Game code reads it through the Input facade
// (Input.h); the UI event system reads the raw device state from here.
//
// Rules of the snapshot:
//  - Each key, button and finger changes at most once per frame. A press and release that both
//    arrive between two frames read "down (and held)" in one frame and "up" in the next, so a quick
//    tap is never lost; the later events of that key wait one frame.
//  - Touches drive the primary pointer: the first finger to touch down while no finger drives it
//    becomes the primary finger; it presses mouse button 0 and moves the mouse position, so
//    mouse-driven code works on a phone (turn off with simulateMouseWithTouches). Mouse events the
//    platform synthesises from touches (flagged fromTouch) are dropped, so a tap counts once.
//  - Named axes: "Horizontal" (A/D and the arrows, left stick X), "Vertical" (S/W and the arrows,
//    left stick Y), "Mouse X" / "Mouse Y" (pointer motion this frame in pixels x 0.1, right stick for
//    controller look), "Mouse ScrollWheel" (wheel steps x 0.1). Keyboard axes move toward the
//    pressed direction at 3 units a second, fall back to 0 at 3 units a second, and snap to 0 first
//    when the opposite key is pressed (the snap frame already moves toward the new side). Values
//    under 0.001 read 0. Sticks read directly, with a dead zone. When several sources feed one axis,
//    the one with the largest magnitude wins. Smoothing runs on real (unscaled) time, so menus work
//    while the game is paused.
//  - Named buttons: "Jump" (Space, controller A), "Submit" (Return, controller A), "Cancel"
//    (Escape, controller B).
#pragma once

#include "platform/core/EngineService.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Math.h"

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

class World;

/// Held this frame, went down this frame, came up this frame.
struct ButtonState {
    bool held = false;  ///< down during this frame
    bool down = false;  ///< went down at the start of this frame
    bool up = false;    ///< came up at the start of this frame
};

/// A mouse in one frame: position, motion and buttons 0 (left), 1 (right), 2 (middle).
struct MouseState {
    Vec2 position;          ///< pixels, origin lower-left
    Vec2 delta;             ///< motion this frame in pixels
    Vec2 scrollDelta;       ///< wheel steps this frame
    ButtonState buttons[3]; ///< left, right, middle
    bool present = false;   ///< a mouse (or, for the game's mouse, a touch) has reported at least once
};

/// The pointer whose press means "the player tapped or clicked": the left mouse button or the primary finger.
struct PrimaryPointerState {
    ButtonState button;      ///< pressed state
    Vec2 position;           ///< pixels, origin lower-left
    int pointerId = -1;      ///< -1 for the mouse, else the finger id
};

/// Turns queued backend events into one input snapshot per frame.
class InputSystem : public EngineService {
public:
    /// A system for world (made by world.GetOrAddService<InputSystem>()).
    explicit InputSystem(World& world);

    /// Builds this frame's snapshot from the events queued since the last frame.
    void OnFrameBegin() override;
    /// Going to the background releases everything held, so no key stays stuck.
    void OnPause(bool paused) override;

    // ---- backend side ----
    /// Queues one event for the next frame's snapshot.
    void Queue(const InputEvent& event);
    /// Queues the controller's stick positions (-1..1, y positive up) for the next frame.
    void SetControllerAxes(Vec2 leftStick, Vec2 rightStick);
    /// Events waiting for the next snapshot.
    size_t PendingEventCount() const { return queue.size(); }
    /// Lets go of everything held from the next snapshot on and brings the keyboard axes to rest at
    /// once, without their fall-back: something covers the game (a full-screen ad) and nothing may
    /// go on moving behind it. Keys still held down must be pressed again.
    void ReleaseAll();

    // ---- tunables ----
    /// The primary finger drives mouse button 0 and the mouse position (default on).
    bool simulateMouseWithTouches = true;
    /// Controller look: a stick held fully over reads like this many units of "Mouse X" a second.
    float controllerLookSpeed = 60.0f;
    /// Stick readings below this magnitude per axis read 0; the rest is rescaled to reach 1.
    float controllerDeadZone = 0.19f;

    // ---- this frame's snapshot ----
    /// The key is down this frame.
    bool GetKey(KeyCode key) const;
    /// The key went down this frame.
    bool GetKeyDown(KeyCode key) const;
    /// The key came up this frame.
    bool GetKeyUp(KeyCode key) const;
    /// Some key, mouse button, controller button or finger is down.
    bool anyKey() const;
    /// Some key, mouse button, controller button or finger went down this frame.
    bool anyKeyDown() const;

    /// The mouse as game code sees it (includes the primary finger when simulating).
    const MouseState& mouse() const { return gameMouse; }
    /// The physical mouse only (the UI event system handles touches itself).
    const MouseState& deviceMouse() const { return device; }
    /// This frame's touches in the order the fingers came down.
    const std::vector<Touch>& touches() const { return touchList; }
    /// The primary pointer (mouse button 0 or the primary finger).
    const PrimaryPointerState& primaryPointer() const { return primary; }

    /// A named axis, smoothed (see the top of this file); 0 with a warning for an unknown name.
    float GetAxis(std::string_view name) const;
    /// A named axis without smoothing: -1, 0 or 1 for keys, the dead-zoned value for sticks.
    float GetAxisRaw(std::string_view name) const;
    /// A named button is held.
    bool GetButton(std::string_view name) const;
    /// A named button went down this frame.
    bool GetButtonDown(std::string_view name) const;
    /// A named button came up this frame (and no other source of it is still held).
    bool GetButtonUp(std::string_view name) const;

    /// The UI's event system marks each pointer (-1 the mouse, else a finger id) that is over a UI
    /// element this frame, right after the snapshot; the marks are cleared with the next snapshot.
    void SetPointerOverUI(int pointerId);
    /// The pointer is over a UI element this frame (false in a world without UI events).
    bool IsPointerOverUI(int pointerId) const;

    /// A controller button's state this frame.
    const ButtonState& GetControllerButton(ControllerButton b) const;
    /// A controller axis as reported (no dead zone).
    float GetControllerAxis(ControllerAxis a) const;

private:
    enum class AxisKind { Keys, Stick, MouseX, MouseY, StickLookX, StickLookY, Wheel };
    struct AxisEntry {
        std::string name;
        AxisKind kind = AxisKind::Keys;
        KeyCode negative = KeyCode::None, positive = KeyCode::None;
        KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
        ControllerAxis stick = ControllerAxis::LeftX;
        float value = 0.0f;  // smoothed value (keys) or this frame's value (others)
        float raw = 0.0f;
    };
    struct ButtonEntry {
        std::string name;
        KeyCode key = KeyCode::None;
        ControllerButton pad = ControllerButton::A;
    };
    struct TouchRecord {
        Touch touch;
        Vec2 lastFramePosition;
        bool moved = false;
    };
    struct Blocked {  // controls that already changed this frame; their later events wait
        std::bitset<kKeyCodeCount> keys;
        std::bitset<kControllerButtonCount> pad;
        bool mouse = false;
        std::vector<int> fingers;
    };

    void BeginSnapshot();
    void Process(const InputEvent& e, Blocked& blocked, std::vector<InputEvent>& carry);
    bool ApplyKey(const InputEvent& e);
    bool ApplyMouse(const InputEvent& e);
    bool ApplyTouch(const InputEvent& e);
    bool ApplyPad(const InputEvent& e);
    void FinishSnapshot();
    void UpdateAxes(float dt);
    TouchRecord* FindTouch(int finger);
    const AxisEntry* FirstAxis(std::string_view name) const;
    const ButtonEntry* FirstButton(std::string_view name) const;
    float Dead(float v) const;
    void WarnUnknown(const char* what, std::string_view name) const;

    World& home;
    std::vector<InputEvent> queue;
    std::bitset<kKeyCodeCount> keysHeld, keysDown, keysUp;
    MouseState device, gameMouse;
    bool deviceReportedThisFrame = false;
    bool touchDroveMouse = false;  // a finger has stood in for the mouse
    std::vector<TouchRecord> touchRecords;
    std::vector<Touch> touchList;
    std::optional<int> primaryFinger;
    PrimaryPointerState primary;
    Vec2 pointerPosition;  // last position of whatever drove the primary pointer
    float padAxes[kControllerAxisCount] = {};
    ButtonState padButtons[kControllerButtonCount];
    std::vector<int> pointersOverUI;
    std::vector<AxisEntry> axes;
    std::vector<ButtonEntry> buttons;
    mutable std::vector<std::string> warnedNames;  // unknown axis and button names already reported
};

}  // namespace verdant
