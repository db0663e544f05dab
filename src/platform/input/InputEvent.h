// src/platform/input/InputEvent.h
// What a backend (the desktop window, the scripted input of tests and automation) hands to the
// InputSystem between frames. Positions are already in the engine's screen convention: pixels with the
// origin at the LOWER-LEFT corner (a backend whose platform counts from the top flips y itself).
#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

#include <cstdint>

namespace verdant {

/// One raw input event, queued by a backend and folded into the next frame's snapshot.
struct InputEvent {
    /// What happened.
    enum class Type : uint8_t {
        KeyDown, KeyUp,                      ///< key
        MouseMove,                           ///< position, delta = motion in pixels
        MouseDown, MouseUp,                  ///< button 0 left, 1 right, 2 middle; position
        MouseWheel,                          ///< delta in wheel steps, y positive = away from the player
        TouchDown, TouchMove, TouchUp, TouchCancel,  ///< fingerId, position
        ControllerAxisMotion,                ///< controllerAxis, axisValue
        ControllerButtonDown, ControllerButtonUp,    ///< controllerButton
        ReleaseAll,                          ///< focus lost or app paused: everything held lets go
    };

    Type type = Type::MouseMove;   ///< what happened
    KeyCode key = KeyCode::None;   ///< the key (key events)
    int button = 0;                ///< the mouse button (mouse button events)
    int fingerId = 0;              ///< the finger (touch events)
    ControllerButton controllerButton = ControllerButton::A;  ///< the button (controller button events)
    ControllerAxis controllerAxis = ControllerAxis::LeftX;    ///< the axis (controller axis events)
    float axisValue = 0.0f;        ///< the axis position (controller axis events)
    Vec2 position;                 ///< pixels, origin lower-left (mouse and touch events)
    Vec2 delta;                    ///< mouse motion in pixels, or wheel steps
    /// A mouse event the platform made up from a touch (SDL_TOUCH_MOUSEID); the system drops these,
    /// since it drives the pointer from the touches themselves and one tap must count once.
    bool fromTouch = false;

    /// A key went down.
    static InputEvent KeyDown(KeyCode k) { return Make(Type::KeyDown, [&](InputEvent& e) { e.key = k; }); }
    /// A key came up.
    static InputEvent KeyUp(KeyCode k) { return Make(Type::KeyUp, [&](InputEvent& e) { e.key = k; }); }
    /// The mouse moved to position by motion pixels.
    static InputEvent MouseMove(Vec2 position, Vec2 motion, bool fromTouch = false) {
        return Make(Type::MouseMove, [&](InputEvent& e) {
            e.position = position;
            e.delta = motion;
            e.fromTouch = fromTouch;
        });
    }
    /// A mouse button went down at position.
    static InputEvent MouseDown(int button, Vec2 position, bool fromTouch = false) {
        return ButtonEvent(Type::MouseDown, button, position, fromTouch);
    }
    /// A mouse button came up at position.
    static InputEvent MouseUp(int button, Vec2 position, bool fromTouch = false) {
        return ButtonEvent(Type::MouseUp, button, position, fromTouch);
    }
    /// The wheel turned by steps (x sideways, y away from the player positive).
    static InputEvent MouseWheel(Vec2 steps) { return Make(Type::MouseWheel, [&](InputEvent& e) { e.delta = steps; }); }
    /// A finger touched down.
    static InputEvent TouchDown(int finger, Vec2 position) { return TouchEvent(Type::TouchDown, finger, position); }
    /// A finger moved.
    static InputEvent TouchMove(int finger, Vec2 position) { return TouchEvent(Type::TouchMove, finger, position); }
    /// A finger lifted.
    static InputEvent TouchUp(int finger, Vec2 position) { return TouchEvent(Type::TouchUp, finger, position); }
    /// The platform took a finger away (a call came in, a system gesture).
    static InputEvent TouchCancel(int finger) { return TouchEvent(Type::TouchCancel, finger, Vec2()); }
    /// A controller axis moved to value.
    static InputEvent ControllerAxisMotion(ControllerAxis axis, float value) {
        return Make(Type::ControllerAxisMotion, [&](InputEvent& e) { e.controllerAxis = axis; e.axisValue = value; });
    }
    /// A controller button went down.
    static InputEvent ControllerButtonDown(ControllerButton b) {
        return Make(Type::ControllerButtonDown, [&](InputEvent& e) { e.controllerButton = b; });
    }
    /// A controller button came up.
    static InputEvent ControllerButtonUp(ControllerButton b) {
        return Make(Type::ControllerButtonUp, [&](InputEvent& e) { e.controllerButton = b; });
    }
    /// Everything held is released (keys, buttons, fingers, sticks).
    static InputEvent ReleaseAll() { return Make(Type::ReleaseAll, [](InputEvent&) {}); }

private:
    template <class F>
    static InputEvent Make(Type t, F&& fill) {
        InputEvent e;
        e.type = t;
        fill(e);
        return e;
    }
    static InputEvent ButtonEvent(Type t, int button, Vec2 position, bool fromTouch) {
        return Make(t, [&](InputEvent& e) {
            e.button = button;
            e.position = position;
            e.fromTouch = fromTouch;
        });
    }
    static InputEvent TouchEvent(Type t, int finger, Vec2 position) {
        return Make(t, [&](InputEvent& e) { e.fingerId = finger; e.position = position; });
    }
};

}  // namespace verdant
