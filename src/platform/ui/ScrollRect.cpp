#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace verdant {

namespace {
constexpr float kSlack = 0.01f;  // pixels: float noise is not a move
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return Vec2(0.0f, 1.0f);
    Rect cr = c->GetScreenRect(), vr = v->GetScreenRect();
    float spareX = cr.width - vr.width, spareY = cr.height - vr.height;
    float x = spareX > kSlack ? Clamp01((vr.xMin() - cr.xMin()) / spareX) : 0.0f;
    float y = spareY > kSlack ? Clamp01(1.0f - (cr.yMax() - vr.yMax()) / spareY) : 1.0f;
    return Vec2(x, y);
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect cr = c->GetScreenRect(), vr = v->GetScreenRect();
    Vec2 move;
    if (horizontal && cr.width > vr.width) move.x = (vr.xMin() - Clamp01(value.x) * (cr.width - vr.width)) - cr.xMin();
    if (vertical && cr.height > vr.height) {
        move.y = (vr.yMax() + (1.0f - Clamp01(value.y)) * (cr.height - vr.height)) - cr.yMax();
    }
    MovePixels(move);
}

void ScrollRect::ScrollBy(Vec2 units) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 scale = c->parentPlacement().scale;
    MovePixels(glm::vec2(units) * glm::vec2(scale));
}

void ScrollRect::MovePixels(Vec2 pixels) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 before = c->anchoredPosition;
    Vec2 scale = c->parentPlacement().scale;
    if (horizontal && scale.x != 0.0f) c->anchoredPosition.x += pixels.x / scale.x;
    if (vertical && scale.y != 0.0f) c->anchoredPosition.y += pixels.y / scale.y;
    KeepInBoundsQuietly();
    if (c->anchoredPosition != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::KeepInBounds() {
    if (KeepInBoundsQuietly()) onValueChanged.Invoke(normalizedPosition());
}

bool ScrollRect::KeepInBoundsQuietly() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v || c == v) return false;
    Rect cr = c->GetScreenRect(), vr = v->GetScreenRect();
    Vec2 fix;
    if (horizontal) {
        if (cr.width <= vr.width || cr.xMin() > vr.xMin()) {
            fix.x = vr.xMin() - cr.xMin();  // small content, or a gap on the left: align left
        } else if (cr.xMax() < vr.xMax()) {
            fix.x = vr.xMax() - cr.xMax();
        }
    }
    if (vertical) {
        if (cr.height <= vr.height || cr.yMax() < vr.yMax()) {
            fix.y = vr.yMax() - cr.yMax();  // small content, or a gap at the top: align top
        } else if (cr.yMin() > vr.yMin()) {
            fix.y = vr.yMin() - cr.yMin();
        }
    }
    if (std::fabs(fix.x) <= kSlack && std::fabs(fix.y) <= kSlack) return false;
    Vec2 scale = c->parentPlacement().scale;
    if (scale.x != 0.0f) c->anchoredPosition.x += fix.x / scale.x;
    if (scale.y != 0.0f) c->anchoredPosition.y += fix.y / scale.y;
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button == 0) dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (data.button == 0 && dragging) MovePixels(data.delta);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button == 0) dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    Vec2 steps = data.scrollDelta;
    if (vertical) {
        ScrollBy(Vec2(horizontal ? -steps.x * scrollSensitivity : 0.0f, -steps.y * scrollSensitivity));
    } else if (horizontal) {
        float s = std::fabs(steps.y) > std::fabs(steps.x) ? steps.y : -steps.x;
        ScrollBy(Vec2(s * scrollSensitivity, 0.0f));
    }
}

void ScrollRect::OnEnable() { world().GetOrAddService<CanvasSystem>().AddUpkeep(*this); }

void ScrollRect::OnDisable() {
    dragging = false;
    world().GetOrAddService<CanvasSystem>().RemoveUpkeep(*this);
}

}  // namespace verdant
