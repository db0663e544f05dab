// src/platform/ui/Joystick.h
// The on-screen joystick of touch play: the player presses inside its circle and drags; the handle
// follows the finger up to the circle's edge and the joystick reads Horizontal / Vertical in -1..1
// (positive right and up). It answers to the one pointer that pressed it, so a second finger can
// look around the garden while the first walks. Releasing (or disabling) returns it to the centre.
//
// The circle is the element's own rectangle (radius: half its width); the handle is a child
// anchored at the centre. handleRange scales how far the handle travels.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEventData.h"

namespace verdant {

class RectTransform;

/// An on-screen stick driven by dragging its handle.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    /// Which axes the stick reads.
    enum class AxisOptions { Both, Horizontal, Vertical };

    Ref<RectTransform> handle;       ///< the knob (optional), a child anchored at the centre
    float handleRange = 1.0f;        ///< handle travel as a fraction of the radius
    float deadZone = 0.0f;           ///< magnitudes below this read zero
    AxisOptions axisOptions = AxisOptions::Both;  ///< axes that read

    /// -1 (left) .. 1 (right).
    float Horizontal() const { return input.x; }
    /// -1 (down) .. 1 (up).
    float Vertical() const { return input.y; }
    /// Both axes; its magnitude is at most 1.
    Vec2 Direction() const { return input; }
    /// True while a pointer holds the stick.
    bool IsHeld() const { return held; }
    /// Returns the handle to the centre, reads zero and lets go of the pointer.
    void ResetHandle();

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override { ResetHandle(); }

private:
    void Follow(Vec2 screen);

    Vec2 input;
    bool held = false;
    int pointerId = 0;
};

}  // namespace verdant
