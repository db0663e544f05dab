/*
 * Follows one finger across frames for a caller that keeps the drag's state: Step reads and writes
 * activeTouchId, isDragging and movement, and stores nothing itself. A call takes a finger if none
 * is held, then reports the held one's motion. The state must start with activeTouchId at -1.
 */
#include "player/TouchDrag.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace verdant::TouchDrag {

bool InArea(const Rect& area, Vec2 p) {
    return p.x >= area.x && p.x < area.x + area.width && p.y >= area.y && p.y < area.y + area.height;
}

// Step asks this only about a finger's first frame, so a drag already begun may leave the area.
bool Counts(const Rect& area, const Touch& touch, bool skipUI) {
    return InArea(area, touch.position) && !(skipUI && Input::IsPointerOverUI(touch.fingerId));
}

bool Step(const Rect& area, bool skipUI, int& activeTouchId, bool& isDragging, Vec2& movement) {
    const int count = Input::touchCount();
    if (activeTouchId == -1) {
        for (int i = 0; i < count; ++i) {
            Touch t = Input::GetTouch(i);
            if (t.phase == TouchPhase::Began && Counts(area, t, skipUI)) {
                activeTouchId = t.fingerId;
                isDragging = true;
                break;
            }
        }
        if (activeTouchId == -1) return false;
    }
    // A finger no longer reported reads as a blank touch that changes nothing.
    Touch touch;
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == activeTouchId) {
            touch = t;
            break;
        }
    }
    bool moved = isDragging && touch.phase == TouchPhase::Moved;
    if (moved) movement = touch.deltaPosition;
    // Tested after the take above, so another finger can own the drag from the next call at the
    // earliest.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        isDragging = false;
        activeTouchId = -1;
    }
    return moved;
}

Rect ScreenRectOf(const RectTransform* area) {
    if (!area) return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return area->GetScreenRect();
}

}  // namespace verdant::TouchDrag
