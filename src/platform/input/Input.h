// src/platform/input/Input.h
// What game code reads: the current world's input snapshot for this frame (see InputSystem.h for how
// events become a snapshot, the named axes and buttons, and how touches drive the pointer).
//
//   if (Input::GetKeyDown(KeyCode::Escape)) panel->Close();
//   Vec3 move(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical"));
//   if (Input::PrimaryPointerDown()) TryPlant(Input::primaryPointerPosition());
//
// Key codes are physical key positions on a US layout (KeyCode.h). Positions are pixels with the
// origin at the lower-left corner. A world without an InputSystem reads as "nothing pressed"; the
// runtime adds the system at start-up (world.GetOrAddService<InputSystem>()).
//
// Touches and the mouse: with simulateMouseWithTouches on (the default), the primary finger presses
// mouse button 0 and moves mousePosition, so "GetMouseButtonDown(0)" code works on a phone; its
// movement also feeds "Mouse X" / "Mouse Y". Mouse events the platform makes up from touches are
// dropped, so one tap is one press. The UI's event system does not use the simulated mouse: it handles
// each finger as its own pointer.
#pragma once

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Math.h"

#include <string_view>

namespace verdant::Input {

/// The current world's input system, or null when it has none.
InputSystem* System();

/// The key is down this frame.
bool GetKey(KeyCode key);
/// The key went down this frame.
bool GetKeyDown(KeyCode key);
/// The key came up this frame.
bool GetKeyUp(KeyCode key);
/// Some key, button or finger is down.
bool anyKey();
/// Some key, button or finger went down this frame ("press any key").
bool anyKeyDown();

/// Mouse button 0 (left; also the primary finger), 1 (right) or 2 (middle) is down.
bool GetMouseButton(int button);
/// The mouse button went down this frame.
bool GetMouseButtonDown(int button);
/// The mouse button came up this frame.
bool GetMouseButtonUp(int button);
/// The pointer's position in pixels, origin lower-left.
Vec2 mousePosition();
/// Wheel steps this frame (y positive when turned away from the player).
Vec2 mouseScrollDelta();
/// A mouse has reported (or a finger stands in for one).
bool mousePresent();

/// A named axis, smoothed: "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel".
float GetAxis(std::string_view name);
/// A named axis without smoothing (-1, 0, 1 for keys).
float GetAxisRaw(std::string_view name);
/// A named button ("Jump", "Submit", "Cancel") is held.
bool GetButton(std::string_view name);
/// The named button went down this frame.
bool GetButtonDown(std::string_view name);
/// The named button came up this frame.
bool GetButtonUp(std::string_view name);

/// Fingers on the screen this frame, including ones that ended this frame.
int touchCount();
/// One of this frame's touches (0..touchCount-1); a default touch with a warning when out of range.
Touch GetTouch(int index);

/// The primary pointer went down this frame: the left mouse button or the primary finger.
bool PrimaryPointerDown();
/// The primary pointer is held.
bool PrimaryPointer();
/// The primary pointer came up this frame.
bool PrimaryPointerUp();
/// Where the primary pointer is (or last was), pixels from the lower-left.
Vec2 primaryPointerPosition();
/// -1 when the mouse drives the primary pointer, else the primary finger's id.
int primaryPointerId();

/// The primary pointer is over a UI element this frame: a tap meant for a button, not for the
/// garden below it (set by the UI's event system; world taps and camera drags skip it).
bool PrimaryPointerOverUI();
/// The pointer (-1 the mouse, else a finger id) is over a UI element this frame.
bool IsPointerOverUI(int pointerId);

/// Whether the primary finger drives mouse button 0 and the mouse position.
bool simulateMouseWithTouches();
/// Turns that on or off for the current world.
void SetSimulateMouseWithTouches(bool value);

/// A controller button is held.
bool GetControllerButton(ControllerButton button);
/// A controller button went down this frame.
bool GetControllerButtonDown(ControllerButton button);

}  // namespace verdant::Input
