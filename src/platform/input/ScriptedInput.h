// src/platform/input/ScriptedInput.h
// The input backend of tests and of the game's automation script: it queues the events a real
// device would, so everything it does takes effect at the next frame's snapshot, exactly like
// a player's input. It does not own the system; keep it no longer than the world.
//
//   ScriptedInput input(world);
//   input.PressKey(KeyCode::W);  world.RunFrame(0.1);   // Vertical ramps up
//   input.TouchBegin(0, {640, 360}); world.RunFrame(1 / 60.0);  // a tap begins
#pragma once

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

namespace verdant {

class World;

/// Queues scripted keys, mouse, touches and controller input into an InputSystem.
class ScriptedInput {
public:
    /// Drives the given system.
    explicit ScriptedInput(InputSystem& target) : system(target) {}
    /// Drives the world's input system (made when missing).
    explicit ScriptedInput(World& world);

    /// Like a touch screen under SDL: each touch of the first finger also queues mouse events flagged
    /// as made up from a touch, which the system must drop (off by default).
    bool synthesizeMouseFromTouches = false;

    /// A key goes down.
    void PressKey(KeyCode key) { system.Queue(InputEvent::KeyDown(key)); }
    /// A key comes up.
    void ReleaseKey(KeyCode key) { system.Queue(InputEvent::KeyUp(key)); }
    /// Press and release: down in the next frame, up in the one after.
    void TapKey(KeyCode key) {
        PressKey(key);
        ReleaseKey(key);
    }

    /// The mouse moves to position (pixels, origin lower-left); the motion is the step from the last position.
    void MoveMouse(Vec2 position);
    /// A mouse button (0 left, 1 right, 2 middle) goes down where the mouse is.
    void PressMouse(int button = 0) { system.Queue(InputEvent::MouseDown(button, mouse)); }
    /// A mouse button comes up where the mouse is.
    void ReleaseMouse(int button = 0) { system.Queue(InputEvent::MouseUp(button, mouse)); }
    /// Moves there, presses and releases: a click over the next two frames.
    void Click(Vec2 position, int button = 0) {
        MoveMouse(position);
        PressMouse(button);
        ReleaseMouse(button);
    }
    /// The wheel turns by steps (y positive away from the player).
    void Scroll(Vec2 steps) { system.Queue(InputEvent::MouseWheel(steps)); }
    /// Where the scripted mouse is.
    Vec2 mousePosition() const { return mouse; }

    /// A finger touches down.
    void TouchBegin(int fingerId, Vec2 position);
    /// A finger moves.
    void TouchMove(int fingerId, Vec2 position);
    /// A finger lifts.
    void TouchEnd(int fingerId, Vec2 position);
    /// The platform cancels a finger.
    void TouchCancel(int fingerId);

    /// The controller's sticks (-1..1, y positive up).
    void SetControllerAxes(Vec2 leftStick, Vec2 rightStick) { system.SetControllerAxes(leftStick, rightStick); }
    /// A controller button goes down.
    void PressControllerButton(ControllerButton b) { system.Queue(InputEvent::ControllerButtonDown(b)); }
    /// A controller button comes up.
    void ReleaseControllerButton(ControllerButton b) { system.Queue(InputEvent::ControllerButtonUp(b)); }
    /// Everything held lets go (as when the window loses focus).
    void ReleaseAll() { system.Queue(InputEvent::ReleaseAll()); }

private:
    InputSystem& system;
    Vec2 mouse;
    int mouseFinger = -1;  // the finger whose touches are mirrored as mouse events, -1 when none
};

}  // namespace verdant
