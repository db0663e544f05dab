#include "UIFixture.h"

namespace verdant::test {
namespace {

void ExpectRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

TEST_F(UITest, RectTransformPlacesByAnchorsPivotAndOffsets) {
    Canvas& canvas = MakeCanvas();
    // Centred, 200 x 100, nudged right 10 and down 20: centre at (650, 340).
    GameObject& centred = GameObject::Create("Centred", &canvas.transform());
    RectTransform& c = centred.AddComponent<RectTransform>();
    c.sizeDelta = Vec2(200, 100);
    c.anchoredPosition = Vec2(10, -20);
    ExpectRect(c.GetScreenRect(), Rect(550, 290, 200, 100));

    // Stretched over the canvas with insets left 10, right 20, top 40, bottom 30.
    GameObject& panel = GameObject::Create("Panel", &canvas.transform());
    RectTransform& p = panel.AddComponent<RectTransform>();
    p.Stretch(RectOffset{10, 20, 40, 30});
    ExpectRect(p.GetScreenRect(), Rect(10, 30, 1250, 650));
    EXPECT_EQ(p.offsetMin(), Vec2(10, 30));
    EXPECT_EQ(p.offsetMax(), Vec2(-20, -40));

    // A 50 x 50 badge pinned to the panel's top-right corner.
    GameObject& badge = GameObject::Create("Badge", &panel.transform());
    RectTransform& b = badge.AddComponent<RectTransform>();
    b.anchorMin = b.anchorMax = b.pivot = Vec2(1, 1);
    b.sizeDelta = Vec2(50, 50);
    ExpectRect(b.GetScreenRect(), Rect(1210, 630, 50, 50));

    // Scaling the panel by 2 about its pivot (its centre) doubles the badge and moves it outward.
    panel.transform().SetLocalScale(Vec3(2, 2, 1));
    Rect big = b.GetScreenRect();
    EXPECT_NEAR(big.width, 100.0f, 1e-3f);
    float centreX = 10 + 1250 / 2.0f;
    EXPECT_NEAR(big.xMax(), centreX + 1250.0f, 1e-2f);
    panel.transform().SetLocalScale(Vec3(1, 1, 1));

    // A screen point in the element's local space, and a move of the pivot to a screen point.
    Vec2 local = c.ScreenToLocalPoint(Vec2(600, 300));
    EXPECT_NEAR(local.x, -50.0f, 1e-4f);  // 50 px left of the pivot at (650, 340)
    EXPECT_NEAR(local.y, -40.0f, 1e-4f);
    c.SetScreenPosition(Vec2(100, 100));
    ExpectRect(c.GetScreenRect(), Rect(0, 50, 200, 100));

    // An object without a RectTransform passes its parent's frame through.
    GameObject& group = GameObject::Create("Group", &panel.transform());
    GameObject& inner = GameObject::Create("Inner", &group.transform());
    RectTransform& i = inner.AddComponent<RectTransform>();
    i.Stretch();
    ExpectRect(i.GetScreenRect(), Rect(10, 30, 1250, 650));
}

TEST_F(UITest, CanvasScalerFactor) {
    struct Case {
        int w, h;
        float match;
        float want;
    };
    const Case cases[] = {
        {1280, 720, 0.5f, 2.0f / 3.0f},  // same shape as the reference: every match gives 2/3
        {1280, 720, 0.0f, 2.0f / 3.0f},
        {1280, 1024, 0.0f, 2.0f / 3.0f},  // follows the width
        {1280, 1024, 1.0f, 1024.0f / 1080.0f},
        {1280, 1024, 0.5f, 0.795046f},  // geometric mean of 0.6667 and 0.9481
        {2560, 1080, 0.0f, 4.0f / 3.0f},
        {2560, 1080, 1.0f, 1.0f},
    };
    GameObject& go = GameObject::Create("Canvas");
    Canvas& canvas = go.AddComponent<Canvas>();
    CanvasScaler& scaler = go.AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vec2(1920, 1080);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.w, c.h), c.want, 1e-5f);
    }
    // On the 1280 x 720 screen the canvas spans the reference resolution in canvas units.
    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas.ScaleFactor(), 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(canvas.RootPlacement().size.x, 1920.0f, 1e-2f);
    EXPECT_NEAR(canvas.RootPlacement().size.y, 1080.0f, 1e-2f);
    // A 300 x 90 button shows 200 x 60 pixels.
    GameObject& button = MakeImage(canvas, "Button", Rect(0, 0, 300, 90));
    ExpectRect(button.GetComponent<Image>()->GetScreenRect(), Rect(0, 0, 200, 60));

    scaler.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    EXPECT_EQ(canvas.ScaleFactor(), 2.0f);
    scaler.scaleFactor = -1.0f;  // nonsense settings fall back to 1
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
}

class GridTest : public UITest {
protected:
    GridTest() {
        Canvas& canvas = MakeCanvas();
        GameObject& bag = MakeElement(canvas, "Backpack", Rect(100, 200, 400, 300));
        grid = &bag.AddComponent<GridLayoutGroup>();
        grid->cellSize = Vec2(100, 50);
        grid->spacing = Vec2(10, 5);
        grid->padding = RectOffset{7, 0, 3, 0};
        for (int i = 0; i < 8; ++i) {
            slots.push_back(MakeElement(*grid, "Slot", Rect(0, 0, 10, 10)).GetComponent<RectTransform>());
        }
        slots[2]->gameObject().SetActive(false);  // an empty slot hidden by the game: skipped
    }
    /// The screen rect of the n-th laid-out slot (skipping the inactive one).
    Rect Placed(int n) const { return slots[static_cast<size_t>(n < 2 ? n : n + 1)]->GetScreenRect(); }

    GridLayoutGroup* grid = nullptr;
    std::vector<RectTransform*> slots;
};

TEST_F(GridTest, ThreeColumnsRowByRow) {
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    Frame();  // the UI pass lays the grid out
    // The grid's top-left corner is (100, 500); cells step 110 across and 55 down.
    struct Case {
        int n;
        float x, top;
    };
    const Case cases[] = {{0, 107, 497}, {1, 217, 497}, {2, 327, 497}, {3, 107, 442}, {4, 217, 442}, {6, 107, 387}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ExpectRect(Placed(c.n), Rect(c.x, c.top - 50, 100, 50));
    }
    EXPECT_EQ(slots[2]->sizeDelta, Vec2(10, 10));  // the inactive slot was left alone

    // Centred at the top: the 320-wide block sits in the middle of the 393 units inside the padding.
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->SetLayoutNow();
    EXPECT_NEAR(Placed(0).x, 100 + 7 + (393 - 320) / 2.0f, 1e-3f);
}

TEST_F(GridTest, FlexibleColumnsFitTheWidth) {
    grid->padding = RectOffset{};
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    int cols = 0, rows = 0;
    grid->CellCounts(Vec2(400, 300), 7, cols, rows);
    EXPECT_EQ(cols, 3);  // 3 x 100 + 2 x 10 = 320 fits in 400; 4 would need 430
    EXPECT_EQ(rows, 3);
    grid->CellCounts(Vec2(430, 300), 7, cols, rows);
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(rows, 2);
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->SetLayoutNow();
    EXPECT_NEAR(Placed(0).xMax(), 100 + 320, 1e-3f);  // first cell at the right of the block
}

TEST_F(UITest, RowAndColumnPlaceTheirChildren) {
    Canvas& canvas = MakeCanvas();
    GameObject& bar = MakeElement(canvas, "Hotbar", Rect(0, 0, 400, 100));
    auto& row = bar.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    row.padding = RectOffset{5, 0, 0, 0};
    row.childAlignment = TextAnchor::MiddleLeft;
    RectTransform* a = MakeElement(row, "A", Rect(0, 0, 50, 50)).GetComponent<RectTransform>();
    RectTransform* b = MakeElement(row, "B", Rect(0, 0, 80, 40)).GetComponent<RectTransform>();
    b->pivot = Vec2(0.5f, 0.5f);  // the pivot does not change where a child lands
    GameObject& skipped = MakeElement(row, "Tooltip", Rect(3, 3, 20, 20));
    skipped.AddComponent<LayoutElement>().ignoreLayout = true;
    Frame();
    ExpectRect(a->GetScreenRect(), Rect(5, 25, 50, 50));
    ExpectRect(b->GetScreenRect(), Rect(65, 30, 80, 40));
    ExpectRect(skipped.GetComponent<RectTransform>()->GetScreenRect(), Rect(3, 3, 20, 20));

    // Controlled and expanded: each child gets its own width plus an equal share of the spare room
    // (400 - 50 - 80 - 10 - 2 gaps of 10 = 240, so 80 each), and the full height.
    row.padding = RectOffset{};
    row.childControlWidth = row.childForceExpandWidth = true;
    row.childControlHeight = row.childForceExpandHeight = true;
    RectTransform* c = MakeElement(row, "C", Rect(0, 0, 10, 10)).GetComponent<RectTransform>();
    row.SetLayoutNow();
    ExpectRect(a->GetScreenRect(), Rect(0, 0, 130, 100));
    ExpectRect(b->GetScreenRect(), Rect(140, 0, 160, 100));
    ExpectRect(c->GetScreenRect(), Rect(310, 0, 90, 100));

    // A column of shop rows whose content grows with them.
    GameObject& list = MakeElement(canvas, "Shop", Rect(500, 0, 300, 10));
    RectTransform* listRect = list.GetComponent<RectTransform>();
    listRect->anchorMin = listRect->anchorMax = listRect->pivot = Vec2(0, 1);
    listRect->anchoredPosition = Vec2(500, 0);  // hangs from the canvas's top edge
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.spacing = 4;
    column.padding = RectOffset{0, 0, 6, 6};
    list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(MakeElement(column, "Row", Rect(0, 0, 300, 30)).GetComponent<RectTransform>());
    }
    Frame();
    EXPECT_NEAR(listRect->GetScreenRect().height, 6 + 30 * 3 + 4 * 2 + 6, 1e-3f);
    ExpectRect(rows[2]->GetScreenRect(), Rect(500, 720 - 6 - 2 * 34 - 30, 300, 30));
}

TEST_F(UITest, HeadlessTextMeasureAndBestFit) {
    HeadlessTextMeasurer m;
    // 0.5 x size per glyph, 1.2 x size per line.
    EXPECT_EQ(m.Measure("Hello world", "", 20, 1, 0), Vec2(110, 24));
    EXPECT_EQ(m.Measure("Hello world", "", 20, 1, 60), Vec2(50, 48));      // wraps at the space
    EXPECT_EQ(m.Measure("Tomatoes", "", 20, 1, 30), Vec2(30, 72));         // a long word breaks: 3+3+2
    EXPECT_EQ(m.Measure("a\nbc", "", 10, 2, 0), Vec2(10, 48));             // hard break, double spacing
    EXPECT_EQ(HeadlessTextMeasurer::CountGlyphs("Ñandú 🌱"), 7);
    EXPECT_EQ(m.Measure("", "", 20, 1, 0), Vec2(0, 0));

    Canvas& canvas = MakeCanvas();
    GameObject& label = MakeElement(canvas, "Label", Rect(0, 0, 100, 24));
    Text& text = label.AddComponent<Text>();
    text.text = "Grow faster";
    text.bestFit = true;
    text.minFontSize = 10;
    text.maxFontSize = 40;
    // 11 glyphs at 18 are 99 wide on one 21.6-high line; at 19 the line breaks and 2 lines do not fit.
    EXPECT_EQ(text.ResolvedFontSize(), 18.0f);
    text.text = std::string(60, 'x');  // nothing fits: the smallest size
    EXPECT_EQ(text.ResolvedFontSize(), 10.0f);

    // The renderer's measurer replaces the stand-in.
    struct Fixed : TextMeasurer {
        Vec2 Measure(std::string_view, std::string_view, float, float, float) const override { return Vec2(7, 9); }
    } fixed;
    world.GetOrAddService<CanvasSystem>().SetTextMeasurer(&fixed);
    text.bestFit = false;
    EXPECT_EQ(text.PreferredSize(), Vec2(7, 9));
    world.GetOrAddService<CanvasSystem>().SetTextMeasurer(nullptr);
}

}  // namespace
}  // namespace verdant::test
