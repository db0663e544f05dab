/*
 * Drives UI controls with simulated mouse and touch input and checks both the values they report
 * and what they show on screen. Input calls are followed by Frame(), which runs the UI pass,
 * before the outcome is read; several direct setters are checked with no frame in between. The
 * fixtures build a control in their constructor and keep raw pointers to it, and some collect
 * callbacks in a vector so that a test can count notifications as well as read values. Screen y
 * grows upward, and canvas units equal pixels unless the canvas is made with another scale.
 */
#include "UIFixture.h"

#include "platform/render/Camera.h"

namespace verdant::test {
namespace {

TEST(UIEventTest, ListenersAddRemoveAndChangeWhileRunning) {
    UIEvent<int> e;
    std::vector<int> calls;
    ListenerId a = e.AddListener([&](int v) { calls.push_back(v); });
    // Declared before the lambda that captures it by reference, because the id is known only once
    // AddListener returns. The lambda reads it later, during Invoke, when it holds the real id.
    ListenerId b = 0;
    b = e.AddListener([&](int v) {
        calls.push_back(v * 10);
        e.RemoveListener(b);  // a one-shot listener
        e.AddListener([&](int v2) { calls.push_back(v2 * 100); });  // runs from the next time
    });
    EXPECT_NE(a, b);
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    e.Invoke(2);
    // Listener a adds 2, and the listener added during the first call adds 2 * 100. No 20 appears,
    // because the one-shot listener removed itself.
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2, 200}));
    EXPECT_TRUE(e.RemoveListener(a));
    EXPECT_FALSE(e.RemoveListener(a));
    // The survivor is the listener added from inside the callback; a and b are both gone.
    EXPECT_EQ(e.listenerCount(), 1);
    e.RemoveAllListeners();
    e.Invoke(3);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(UITest, ButtonClicksWhileInteractableAndShowsItsState) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = MakeImage(canvas, "Buy", Rect(0, 0, 100, 100));
    Button& buy = go.AddComponent<Button>();
    Image& image = *go.GetComponent<Image>();
    int bought = 0;
    buy.onClick.AddListener([&] { ++bought; });

    EXPECT_EQ(image.tint(), buy.colors.normalColor);
    input.MoveMouse({50, 50});
    Frame();
    EXPECT_EQ(buy.currentState(), SelectionState::Highlighted);
    EXPECT_EQ(image.tint(), buy.colors.highlightedColor);
    // Pressing alone changes only the tint; the purchase is counted once the button is released
    // over the image.
    input.PressMouse();
    Frame();
    EXPECT_EQ(image.tint(), buy.colors.pressedColor);
    input.ReleaseMouse();
    Frame();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(image.tint(), buy.colors.highlightedColor);

    // The right button does not buy.
    input.PressMouse(1);
    input.ReleaseMouse(1);
    Frame();
    Frame();
    EXPECT_EQ(bought, 1);

    buy.SetInteractable(false);
    // The tint is checked without a Frame(), so SetInteractable has to apply the new state at
    // once.
    EXPECT_EQ(image.tint(), buy.colors.disabledColor);
    ClickAt({50, 50});
    EXPECT_FALSE(buy.Click());
    EXPECT_EQ(bought, 1);

    // A canvas group above turns it off too, and the next UI pass shows it.
    buy.SetInteractable(true);
    CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Frame();
    EXPECT_EQ(buy.currentState(), SelectionState::Disabled);
    EXPECT_EQ(image.tint(), buy.colors.disabledColor);
    group.interactable = true;
    // No Frame() has run since the group was switched back on, so Click() must go by the group's
    // present flag and not by the Disabled state shown in the last pass.
    EXPECT_TRUE(buy.Click());  // the automation script's click
    EXPECT_EQ(bought, 2);
}

// A slider whose 200-wide track starts at x = 100, with a fill image as its child. The listener is
// attached before a test sets the range, so heard holds every notified value from the start of the
// test.
class SliderTest : public UITest {
protected:
    SliderTest() {
        Canvas& canvas = MakeCanvas();
        GameObject& go = MakeImage(canvas, "Volume", Rect(100, 100, 200, 20));
        slider = &go.AddComponent<Slider>();
        GameObject& fill = MakeImage(*slider, "Fill", Rect(0, 0, 0, 0));
        slider->fillRect = fill.GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, ValueClampsRoundsAndNotifiesOnChange) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // With whole numbers on, 3.6 is stored as 4. Later 25 is clamped to the maximum of 10, and
    // these two changes are the only entries expected in heard.
    slider->SetValue(3.6f);
    EXPECT_EQ(slider->value(), 4.0f);
    slider->SetValue(4.2f);  // rounds to the same value: no news
    slider->SetValue(25.0f);
    EXPECT_EQ(slider->value(), 10.0f);
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_EQ(heard, (std::vector<float>{4.0f, 10.0f}));
    // 2 in the range 0 to 10 is 0.2. The fill's right anchor must match it, so the silent setter
    // still has to update the visuals.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.2f);
    slider->maxValue = 1;  // a narrower range clamps what is read
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, PressAndDragSetTheValue) {
    slider->minValue = 0;
    slider->maxValue = 2;
    input.TouchBegin(0, {150, 110});  // a quarter along the 200-wide track
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    input.TouchMove(0, {253, 110});  // follows at once, no drag threshold
    Frame();
    // (253 - 100) / 200 = 0.765 of the track, times the maximum of 2, is 1.53.
    EXPECT_FLOAT_EQ(slider->value(), 1.53f);
    input.TouchMove(0, {900, 110});  // past the end
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    input.TouchEnd(0, {900, 110});
    Frame();
    // One notification each for 0.5, 1.53 and 2. Lifting the finger at the same spot must not add
    // a fourth.
    ASSERT_EQ(heard.size(), 3u);

    slider->SetInteractable(false);
    // This touch is at the left end of the track, which would set the value to 0 if the slider
    // still responded.
    input.TouchBegin(1, {100, 110});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
}

class JoystickTest : public UITest {
protected:
    JoystickTest() {
        Canvas& canvas = MakeCanvas();
        GameObject& go = MakeImage(canvas, "Joystick", Rect(100, 100, 200, 200));  // centre (200, 200), radius 100
        stick = &go.AddComponent<Joystick>();
        GameObject& knob = GameObject::Create("Handle", &go.transform());
        RectTransform& h = knob.AddComponent<RectTransform>();
        h.sizeDelta = Vec2(60, 60);
        knob.AddComponent<Image>();
        stick->handle = &h;
    }
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, ReadsTheHandleClampedToTheCircle) {
    input.TouchBegin(0, {250, 200});
    Frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    // The offset from the centre is (300, 400), 500 long, so it is cut back to the unit direction
    // (0.6, 0.8). The handle stops at the radius of 100 in that direction, which is (60, 80).
    input.TouchMove(0, {200 + 300, 200 + 400});  // far outside, along (0.6, 0.8)
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-5f);
    EXPECT_NEAR(stick->Direction().Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick->handle->anchoredPosition.x, 60.0f, 1e-3f);
    EXPECT_NEAR(stick->handle->anchoredPosition.y, 80.0f, 1e-3f);

    // A second finger on the stick does not take it over.
    input.TouchBegin(1, {150, 200});
    // If the second finger counted, its offset of -50 would read as -0.5.
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);

    input.TouchEnd(0, {500, 600});
    Frame();
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_EQ(stick->handle->anchoredPosition, Vec2(0, 0));
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(JoystickTest, ResetHandleAndDeadZone) {
    input.TouchBegin(0, {200, 130});
    Frame();
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.7f);
    // Called while finger 0 is still down, so the reset must not depend on a release. The touch is
    // ended afterwards so that the next part starts with no finger on the stick.
    stick->ResetHandle();  // a menu opened over the game
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_EQ(stick->handle->anchoredPosition, Vec2(0, 0));
    input.TouchEnd(0, {200, 130});
    Frame();

    stick->deadZone = 0.2f;
    input.TouchBegin(2, {210, 200});  // 0.1 of the radius
    Frame();
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    input.TouchMove(2, {230, 200});
    Frame();
    // Past the dead zone the raw 30 / 100 is reported. It is not rescaled to start from zero at
    // the zone's edge, which would give 0.125.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f);
}

TEST_F(UITest, JoystickFollowsTheCanvasScale) {
    Canvas& canvas = MakeCanvas("Scaled", 0, 0.5f);
    GameObject& go = MakeImage(canvas, "Joystick", Rect(0, 0, 200, 200));  // 100 px on screen, centre (50, 50)
    Joystick& stick = go.AddComponent<Joystick>();
    input.TouchBegin(0, {75, 50});
    Frame();
    // The radius on screen is 50 px, so 25 px right of the centre is half. Using the unscaled
    // radius of 100 would give 0.25.
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
}

// A 200 x 100 view, spanning y 100 to 200, over content 300 tall that hangs from the view's top
// edge. That leaves 200 units to scroll, and a positive anchored y means the list has moved up.
class ScrollTest : public UITest {
protected:
    ScrollTest() {
        Canvas& canvas = MakeCanvas();
        GameObject& view = MakeImage(canvas, "Backpack", Rect(100, 100, 200, 100));
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = GameObject::Create("Content", &view.transform());
        content = &c.AddComponent<RectTransform>();
        content->anchorMin = Vec2(0, 1);
        content->anchorMax = Vec2(1, 1);
        content->pivot = Vec2(0.5f, 1);
        content->sizeDelta = Vec2(0, 300);  // three times as tall as the view
        scroll->content = content;
        for (int i = 0; i < 6; ++i) {
            // Offsets count from the content's bottom-left corner, so Row0 at 250 is the top row
            // and Row5 at 0 the bottom one.
            GameObject& row = MakeImage(*content, "Row" + std::to_string(i), Rect(0, 250 - 50 * i, 200, 50));
            row.GetComponent<RectTransform>()->anchorMin = row.GetComponent<RectTransform>()->anchorMax = Vec2(0, 0);
        }
        scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p); });
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> positions;
};

TEST_F(ScrollTest, WheelScrollsAndStaysInBounds) {
    input.MoveMouse({200, 150});
    input.Scroll({0, -1});  // toward the player: the list moves up by 30
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 30.0f);
    // The normalized position is 1 at the top and 0 at the bottom: 30 of the 200 scrollable units
    // gives 0.85.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f - 30.0f / 200.0f, 1e-5f);
    input.Scroll({0, -20});
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200.0f);  // the bottom of the list, no further
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-5f);
    input.Scroll({0, 50});
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    EXPECT_EQ(positions.size(), 3u);

    scroll->SetNormalizedPosition(Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100.0f);
    // Content that shrinks below the view snaps back to the top in the next UI pass.
    content->sizeDelta.y = 50;
    Frame();
    // 200 is the view's top edge, 100 + 100.
    EXPECT_FLOAT_EQ(content->GetScreenRect().yMax(), 200.0f);
}

TEST_F(ScrollTest, DragScrollsAndRowsOutsideTheViewAreNotHit) {
    scroll->inertia = false;  // the list stops where the finger lets go
    // Row 2 is below the view's bottom edge: masked, so the pointer there finds nothing.
    EXPECT_EQ(events.RaycastTopmost({200, 75}), nullptr);
    EXPECT_EQ(events.RaycastTopmost({200, 175})->name(), "Row0");
    input.TouchBegin(0, {200, 120});
    Frame();
    input.TouchMove(0, {200, 180});  // 60 px up, past the threshold
    Frame();
    EXPECT_TRUE(scroll->isDragging());
    // The whole 60 px counts, including the part spent crossing the drag threshold.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 60.0f);
    input.TouchEnd(0, {200, 180});
    Frame();
    EXPECT_FALSE(scroll->isDragging());
    // Row1 began at y 100 to 150 and moved up by 60 to 160 to 210, so it now covers y = 175. Any
    // leftover motion after the release would upset this, hence inertia is off.
    EXPECT_EQ(events.RaycastTopmost({200, 175})->name(), "Row1");
}

// A text label on a half-scale canvas, with the main camera 10 units behind the world origin so
// that the origin projects to the middle of the 1280 x 720 screen.
class LabelTest : public UITest {
protected:
    LabelTest() {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.transform().SetPosition(Vec3(0, 0, -10));
        Canvas& canvas = MakeCanvas("Labels", 0, 0.5f);
        GameObject& go = GameObject::Create("PriceTag", &canvas.transform());
        go.AddComponent<RectTransform>().sizeDelta = Vec2(100, 40);
        go.AddComponent<Text>().text = "$25";
        label = &go.AddComponent<WorldSpaceLabel>();
    }
    WorldSpaceLabel* label = nullptr;
};

TEST_F(LabelTest, FollowsItsPointAndHidesBehindTheCamera) {
    label->worldPosition = Vec3(0, 0, 0);  // straight ahead: the middle of the screen
    label->screenOffset = Vec2(0, 40);     // 40 canvas units up: 20 pixels at half scale
    Frame();
    EXPECT_TRUE(label->visible());
    Rect r = label->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(r.center().x, 640.0f, 1e-2f);
    EXPECT_NEAR(r.center().y, 380.0f, 1e-2f);
    EXPECT_EQ(events.RaycastTopmost({640, 380})->name(), "PriceTag");

    label->worldPosition = Vec3(0, 0, -20);  // behind the camera
    Frame();
    EXPECT_FALSE(label->visible());
    // A hidden label must neither catch the pointer nor be collected for drawing, so both paths
    // are checked.
    EXPECT_EQ(events.RaycastTopmost({640, 380}), nullptr);
    std::vector<UIElement> drawn;
    world.GetOrAddService<CanvasSystem>().CollectElements(drawn);
    EXPECT_TRUE(drawn.empty());

    // Following a plot that is sold and removed hides the tag.
    GameObject& plot = GameObject::Create("Plot");
    plot.transform().SetPosition(Vec3(2, 0, 0));
    label->SetTarget(&plot.transform());
    // With a target set, the plot's position counts as well: worldPosition has x = 0, yet the
    // label must land right of the centre because the plot is at x = 2.
    label->worldPosition = Vec3(0, 1, 0);
    Frame();
    EXPECT_TRUE(label->visible());
    EXPECT_GT(label->GetComponent<RectTransform>()->GetScreenRect().center().x, 640.0f);
    // The label still refers to the plot's transform here, so the next pass has to notice that the
    // target is gone and hide the label.
    Destroy(plot);
    Frame();
    EXPECT_FALSE(label->visible());
}

}  // namespace
}  // namespace verdant::test
