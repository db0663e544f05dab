/*
 * Maps a pointer position along a track to a value, and the value back to the anchors of the fill
 * and handle. Presses and drags go through SetFromPointer and SetNormalizedValue to Set, which
 * constrains, stores, updates the visuals and then notifies. Reads constrain the stored value
 * again, so a changed range takes effect without a new Set.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace verdant {

float Slider::Constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities become the low end here, so positive infinity does not end up at the
    // high end.
    if (!std::isfinite(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    // Compares constrained values, so a request beyond an end the slider already sits at calls no
    // listeners.
    float before = value();
    stored = Constrain(v);
    UpdateVisuals();
    if (notify && stored != before) onValueChanged.Invoke(stored);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return InverseLerp(minValue, maxValue, value());
}

// Works for a reversed range too: from 10 to 0, t 0.25 gives 7.5.
void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == 0 && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (data.button == 0 && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Repeated after layout because the range, direction and rect references are public fields that
// can change without going through Set.
void Slider::AfterLayout() {
    Selectable::AfterLayout();
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the handle's parent (or the fill's), so the ends of the track are the ends of the range.
    const RectTransform* track = GetComponent<RectTransform>();
    // The handle's parent wins over the fill's; with neither, the slider's own rectangle is the
    // track.
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (!part) continue;
        if (Transform* p = part->transform().parent()) {
            if (RectTransform* rt = p->gameObject().GetComponent<RectTransform>()) {
                track = rt;
                break;
            }
        }
    }
    if (!track) return;
    RectPlacement place = track->placement();
    Rect r = place.LocalRect();
    Vec2 local = place.ToLocal(screen);
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float t = vertical ? (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f)
                       : (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        // Only the axis of travel is narrowed; the other stays at 0 to 1. With n 0.25 the fill
        // spans 0 to 0.25, or 0.75 to 1 when reversed.
        Vec2 lo(0, 0), hi(1, 1);
        if (reversed) {
            lo[axis] = 1.0f - n;
        } else {
            hi[axis] = n;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reversed ? 1.0f - n : n;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace verdant
