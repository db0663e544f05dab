/*
 * Turns the frame's mouse and touch snapshot into handler calls on UI objects. OnFrameBegin lays
 * the UI out, lists the drawn elements and then hit-tests the pointers against that one list. The
 * hit object goes through hover, press, drag and release, while the templates at the top find the
 * receiving objects and call their handlers. What Press records in a pointer's event data (pressed
 * object, drag object, press position) decides what later frames may drag, click or drop, so it
 * has to run before Drag and Release.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace verdant {

namespace {

// The nearest object from start upward with an enabled component implementing H.
template <class H>
GameObject* HandlerObject(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        // A destroyed object ends the search with no handler at all, rather than passing the event
        // on to its parents.
        if (g.IsDestroyed()) return nullptr;
        for (const auto& c : g.Components()) {
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &g;
        }
    }
    return nullptr;
}

// Calls every enabled H on target; handlers may add or remove components and objects meanwhile.
template <class H, class F>
bool Execute(GameObject* target, F&& call) {
    if (!target || target->IsDestroyed()) return false;
    // Handlers are gathered before the first call because a call may change the component list
    // being walked. One added meanwhile is not called, and one destroyed or disabled by an earlier
    // handler is skipped by the second check.
    std::vector<std::pair<Component*, H*>> found;
    for (const auto& c : target->Components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c.get())) found.emplace_back(c.get(), h);
    }
    for (auto& [component, handler] : found) {
        if (component->IsDestroyed() || !component->isActiveAndEnabled()) continue;
        call(*handler);
    }
    return !found.empty();
}

// The handler object reached from start, after calling it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* target = HandlerObject<H>(start);
    Execute<H>(target, call);
    return target;
}

// The object itself comes first, then its parents up to the root; null gives an empty list.
std::vector<GameObject*> Chain(GameObject* leaf) {
    std::vector<GameObject*> out;
    for (Transform* t = leaf ? &leaf->transform() : nullptr; t; t = t->parent()) out.push_back(&t->gameObject());
    return out;
}

bool Contains(const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); }

}  // namespace

EventSystem::EventSystem(World& world) : home(world) { world.GetOrAddService<InputSystem>(); }

EventSystem* EventSystem::current() {
    return World::HasCurrent() ? World::Current().FindService<EventSystem>() : nullptr;
}

float EventSystem::DragThreshold() const {
    // The scale never goes below 1: at 192 dpi a threshold of 10 becomes 20 pixels, while at 72
    // dpi it stays 10.
    float scale = scaleDragThresholdWithDpi ? std::max(1.0f, Screen::dpi() / 96.0f) : 1.0f;
    return pixelDragThreshold * scale;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == -1) return mouse.over;
    for (const PointerState& f : fingers) {
        if (f.pointerId == pointerId) return f.over;
    }
    // A finger that is not tracked counts as not over the UI.
    return false;
}

bool EventSystem::IsPrimaryPointerOverGameObject() const {
    InputSystem* input = home.FindService<InputSystem>();
    return IsPointerOverGameObject(input ? input->primaryPointer().pointerId : -1);
}

GameObject* EventSystem::RaycastTopmost(Vec2 screen) const {
    CanvasSystem* canvases = home.FindService<CanvasSystem>();
    if (!canvases) return nullptr;
    std::vector<UIElement> now;  // fresh: between frames the frame's list may name released objects
    // Layout is not run here, so the answer uses the placements left by the last layout pass plus
    // whatever changed directly since.
    canvases->CollectElements(now);
    return Raycast(screen, now).object;
}

EventSystem::Hit EventSystem::Raycast(Vec2 screen, const std::vector<UIElement>& list) const {
    // The list is in draw order, bottom first, so walking it backwards meets the top-most element
    // first. The first match ends the search even when it is not interactable, which keeps the
    // pointer from reaching what lies beneath.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const UIElement& e = *it;
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.clipped && !e.clipRect.Contains(screen)) continue;
        if (!e.screenRect.Contains(screen)) continue;
        return Hit{e.object, e.interactable};
    }
    return Hit{};
}

void EventSystem::OnFrameBegin() {
    elements.clear();
    if (CanvasSystem* canvases = home.FindService<CanvasSystem>()) {
        canvases->UpdateLayout();
        canvases->CollectElements(elements);
    }
    ProcessMouse();
    ProcessTouches();
    // Tell the input snapshot, so that code without the UI module (the physics' pointer presses)
    // can leave taps on the UI alone.
    if (InputSystem* input = home.FindService<InputSystem>()) {
        if (mouse.over) input->SetPointerOverUI(-1);
        for (const PointerState& f : fingers) {
            if (f.over) input->SetPointerOverUI(f.pointerId);
        }
    }
}

void EventSystem::ProcessMouse() {
    InputSystem* input = home.FindService<InputSystem>();
    if (!input || !input->deviceMouse().present) {
        mouse.over = false;
        return;
    }
    const MouseState& m = input->deviceMouse();
    Hit hit = Raycast(m.position, elements);
    mouse.over = hit.object != nullptr;
    // All three buttons get this frame's position and hit before any handler runs; UpdateHover
    // copies its event from button 0.
    for (int b = 0; b < 3; ++b) {
        PointerEventData& d = mouse.data[b];
        d.pointerId = -1;
        d.button = b;
        d.position = m.position;
        d.delta = m.delta;
        d.pointerEnter = hit.object;
    }
    UpdateHover(mouse, hit.object);
    for (int b = 0; b < 3; ++b) {
        PointerEventData& d = mouse.data[b];
        const ButtonState& s = m.buttons[b];
        if (s.down) Press(d, hit);
        // The frame of the press itself never drags. A button that went down and up within one
        // frame still gets both Press and Release, in that order.
        if (s.held && !s.down) Drag(d);
        if (s.up) Release(d, hit, false);
    }
    // With nothing under the mouse, hit.interactable is false, so this test covers the empty hit
    // too. The event is a copy, which keeps the wheel movement out of button 0's stored data.
    if (m.scrollDelta != glm::vec2(0.0f) && hit.interactable) {
        PointerEventData d = mouse.data[0];
        d.scrollDelta = m.scrollDelta;
        ExecuteHierarchy<IScrollHandler>(hit.object, [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

void EventSystem::ProcessTouches() {
    InputSystem* input = home.FindService<InputSystem>();
    // A lifted finger stays listed for the rest of its last frame so that IsPointerOverGameObject
    // can still answer for it; here, one frame later, it goes.
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const PointerState& f) { return f.finished; }),
                  fingers.end());
    static const std::vector<Touch> none;
    const std::vector<Touch>& touches = input ? input->touches() : none;
    // A finger the snapshot no longer reports (input replaced, say) lets go without a click.
    for (PointerState& f : fingers) {
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == f.pointerId; });
        if (!present) {
            // An empty hit and the canceled flag give the pressed object its pointer-up and end a
            // running drag, but allow neither click nor drop.
            Release(f.data[0], Hit{}, true);
            UpdateHover(f, nullptr);
            f.finished = true;
        }
    }
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const PointerState& f) { return f.finished; }),
                  fingers.end());

    for (const Touch& t : touches) {
        auto it = std::find_if(fingers.begin(), fingers.end(),
                               [&](const PointerState& f) { return f.pointerId == t.fingerId; });
        if (it == fingers.end()) {
            // Such a touch stays ignored until it lifts, as no press was recorded for it.
            if (t.phase != TouchPhase::Began) continue;  // began before this system saw it
            PointerState made;
            made.pointerId = t.fingerId;
            fingers.push_back(made);
            it = fingers.end() - 1;
        }
        size_t index = static_cast<size_t>(it - fingers.begin());
        Hit hit = Raycast(t.position, elements);
        {
            PointerState& s = fingers[index];
            s.over = hit.object != nullptr;
            PointerEventData& d = s.data[0];
            d.pointerId = t.fingerId;
            d.button = 0;
            d.position = t.position;
            d.delta = t.deltaPosition;
            d.pointerEnter = hit.object;
        }
        PointerState& f = fingers[index];  // handlers cannot add fingers: the reference stays valid
        switch (t.phase) {
            case TouchPhase::Began:
                UpdateHover(f, hit.object);
                Press(f.data[0], hit);
                break;
            case TouchPhase::Moved:
                UpdateHover(f, hit.object);
                Drag(f.data[0]);
                break;
            case TouchPhase::Stationary:
                UpdateHover(f, hit.object);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Release comes before the hover is cleared, so pointer-up and click reach an
                // object before its pointer-exit.
                Release(f.data[0], hit, t.phase == TouchPhase::Canceled);
                UpdateHover(f, nullptr);
                f.finished = true;
                break;
        }
    }
}

void EventSystem::UpdateHover(PointerState& s, GameObject* now) {
    GameObject* before = s.hovered.Get();
    if (before == now) return;
    // Only objects found in one chain but not the other are told. Moving from button A to button B
    // under the same panel sends exit to A and enter to B, while the panel and its parents hear
    // nothing.
    std::vector<GameObject*> oldChain = Chain(before), newChain = Chain(now);
    PointerEventData d = s.data[0];
    // Stored before the handlers run, so the new hover state is already in place during the exit
    // and enter calls.
    s.hovered = now;
    for (GameObject* g : oldChain) {
        if (Contains(newChain, g)) continue;
        Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    for (GameObject* g : newChain) {
        if (Contains(oldChain, g)) continue;
        Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::Press(PointerEventData& d, const Hit& hit) {
    d.eligibleForClick = true;
    d.delta = Vec2();
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    GameObject* target = hit.interactable ? hit.object : nullptr;  // a non-interactable hit swallows the press
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object with only a click handler still counts as pressed, otherwise Release would have
    // nothing to match. If a pointer-down handler was found first, that object must also be the
    // nearest click handler for a click to follow.
    if (!pressed) pressed = HandlerObject<IPointerClickHandler>(target);
    d.pointerPress = pressed;
    d.rawPointerPress = target;
    // The drag object is chosen once, at the press; if there is none, Drag does nothing until the
    // next press.
    d.pointerDrag = HandlerObject<IDragHandler>(target);
    if (GameObject* drag = d.pointerDrag.Get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::Drag(PointerEventData& d) {
    // A pointer that is held still sends no drag events.
    if (!d.pointerDrag.Get() || d.delta == glm::vec2(0.0f)) return;
    if (!d.dragging) {
        // This is the straight distance from the press point, not the path travelled. With a
        // threshold of 10, an offset of (6, 8) measures exactly 10 and starts the drag.
        float moved = Vec2(glm::vec2(d.position) - glm::vec2(d.pressPosition)).Magnitude();
        if (d.useDragThreshold && moved < DragThreshold()) return;
        Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        d.eligibleForClick = false;  // a drag is not a click
        if (d.pointerPress.Get() != d.pointerDrag.Get()) {
            // Something else drags (a list under a button): the press is over, without a click.
            Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // The frame that begins a drag also delivers its first OnDrag, right after OnBeginDrag.
    Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, const Hit& hit, bool canceled) {
    GameObject* target = hit.interactable ? hit.object : nullptr;
    Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up after the pointer-up handlers, so an object they destroyed or disabled is no
    // longer a click target.
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(target);
    GameObject* pressed = d.pointerPress.Get();
    // A click needs the same object at press and release. Drag clears eligibleForClick, so a
    // release gives a click or a drop, not both.
    if (!canceled && pressed && pressed == clickTarget && d.eligibleForClick) {
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (!canceled && d.pointerDrag.Get() && d.dragging) {
        ExecuteHierarchy<IDropHandler>(target, [&](IDropHandler& h) { h.OnDrop(d); });
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // The drag object and flag are cleared only after this call because it depends on both. A
    // canceled drag skips the drop but still gets its end call.
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pointerDrag = nullptr;
    d.dragging = false;
}

}  // namespace verdant
