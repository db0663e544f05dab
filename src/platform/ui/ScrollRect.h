// src/platform/ui/ScrollRect.h
// A scrolling list (the backpack, the shop): content larger than its viewport, moved by dragging
// and by the mouse wheel, and always kept in bounds: the content covers the viewport on each
// scrolling axis, and content smaller than the viewport sits at its top (or left) edge. Turning the
// wheel away from the player scrolls toward the top (toward the left for a horizontal-only list).
// Put a RectMask2D on the viewport so that rows outside it are neither drawn nor hit. Buttons inside
// the content still click on a tap; a drag that starts on them scrolls the list instead.
// The whole viewport catches the wheel and drags, also between and below the rows: a viewport
// without a graphic of its own gets a clear one. A thin bar along the right (or bottom) edge shows
// where the view is while the content is larger than it. A drag let go while moving flings the
// list on, slowing down until it stops or meets an end; a press on the list stops it at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIEvent.h"

namespace verdant {

class RectTransform;

/// A viewport over larger content.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public CanvasUpkeep {
public:
    Ref<RectTransform> content;    ///< what scrolls (a child of the viewport)
    Ref<RectTransform> viewport;   ///< the visible window; empty: this element
    bool horizontal = false;       ///< scrolls sideways
    bool vertical = true;          ///< scrolls up and down
    float scrollSensitivity = 30.0f;  ///< canvas units per wheel step
    bool inertia = true;           ///< a released drag keeps moving
    float decelerationRate = 0.135f;  ///< share of the fling speed left after one second
    bool showScrollBar = true;     ///< draws the position bar while the content overflows
    UIEvent<Vec2> onValueChanged;  ///< called with normalizedPosition when the content moved

    /// 0..1 per axis: x 0 at the left end, y 1 at the top.
    Vec2 normalizedPosition() const;
    /// Scrolls to a normalized position on the scrolling axes.
    void SetNormalizedPosition(Vec2 value);
    /// Moves the content by canvas units on the scrolling axes, kept in bounds.
    void ScrollBy(Vec2 units);
    /// True during a drag.
    bool isDragging() const { return dragging; }
    /// The fling speed in pixels per second (zero when at rest).
    Vec2 velocity() const { return flingVelocity; }
    /// The position bar's handle, made on the first layout pass (null before, or when hidden).
    RectTransform* scrollBarHandle() const { return handle.Get(); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void BeforeLayout() override { EnsureParts(); }
    void AfterLayout() override;

private:
    RectTransform* View() const;
    void MovePixels(Vec2 pixels);
    void KeepInBounds();
    bool KeepInBoundsQuietly();
    void EnsureParts();
    void PlaceScrollBar();

    bool dragging = false;
    bool partsMade = false;
    bool draggedThisFrame = false;
    Vec2 flingVelocity;            // pixels per second
    Ref<GameObject> bar;           // the track along the edge
    Ref<RectTransform> handle;     // the part of the track that stands for the view
};

}  // namespace verdant
