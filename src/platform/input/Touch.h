// src/platform/input/Touch.h
// One finger on the touch screen as this frame's input snapshot sees it.
#pragma once

#include "platform/math/Math.h"

namespace verdant {

/// Where a finger is in its life. Ended and Canceled touches are reported for exactly one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen during this frame.
struct Touch {
    int fingerId = 0;        ///< stable for the finger's whole contact
    Vec2 position;           ///< pixels, origin lower-left
    Vec2 deltaPosition;      ///< movement since the last frame (zero in the Began frame)
    TouchPhase phase = TouchPhase::Began;  ///< this frame's phase
};

}  // namespace verdant
