/*
 * Scrolls a content rectangle behind a viewport by changing its anchoredPosition, and keeps a
 * scroll bar in step. Drags, the wheel, flings and SetNormalizedPosition all end in MovePixels,
 * which applies the enabled axes, clamps to the bounds and reports a real change. OnDrag also
 * estimates a speed, which Update spends after release. AfterLayout clamps again, because layout
 * may have resized the content, and then places the bar that EnsureParts built.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace verdant {

namespace {
constexpr float kSlack = 0.01f;         // pixels: float noise is not a move
constexpr float kBarWidth = 8.0f;       // canvas units: thin, but easy to see
constexpr float kBarInset = 4.0f;       // canvas units from the viewport's edge
constexpr float kMinHandle = 0.08f;     // share of the track: a long list's handle still shows
constexpr float kStopSpeed = 1.0f;      // pixels per second: a fling this slow has stopped
constexpr float kDragBlend = 0.5f;      // weight of the newest drag step in the fling speed
const Color kTrackColor(0.0f, 0.0f, 0.0f, 0.25f);
const Color kHandleColor(1.0f, 1.0f, 1.0f, 0.7f);
}  // namespace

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
    // An axis with nothing to scroll reports its start, 0 for left and 1 for top, which also
    // avoids dividing by a spare length near zero.
    float x = spareX > kSlack ? Clamp01((vr.xMin() - cr.xMin()) / spareX) : 0.0f;
    // Content 1000 tall in a view of 400 has 600 to spare; with its top 150 above the view's top,
    // y is 1 - 150 / 600 = 0.75.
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
        // This inverts normalizedPosition: find where the content's top edge must lie for the
        // value, then move by the difference from where it is now.
        move.y = (vr.yMax() + (1.0f - Clamp01(value.y)) * (cr.height - vr.height)) - cr.yMax();
    }
    MovePixels(move);
}

void ScrollRect::ScrollBy(Vec2 units) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 scale = c->parentPlacement().scale;
    // Canvas units become pixels here because MovePixels divides by the same scale.
    MovePixels(glm::vec2(units) * glm::vec2(scale));
}

void ScrollRect::MovePixels(Vec2 pixels) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 before = c->anchoredPosition;
    Vec2 scale = c->parentPlacement().scale;
    // anchoredPosition is measured in the parent's frame, so the parent's scale applies, not the
    // content's own.
    if (horizontal && scale.x != 0.0f) c->anchoredPosition.x += pixels.x / scale.x;
    if (vertical && scale.y != 0.0f) c->anchoredPosition.y += pixels.y / scale.y;
    KeepInBoundsQuietly();
    // The comparison comes after clamping, so pushing against an end that gives no way raises no
    // event.
    if (c->anchoredPosition != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::KeepInBounds() {
    if (KeepInBoundsQuietly()) onValueChanged.Invoke(normalizedPosition());
}

// Returns whether it moved the content but raises no event itself, so MovePixels can report a move
// and its correction once.
bool ScrollRect::KeepInBoundsQuietly() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    // With no viewport set, View falls back to this object's own rectangle; content that is that
    // same rectangle has nothing to be aligned to.
    if (!c || !v || c == v) return false;
    Rect cr = c->GetScreenRect(), vr = v->GetScreenRect();
    Vec2 fix;
    if (horizontal) {
        // Small content must be tested first: it can leave gaps on both sides, and only one edge
        // can be aligned.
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
    // Without this tolerance, rounding left over from an earlier correction could count as a new
    // move each time the bounds are checked.
    if (std::fabs(fix.x) <= kSlack && std::fabs(fix.y) <= kSlack) return false;
    Vec2 scale = c->parentPlacement().scale;
    if (scale.x != 0.0f) c->anchoredPosition.x += fix.x / scale.x;
    if (scale.y != 0.0f) c->anchoredPosition.y += fix.y / scale.y;
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    // A finger put on a moving list catches it, so the row under it can be tapped.
    if (data.button == 0) flingVelocity = Vec2();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != 0) return;
    dragging = true;
    flingVelocity = Vec2();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (data.button != 0 || !dragging) return;
    MovePixels(data.delta);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        glm::vec2 now = glm::vec2(data.delta) / dt;
        // A step of 10 pixels in 0.02 seconds is 500 pixels per second; from rest the estimate
        // goes to 250, then 375 if the pace holds. Blending keeps one uneven frame from deciding
        // the fling.
        flingVelocity = glm::vec2(flingVelocity) + (now - glm::vec2(flingVelocity)) * kDragBlend;
    }
    draggedThisFrame = true;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    dragging = false;
    // With inertia on, the speed is kept and Update carries the content on from here.
    if (!inertia) flingVelocity = Vec2();
}

void ScrollRect::Update() {
    if (dragging) {
        // A finger held still before letting go should not fling: the speed fades each quiet frame.
        if (!draggedThisFrame) flingVelocity = glm::vec2(flingVelocity) * (1.0f - kDragBlend);
        draggedThisFrame = false;
        return;
    }
    if (flingVelocity == glm::vec2(0.0f)) return;
    RectTransform* c = content.Get();
    float dt = Time::unscaledDeltaTime();
    if (!c || dt <= 0.0f) return;
    Vec2 before = c->anchoredPosition;
    // MovePixels clamps, so comparing the position before and after shows whether each axis could
    // still move.
    MovePixels(glm::vec2(flingVelocity) * dt);
    // An axis that met its end (or does not scroll) stops there instead of pressing on.
    Vec2 v = flingVelocity;
    if (!horizontal || std::fabs(c->anchoredPosition.x - before.x) <= kSlack) v.x = 0.0f;
    if (!vertical || std::fabs(c->anchoredPosition.y - before.y) <= kSlack) v.y = 0.0f;
    // decelerationRate is the share of speed left after one second; raising it to dt makes the
    // decay independent of frame rate. At 0.25, half a second leaves half the speed.
    v = glm::vec2(v) * std::pow(decelerationRate, dt);
    if (v.Magnitude() < kStopSpeed) v = Vec2();
    flingVelocity = v;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    // The wheel takes over from a running fling, which would otherwise keep moving the content
    // after the step.
    flingVelocity = Vec2();
    Vec2 steps = data.scrollDelta;
    if (vertical) {
        // Positive wheel y lowers the content, which brings rows nearer the top into view.
        ScrollBy(Vec2(horizontal ? -steps.x * scrollSensitivity : 0.0f, -steps.y * scrollSensitivity));
    } else if (horizontal) {
        // A list that scrolls only sideways also answers an ordinary vertical wheel: whichever
        // axis turned further is used.
        float s = std::fabs(steps.y) > std::fabs(steps.x) ? steps.y : -steps.x;
        ScrollBy(Vec2(s * scrollSensitivity, 0.0f));
    }
}

void ScrollRect::AfterLayout() {
    // Bounds come first because the handle is placed from the content's position, which this call
    // may change.
    KeepInBounds();
    PlaceScrollBar();
}

void ScrollRect::EnsureParts() {
    if (partsMade) return;
    // The flag goes up before any work, so repeated calls cannot add a second bar.
    partsMade = true;
    RectTransform* v = View();
    if (!v) return;
    GameObject& view = v->gameObject();
    // The pointer finds the list between and below its rows too, not only on the rows' own graphics.
    if (!view.GetComponent<Graphic>()) view.AddComponent<Image>().color = Color::clear;
    if (!showScrollBar) return;

    GameObject& track = GameObject::Create("ScrollBar", &view.transform());
    RectTransform& t = track.AddComponent<RectTransform>();
    if (vertical) {
        t.anchorMin = Vec2(1, 0);
        t.anchorMax = Vec2(1, 1);
        t.pivot = Vec2(1, 0.5f);
        // The track stretches along the view's right edge; a sizeDelta of -8 leaves 4 units free
        // at each end.
        t.sizeDelta = Vec2(kBarWidth, -2 * kBarInset);
        t.anchoredPosition = Vec2(-kBarInset, 0);
    } else {
        t.anchorMin = Vec2(0, 0);
        t.anchorMax = Vec2(1, 0);
        t.pivot = Vec2(0.5f, 0);
        t.sizeDelta = Vec2(-2 * kBarInset, kBarWidth);
        t.anchoredPosition = Vec2(0, kBarInset);
    }
    // The bar is a child of the view, so a layout group there would otherwise place it among the
    // rows.
    track.AddComponent<LayoutElement>().ignoreLayout = true;
    Image& trackImage = track.AddComponent<Image>();
    trackImage.color = kTrackColor;
    trackImage.type = ImageType::Rounded;
    trackImage.cornerRadius = kBarWidth / 2;
    trackImage.raycastTarget = false;  // the list under it keeps the wheel and drags

    GameObject& knob = GameObject::Create("Handle", &track.transform());
    RectTransform& k = knob.AddComponent<RectTransform>();
    // With zero sizeDelta the handle covers exactly the span between its anchors, which
    // PlaceScrollBar sets.
    k.sizeDelta = Vec2();
    Image& knobImage = knob.AddComponent<Image>();
    knobImage.color = kHandleColor;
    knobImage.type = ImageType::Rounded;
    knobImage.cornerRadius = kBarWidth / 2;
    knobImage.raycastTarget = false;
    bar = &track;
    handle = &k;
}

void ScrollRect::PlaceScrollBar() {
    GameObject* track = bar.Get();
    RectTransform* k = handle.Get();
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!track || !k || !c || !v) return;
    Rect cr = c->GetScreenRect(), vr = v->GetScreenRect();
    const bool alongY = vertical;
    float whole = alongY ? cr.height : cr.width;
    float seen = alongY ? vr.height : vr.width;
    bool overflows = whole > seen + kSlack;
    if (track->activeSelf() != overflows) track->SetActive(overflows);
    if (!overflows) return;
    // A view of 400 over content of 10000 would give 0.04, raised to 0.08. The travel below uses
    // the raised share, so the handle still reaches both ends.
    float share = std::max(kMinHandle, seen / whole);
    Vec2 at = normalizedPosition();
    if (alongY) {
        // With share 0.4 and y 0.5, low is 0.3 and the handle spans 0.3 to 0.7 of the track.
        float low = (1.0f - share) * at.y;  // at the top (y 1) the handle touches the top
        k->anchorMin = Vec2(0, low);
        k->anchorMax = Vec2(1, low + share);
    } else {
        float low = (1.0f - share) * at.x;
        k->anchorMin = Vec2(low, 0);
        k->anchorMax = Vec2(low + share, 1);
    }
    k->anchoredPosition = Vec2();
    k->sizeDelta = Vec2();
}

void ScrollRect::OnEnable() { world().GetOrAddService<CanvasSystem>().AddUpkeep(*this); }

// Clearing the drag and the speed keeps a list that is enabled again from resuming an old fling or
// ignoring Update as if still held.
void ScrollRect::OnDisable() {
    dragging = false;
    flingVelocity = Vec2();
    world().GetOrAddService<CanvasSystem>().RemoveUpkeep(*this);
}

}  // namespace verdant
