// A fresh world per test with an event system (which brings the input system), a scripted input
// backend, and helpers that build canvases and elements in screen pixels.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant::test {

using Journal = std::vector<std::string>;

class UITest : public ::testing::Test {
protected:
    UITest() {
        world.MakeCurrent();
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96.0f);
    }
    ~UITest() override {
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96.0f);
    }

    /// Runs one frame (events queued before it are routed in it).
    void Frame() { world.RunFrame(1.0 / 60.0); }

    /// A root canvas at one pixel per unit unless a scale is given.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0, float scale = 1.0f) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<RectTransform>();
        Canvas& c = go.AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        c.scaleFactor = scale;
        return c;
    }

    /// An element with its lower-left corner at (x, y) of its parent and size (w, h), in canvas units.
    GameObject& MakeElement(Component& parent, const std::string& name, Rect r) {
        GameObject& go = GameObject::Create(name, &parent.transform());
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0, 0);
        rt.anchoredPosition = Vec2(r.x, r.y);
        rt.sizeDelta = Vec2(r.width, r.height);
        return go;
    }

    /// An element with an Image that catches the pointer.
    GameObject& MakeImage(Component& parent, const std::string& name, Rect r) {
        GameObject& go = MakeElement(parent, name, r);
        go.AddComponent<Image>();
        return go;
    }

    /// Moves the mouse there, presses and releases over the next two frames.
    void ClickAt(Vec2 p) {
        input.Click(p);
        Frame();
        Frame();
    }

    World world;
    EventSystem& events = world.GetOrAddService<EventSystem>();
    ScriptedInput input{world};
};

/// Notes "<label>.<Event>" for the handlers it implements.
class ClickProbe : public Component, public IPointerClickHandler {
public:
    Journal* journal = nullptr;
    std::string label;
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override {
        ++clicks;
        if (journal) journal->push_back(label + ".Click");
    }
};

/// A press-and-release probe.
class PressProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Journal* journal = nullptr;
    std::string label;
    void OnPointerDown(PointerEventData&) override { journal->push_back(label + ".Down"); }
    void OnPointerUp(PointerEventData&) override { journal->push_back(label + ".Up"); }
};

/// Something that can be dragged.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Journal* journal = nullptr;
    std::string label;
    void OnBeginDrag(PointerEventData&) override { journal->push_back(label + ".BeginDrag"); }
    void OnDrag(PointerEventData&) override { journal->push_back(label + ".Drag"); }
    void OnEndDrag(PointerEventData&) override { journal->push_back(label + ".EndDrag"); }
};

/// Something things can be dropped on.
class DropProbe : public Component, public IDropHandler {
public:
    Journal* journal = nullptr;
    std::string label;
    GameObject* dropped = nullptr;
    void OnDrop(PointerEventData& d) override {
        dropped = d.pointerDrag;
        journal->push_back(label + ".Drop");
    }
};

template <class P>
P& AddProbe(GameObject& go, Journal& j, const std::string& label) {
    P& p = go.AddComponent<P>();
    p.journal = &j;
    p.label = label;
    return p;
}

}  // namespace verdant::test
