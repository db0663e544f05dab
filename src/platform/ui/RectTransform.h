// src/platform/ui/RectTransform.h
// Where a UI element sits: a rectangle placed relative to its parent element's rectangle.
//
// The parent is the nearest ancestor object with a RectTransform (objects without one pass their
// parent's rectangle through unchanged); a root Canvas covers the whole screen. Within the parent:
//   anchorMin / anchorMax   fractions of the parent's rectangle the element's corners follow
//                           (equal anchors: a fixed-size element; 0 and 1: stretches with the parent)
//   sizeDelta               the element's size minus the anchors' span, in canvas units
//   pivot                   the point of the element (0..1 of its own size) that anchoredPosition places
//   anchoredPosition        the pivot's offset from the anchors' reference point (the anchors'
//                           span interpolated by the pivot), in canvas units
// The object's Transform localScale (x, y) scales the element and its children about the pivot;
// rotation is not applied to UI. Canvas units become screen pixels through the canvas's scale factor.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/UITypes.h"

namespace verdant {

class GameObject;

/// A UI element's rectangle resolved on the screen: the frame its children are placed in.
struct RectPlacement {
    Vec2 origin;          ///< the pivot, in screen pixels
    Vec2 scale{1, 1};     ///< screen pixels per canvas unit (canvas scale times local scales)
    Vec2 size;            ///< the element's size in canvas units
    Vec2 pivot;           ///< the pivot as a fraction of size

    /// The element's rectangle relative to its pivot, in canvas units.
    Rect LocalRect() const { return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y); }
    /// The element's rectangle on the screen, in pixels.
    Rect ScreenRect() const;
    /// A point relative to the pivot (canvas units) on the screen.
    Vec2 ToScreen(Vec2 local) const { return glm::vec2(origin) + glm::vec2(scale) * glm::vec2(local); }
    /// A screen point relative to the pivot, in canvas units.
    Vec2 ToLocal(Vec2 screen) const;
};

/// Axis of a rectangle.
enum class RectAxis { Horizontal = 0, Vertical = 1 };

/// The rectangle of a UI element (see the top of this file).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};        ///< lower-left anchor, fraction of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};        ///< upper-right anchor
    Vec2 pivot{0.5f, 0.5f};            ///< fraction of the own size that anchoredPosition places
    Vec2 sizeDelta{100.0f, 100.0f};    ///< size minus the anchors' span, canvas units
    Vec2 anchoredPosition{0.0f, 0.0f}; ///< pivot offset from the anchors' reference point

    /// The rectangle relative to the pivot, in canvas units.
    Rect rect() const { return placement().LocalRect(); }
    /// The rectangle on the screen in pixels (origin lower-left).
    Rect GetScreenRect() const { return placement().ScreenRect(); }
    /// The resolved placement on the screen.
    RectPlacement placement() const;
    /// The frame of the parent element this one is placed in.
    RectPlacement parentPlacement() const;
    /// This element placed in a given parent frame.
    RectPlacement PlaceIn(const RectPlacement& parent) const;

    /// A screen point relative to the pivot, in canvas units.
    Vec2 ScreenToLocalPoint(Vec2 screen) const { return placement().ToLocal(screen); }
    /// True when the screen point is inside the rectangle.
    bool ContainsScreenPoint(Vec2 screen) const { return GetScreenRect().Contains(screen); }
    /// Moves anchoredPosition so that the pivot lands on a screen point.
    void SetScreenPosition(Vec2 screen);

    /// Lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const;
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const;
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(Vec2 value);
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(Vec2 value);
    /// Makes the element size units long along axis, keeping its anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Anchors the element to the parent's whole rectangle with the given insets.
    void Stretch(RectOffset insets = {});

    /// The placement of any object: its RectTransform, a root canvas, or its parent's frame.
    static RectPlacement PlacementOf(const GameObject& go);
    /// The whole screen at one pixel per unit (for elements outside any canvas).
    static RectPlacement ScreenPlacement();
};

}  // namespace verdant
