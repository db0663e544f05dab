// src/player/TouchDrag.h
// The finger drag that turns the camera (CameraController, CameraRotation): the first finger that
// touches down inside the touch area owns the drag until it lifts or is cancelled; fingers that
// come down outside the area never turn anything, and one finger at a time owns the drag.
// Without a touch-area element the area is the whole screen less the interface: a finger that
// comes down on a button or on the joystick is not a drag.
#pragma once

#include "platform/input/Touch.h"
#include "platform/math/Math.h"
#include "platform/render/Rect.h"

namespace verdant {

class RectTransform;

namespace TouchDrag {

/// True when p lies in area: left and bottom edges included, right and top edges not.
bool InArea(const Rect& area, Vec2 p);

/// True when the touch lies in area and, with skipUI, not over an interface element.
bool Counts(const Rect& area, const Touch& touch, bool skipUI);

/// One frame of the drag. Takes a finger that began in area (see Counts) when none owns the drag,
/// and ends the drag when the owning finger lifted. Returns true with movement set when the owning
/// finger moved this frame while dragging.
bool Step(const Rect& area, bool skipUI, int& activeTouchId, bool& isDragging, Vec2& movement);

/// The screen rectangle of a UI element (lower-left corner, width and height); the whole screen
/// when there is none.
Rect ScreenRectOf(const RectTransform* area);

}  // namespace TouchDrag
}  // namespace verdant
