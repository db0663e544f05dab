/*
 * Turns one pointer's press, drags and release into a stick reading. The press claims the stick by
 * storing the pointer's id, later events are checked against that id, and Follow works out the
 * reading and the handle's place together. ResetHandle clears both on release or disable.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace verdant {

void Joystick::ResetHandle() {
    input = Vec2();
    held = false;
    if (RectTransform* h = handle.Get()) h->anchoredPosition = Vec2();
}

void Joystick::OnPointerDown(PointerEventData& data) {
    if (held && data.pointerId != pointerId) return;  // another finger already has the stick
    held = true;
    pointerId = data.pointerId;
    Follow(data.position);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& data) {
    if (held && data.pointerId == pointerId) Follow(data.position);
}

void Joystick::OnPointerUp(PointerEventData& data) {
    if (held && data.pointerId == pointerId) ResetHandle();
}

void Joystick::Follow(Vec2 screen) {
    RectPlacement p = RectTransform::PlacementOf(gameObject());
    float radius = p.size.x * 0.5f;  // canvas units
    if (radius <= 0.0f) return;
    // ToLocal measures from the pivot, so subtracting the rectangle's centre makes the offset
    // right for any pivot.
    Vec2 local = glm::vec2(p.ToLocal(screen)) - glm::vec2(p.LocalRect().center());
    Vec2 v = glm::vec2(local) / radius;
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    float m = v.Magnitude();
    // With a radius of 100, a finger 150 to the right gives 1.5, cut to 1 here.
    if (m > 1.0f) v = glm::vec2(v) / m;
    input = m < deadZone ? Vec2() : v;
    // The handle shows the finger's clamped place even inside the dead zone.
    if (RectTransform* h = handle.Get()) h->anchoredPosition = glm::vec2(v) * (radius * handleRange);
}

}  // namespace verdant
