// src/platform/ui/Slider.h
// A slider (volume, sensitivity, amount to sell): a value between minValue and maxValue that the
// player sets by pressing or dragging along the track. The fill and the handle follow the value.
// The value is always read clamped to the current range (and rounded with wholeNumbers).
#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace verdant {

class RectTransform;

/// Which way the value grows along the track.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value picked along a track.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float minValue = 0.0f;       ///< value at the start of the track
    float maxValue = 1.0f;       ///< value at the end of the track
    bool wholeNumbers = false;   ///< round the value to integers
    SliderDirection direction = SliderDirection::LeftToRight;  ///< which way the value grows
    Ref<RectTransform> fillRect;    ///< stretched from the start to the value (optional)
    Ref<RectTransform> handleRect;  ///< placed at the value; its parent is the track (optional)
    UIEvent<float> onValueChanged;  ///< called with the new value when it changes

    /// The value, clamped to the range.
    float value() const { return Constrain(stored); }
    /// Sets the value; listeners are called when it changed.
    void SetValue(float v) { Set(v, true); }
    /// Sets the value without calling listeners (loading settings into the UI).
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as 0..1 along the range.
    float normalizedValue() const;
    /// Sets the value from 0..1 along the range (listeners are called).
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;
    void AfterLayout() override;

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();

    float stored = 0.0f;
};

}  // namespace verdant
