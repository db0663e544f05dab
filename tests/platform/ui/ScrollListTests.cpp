// A shop-like list: a viewport with no graphic of its own, rows that are buttons with gaps between
// them, driven through the event system by the wheel, the mouse and a finger.
#include "UIFixture.h"

namespace verdant::test {
namespace {

class ScrollListTest : public UITest {
protected:
    ScrollListTest() {
        Canvas& canvas = MakeCanvas();
        GameObject& view = MakeElement(canvas, "Viewport", Rect(100, 100, 200, 200));
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = GameObject::Create("Content", &view.transform());
        content = &c.AddComponent<RectTransform>();
        content->anchorMin = Vec2(0, 1);
        content->anchorMax = Vec2(1, 1);
        content->pivot = Vec2(0.5f, 1);
        content->sizeDelta = Vec2(0, 600);  // three views tall
        scroll->content = content;
        // Ten 40-unit buttons 60 apart: a 20-unit gap under each one.
        for (int i = 0; i < 10; ++i) {
            GameObject& row = MakeImage(*content, "Row" + std::to_string(i), Rect(0, 560 - 60 * i, 200, 40));
            row.GetComponent<RectTransform>()->anchorMin = row.GetComponent<RectTransform>()->anchorMax = Vec2(0, 0);
            Button& b = row.AddComponent<Button>();
            b.onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollListTest, WheelScrollsOverTheGapsBetweenRows) {
    Vec2 gap(200, 250);  // between Row0 (260..300 on the screen) and Row1 (200..240)
    ASSERT_EQ(events.RaycastTopmost(gap)->name(), "Viewport");
    for (Vec2 at : {gap, Vec2(200, 105)}) {  // a gap, then another one once the list has moved
        float before = content->anchoredPosition.y;
        input.MoveMouse(Vec2(200, 270));
        input.MoveMouse(at);
        input.Scroll({0, -1});
        Frame();
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, before + scroll->scrollSensitivity);
    }
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollListTest, DragStartedOnAButtonScrollsWithoutClickingIt) {
    input.MoveMouse(Vec2(200, 280));  // on Row0
    input.PressMouse(0);
    Frame();
    for (float y : {290.0f, 310.0f, 340.0f}) {
        input.MoveMouse(Vec2(200, y));
        Frame();
    }
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 60.0f);
    input.ReleaseMouse(0);
    Frame();
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(scroll->isDragging());

    // A plain click on a row still presses it.
    scroll->SetNormalizedPosition(Vec2(0, 1));
    input.Click(Vec2(200, 280));
    Frame();
    Frame();
    EXPECT_EQ(clicked, std::vector<int>{0});
}

TEST_F(ScrollListTest, ScrollBarShowsWhereTheViewIs) {
    RectTransform* handle = scroll->scrollBarHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->gameObject().activeInHierarchy());
    Rect track = handle->transform().parent()->gameObject().GetComponent<RectTransform>()->GetScreenRect();
    Rect top = handle->GetScreenRect();
    EXPECT_NEAR(top.height, track.height / 3, 0.5f);  // a third of the list is in view
    EXPECT_NEAR(top.yMax(), track.yMax(), 0.5f);
    EXPECT_GT(track.xMin(), 280.0f);  // along the right edge

    scroll->SetNormalizedPosition(Vec2(0, 0));
    Frame();
    EXPECT_NEAR(handle->GetScreenRect().yMin(), track.yMin(), 0.5f);

    // A list that fits shows no bar.
    content->sizeDelta.y = 150;
    Frame();
    EXPECT_FALSE(handle->gameObject().activeInHierarchy());
}

TEST_F(ScrollListTest, ReleasedFlingCarriesOnAndStops) {
    input.TouchBegin(0, Vec2(200, 150));
    Frame();
    for (int i = 1; i <= 4; ++i) {
        input.TouchMove(0, Vec2(200, 150 + 20.0f * i));  // 20 px a frame: 1200 px/s
        Frame();
    }
    input.TouchEnd(0, Vec2(200, 230));
    Frame();
    float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 300.0f);
    Frame();
    EXPECT_GT(content->anchoredPosition.y, released);
    for (int i = 0; i < 600 && scroll->velocity() != Vec2(); ++i) Frame();
    EXPECT_EQ(scroll->velocity(), Vec2());
    EXPECT_LE(content->anchoredPosition.y, 400.0f + 1e-3f);  // never past the end
    EXPECT_GT(content->anchoredPosition.y, released + 50.0f);

    // A finger that stops before lifting does not fling.
    float at = content->anchoredPosition.y;
    input.TouchBegin(0, Vec2(200, 250));
    Frame();
    for (int i = 1; i <= 3; ++i) {
        input.TouchMove(0, Vec2(200, 250 - 20.0f * i));
        Frame();
    }
    for (int i = 0; i < 10; ++i) Frame();
    input.TouchEnd(0, Vec2(200, 190));
    Frame();
    Frame();
    EXPECT_NEAR(content->anchoredPosition.y, at - 60.0f, 2.0f);
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace verdant::test
