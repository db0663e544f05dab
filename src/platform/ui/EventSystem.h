// src/platform/ui/EventSystem.h
// Routes the pointers (the mouse and every finger) to the UI: hit-testing, presses, clicks, drags,
// drops, hover and the wheel, delivered through the handler interfaces of PointerEventData.h.
//
// When it runs: at the start of each frame (OnFrameBegin), right after the input snapshot. Services
// run in the order they were added, so the EventSystem adds the InputSystem itself when it is made
// (world.GetOrAddService<EventSystem>() leaves the InputSystem first); a world must not add its own
// InputSystem after the EventSystem. It reads the physical mouse and the touches from the snapshot
// (not the touch-simulated mouse, so a tap is one pointer), runs the UI layout pass, then routes.
// UI handlers therefore run before any component's Update in the same frame, and by Update,
// IsPointerOverGameObject answers for this frame's input. The same answers are written into the
// input snapshot (Input::PrimaryPointerOverUI), for code that does not link the UI.
//
// Hit-testing starts from the top-most element: canvases by sort order, then hierarchy order (later
// siblings on top). An element catches the pointer when its graphic has raycastTarget on, its canvas
// groups block raycasts, and the point is inside its rectangle (and inside every RectMask2D above).
// A canvas group with interactable off still catches the pointer but swallows presses, clicks,
// drags and scrolls.
//
// Routing follows the usual rules: a press goes to the nearest object (the hit one or an ancestor)
// with a pointer-down handler; release over the same click target clicks, unless a drag began.
// A drag begins once the pointer moved the drag threshold (10 px, scaled by dpi / 96 on dense
// screens) from the press; if the dragged object is not the pressed one, the press is cancelled
// (pointer up, no click), so lists scroll when a drag starts on one of their buttons. On release the
// drop handler under the pointer runs before the dragged object's end-of-drag handler.
#pragma once

#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/PointerEventData.h"

#include <vector>

namespace verdant {

class World;
class GameObject;
struct ButtonState;

/// The UI's pointer router (see the top of this file).
class EventSystem : public EngineService {
public:
    /// The event system of world; adds the world's InputSystem first when it has none.
    explicit EventSystem(World& world);

    /// The current world's event system, or null.
    static EventSystem* current();

    /// Lays the UI out and routes this frame's pointers.
    void OnFrameBegin() override;
    /// Drops the frame's element list (their memory goes at the end of the frame).
    void OnFrameEnd() override { elements.clear(); }

    float pixelDragThreshold = 10.0f;        ///< drag threshold at 96 dpi, pixels
    bool scaleDragThresholdWithDpi = true;   ///< grow the threshold on denser screens
    /// The drag threshold in pixels on this screen.
    float DragThreshold() const;

    /// The mouse is over a UI element this frame.
    bool IsPointerOverGameObject() const { return mouse.over; }
    /// The pointer (-1 the mouse, else a finger id; a finger that lifted this frame counts) is over UI.
    bool IsPointerOverGameObject(int pointerId) const;
    /// The input's primary pointer (mouse or primary finger) is over UI: "this tap is for the UI".
    bool IsPrimaryPointerOverGameObject() const;
    /// The top-most UI object that would catch the pointer at a screen point now, or null.
    GameObject* RaycastTopmost(Vec2 screen) const;

private:
    struct Hit {
        GameObject* object = nullptr;
        bool interactable = false;
    };
    struct PointerState {
        int pointerId = -1;
        PointerEventData data[3];  // per mouse button; fingers use [0]
        Ref<GameObject> hovered;
        bool over = false;
        bool finished = false;     // the finger lifted last frame
    };

    Hit Raycast(Vec2 screen, const std::vector<UIElement>& list) const;
    void ProcessMouse();
    void ProcessTouches();
    void UpdateHover(PointerState& s, GameObject* now);
    void Press(PointerEventData& d, const Hit& hit);
    void Drag(PointerEventData& d);
    void Release(PointerEventData& d, const Hit& hit, bool canceled);

    World& home;
    std::vector<UIElement> elements;  // this frame's, valid until the frame ends
    PointerState mouse;
    std::vector<PointerState> fingers;
};

}  // namespace verdant
