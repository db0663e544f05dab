// src/platform/ui/PointerEventData.h
// What a UI component learns about a pointer, and the handler interfaces through which it learns it.
// A component implements the interfaces it cares about:
//   class ItemSlot : public Component, public IDropHandler { void OnDrop(PointerEventData&) override; };
// An event goes to the object under the pointer or, when that object has no handler of the kind,
// to its nearest ancestor that has one; every enabled component of that kind on the object gets it.
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace verdant {

class GameObject;

/// One pointer (the mouse, or one finger) as the event system tracks it.
struct PointerEventData {
    int pointerId = -1;         ///< -1 for the mouse, else the finger id
    int button = 0;             ///< mouse button 0 left, 1 right, 2 middle (0 for fingers)
    Vec2 position;              ///< screen pixels, origin lower-left
    Vec2 delta;                 ///< movement this frame in pixels
    Vec2 pressPosition;         ///< where the press began
    Vec2 scrollDelta;           ///< wheel steps (scroll events)
    Ref<GameObject> pointerEnter;     ///< the UI object under the pointer
    Ref<GameObject> pointerPress;     ///< the object that took the press (the click target)
    Ref<GameObject> rawPointerPress;  ///< the object the press landed on, handler or not
    Ref<GameObject> pointerDrag;      ///< the object being dragged (the drag handler)
    bool dragging = false;            ///< a drag has begun
    bool eligibleForClick = false;    ///< a release over the press target clicks
    /// Drags begin only past the drag threshold; a potential-drag handler may turn that off
    /// (joysticks and sliders follow the finger at once).
    bool useDragThreshold = true;
};

/// Pointer went down over the element.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

/// The pointer that went down over the element came up (anywhere).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

/// Pressed and released over the same element without dragging it.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

/// The pointer came over the element (hover; a finger on touch down).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

/// The pointer left the element.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

/// A press found this drag handler: the moment to turn off the drag threshold.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

/// A drag began (the pointer moved past the threshold while pressed).
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

/// The pointer moved during a drag.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

/// The drag ended (after any drop).
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

/// Something dragged was released over the element (before the dragged one's end of drag).
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

/// The mouse wheel turned over the element.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace verdant
