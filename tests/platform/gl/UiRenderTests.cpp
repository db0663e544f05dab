// The UI pass read back: rounded, sliced, filled and sprite images, canvas-group alpha, clipping,
// the outline effect, and the font measurer the renderer installs for layout.
#include "GlRendererFixture.h"

#include "platform/gl/Font.h"
#include "platform/render/Sprite.h"

namespace verdant {
namespace {

// Lays out UI elements at known rectangles, draws a frame and samples pixels just inside and just
// outside the shape each element should have. The tests build a canvas, nest elements in it, and
// add the component or set the property under check before they call Draw. The frame behind the UI
// is black, so a black pixel means that nothing was drawn there. Positions count from the lower
// left, and a canvas scale other than 1 multiplies them into pixels.
const Color kPanel{0.9f, 0.8f, 0.1f};

class UiRenderTest : public test::GlRendererFixture {
protected:
    // Kept apart from the canvas so that the label test can make the same camera itself and hold
    // on to it for projecting points.
    void SetUpScene() { MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero); }
    // The rectangle is relative to the parent's lower left corner: a child at (10, 10) in a parent
    // at (10, 10) starts at pixel (20, 20).
    Image& MakeImage(Component& parent, Rect r, Color c = kPanel) {
        Image& img = MakeElement(parent, r, "Image").AddComponent<Image>();
        img.color = c;
        return img;
    }
};

TEST_F(UiRenderTest, RoundedPanelsCutTheirCorners) {
    VERDANT_OPEN_OR_SKIP();
    SetUpScene();
    Canvas& canvas = MakeCanvas();
    Image& img = MakeImage(canvas, Rect(20, 20, 100, 80));
    img.type = ImageType::Rounded;
    // Less than half of the short side (40), so straight edges remain between the corners: the
    // left one runs from y = 50 to y = 70, where the second sample lies.
    img.cornerRadius = 30.0f;
    Draw();
    EXPECT_TRUE(Near(Pixel(70, 60), kPanel));
    EXPECT_TRUE(Near(Pixel(21, 60), kPanel)) << "straight edges stay";
    EXPECT_TRUE(Near(Pixel(70, 98), kPanel));
    EXPECT_TRUE(Near(Pixel(22, 22), Color::black)) << "the corner is cut";
    EXPECT_TRUE(Near(Pixel(117, 97), Color::black));
    // On the 45-degree line the corner's edge lies r (1 - 1/sqrt 2) = 8.8 pixels in.
    EXPECT_TRUE(Near(Pixel(20 + 11, 20 + 11), kPanel, 40));
    // Pixels 6 and 11 in from the corner bracket that edge; the wide tolerance allows for its
    // smoothing.
    EXPECT_TRUE(Near(Pixel(20 + 6, 20 + 6), Color::black, 40));
}

TEST_F(UiRenderTest, CanvasGroupAlphaFadesEverythingBelow) {
    VERDANT_OPEN_OR_SKIP();
    SetUpScene();
    Canvas& canvas = MakeCanvas();
    Image& back = MakeImage(canvas, Rect(10, 10, 100, 100), Color::white);
    MakeImage(back, Rect(10, 10, 20, 20), Color::white);
    CanvasGroup& group = back.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    Draw();
    EXPECT_TRUE(Near(Pixel(80, 80), Color(0.5f, 0.5f, 0.5f), 3));
    // Alpha applies to each element separately: the parent gives 0.5 over black, and the child 0.5
    // + 0.5 * 0.5 = 0.75. A group flattened first and faded as one layer would show 0.5 here too.
    EXPECT_TRUE(Near(Pixel(25, 25), Color(0.75f, 0.75f, 0.75f), 3)) << "the child blends over its half-faded parent";
}

TEST_F(UiRenderTest, MaskedChildrenAreClippedToTheMask) {
    VERDANT_OPEN_OR_SKIP();
    SetUpScene();
    Canvas& canvas = MakeCanvas();
    Image& viewport = MakeImage(canvas, Rect(50, 50, 60, 60), Color::blue);
    viewport.gameObject().AddComponent<RectMask2D>();
    // Reaches from pixel 30 to 180 both ways, so the two black samples lie inside this child and
    // only the mask, 50 to 110, can have removed it.
    MakeImage(viewport, Rect(-20, -20, 150, 150), Color::red);
    Draw();
    EXPECT_TRUE(Near(Pixel(80, 80), Color::red));
    EXPECT_TRUE(Near(Pixel(40, 80), Color::black)) << "left of the mask";
    EXPECT_TRUE(Near(Pixel(150, 150), Color::black)) << "past its corner";
}

TEST_F(UiRenderTest, SpritesSlicesAndFills) {
    VERDANT_OPEN_OR_SKIP();
    SetUpScene();
    auto halves = std::make_shared<Texture>(2, 1);
    halves->SetPixel(0, 0, Color::red);
    halves->SetPixel(1, 0, Color::blue);
    halves->filterMode = FilterMode::Point;
    halves->mipmaps = false;
    renderer->RegisterTexture("halves", halves);
    // A 4 x 4 frame: one red pixel of border round a green middle, sliced at one pixel.
    auto frame = std::make_shared<Texture>(4, 4, Color32(255, 0, 0));
    for (int y = 1; y < 3; ++y) {
        for (int x = 1; x < 3; ++x) frame->SetPixel(x, y, Color::green);
    }
    frame->filterMode = FilterMode::Point;
    frame->mipmaps = false;
    renderer->RegisterSprite("frame", Sprite::Create(frame, Rect(0, 0, 4, 4), Vec2(0.5f, 0.5f), 100.0f, glm::vec4(1.0f)));

    Canvas& canvas = MakeCanvas(4.0f);  // 4 pixels per unit: a 1-pixel border shows 4 pixels wide
    // In pixels this spans 8 to 88 across, so the sprite's halves meet at x = 48.
    Image& sprite = MakeImage(canvas, Rect(2, 2, 20, 10), Color::white);
    sprite.sprite = "halves";
    Image& sliced = MakeImage(canvas, Rect(30, 2, 20, 20), Color::white);
    sliced.sprite = "frame";
    sliced.type = ImageType::Sliced;
    Image& bar = MakeImage(canvas, Rect(2, 30, 20, 10), Color::white);
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.25f;
    Image& ring = MakeImage(canvas, Rect(30, 30, 20, 20), Color::white);
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.25f;
    Draw();
    EXPECT_TRUE(Near(Pixel(20, 20), Color::red)) << "the left half of the sprite";
    EXPECT_TRUE(Near(Pixel(70, 20), Color::blue));
    EXPECT_TRUE(Near(Pixel(122, 50), Color::red)) << "the border keeps its 4 pixels";
    // The image starts at x = 120 and is 80 pixels wide. Stretched without slicing, the one-texel
    // border would be a quarter of that, 20 pixels, and this pixel would still be red.
    EXPECT_TRUE(Near(Pixel(127, 50), Color::green)) << "and the middle stretches";
    EXPECT_TRUE(Near(Pixel(198, 50), Color::red));
    EXPECT_TRUE(Near(Pixel(15, 140), Color::white)) << "a quarter of the bar";
    // The bar runs from x = 8 to 88, and a quarter of its 80 pixels ends at x = 28.
    EXPECT_TRUE(Near(Pixel(40, 140), Color::black));
    // The ring's centre is pixel (160, 160), so the first quarter is the upper right; the next two
    // samples lie in the upper left and lower right.
    EXPECT_TRUE(Near(Pixel(170, 190), Color::white)) << "a quarter of the ring, clockwise from the top";
    EXPECT_TRUE(Near(Pixel(130, 190), Color::black));
    EXPECT_TRUE(Near(Pixel(170, 130), Color::black));

    // An unknown sprite: the flat colour, and one warning however many frames.
    LogCapture capture(true);
    sprite.sprite = "missing";
    Draw();
    Draw();
    // This pixel was blue under the old sprite, so white shows that the image's own colour took
    // over.
    EXPECT_TRUE(Near(Pixel(70, 20), Color::white));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(UiRenderTest, OutlineEffectDrawsOffsetCopies) {
    VERDANT_OPEN_OR_SKIP();
    SetUpScene();
    Canvas& canvas = MakeCanvas();
    Image& img = MakeImage(canvas, Rect(40, 40, 50, 50), Color::white);
    UIOutline& outline = img.gameObject().AddComponent<UIOutline>();
    outline.effectColor = Color::red;
    // The copy moved by (4, -4) covers 44 to 94 across and 36 to 86 up, and shows wherever the
    // image, 40 to 90, does not cover it.
    outline.effectDistance = Vec2(4.0f, -4.0f);
    Draw();
    EXPECT_TRUE(Near(Pixel(60, 60), Color::white));
    EXPECT_TRUE(Near(Pixel(92, 60), Color::red)) << "right of the image";
    EXPECT_TRUE(Near(Pixel(60, 37), Color::red)) << "below it";
    EXPECT_TRUE(Near(Pixel(96, 60), Color::black)) << "no further than the distance";
}

TEST_F(UiRenderTest, WorldSpaceLabelsFollowTheirPointInTheSameFrame) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero);
    Canvas& canvas = MakeCanvas();
    GameObject& tag = GameObject::Create("Price Tag", &canvas.transform());
    RectTransform& rt = tag.AddComponent<RectTransform>();
    rt.sizeDelta = Vec2(20.0f, 20.0f);
    tag.AddComponent<Image>().color = kPanel;
    WorldSpaceLabel& label = tag.AddComponent<WorldSpaceLabel>();
    label.worldPosition = Vec3(1.0f, 0.5f, 0.0f);
    Draw();
    Vec3 at = camera.WorldToScreenPoint(label.worldPosition);
    EXPECT_TRUE(Near(Pixel(Vec2(at.x, at.y)), kPanel));
    // Moved by game code this frame: drawn at the new place, not the old one.
    label.worldPosition = Vec3(-1.0f, -0.5f, 0.0f);
    Vec3 moved = camera.WorldToScreenPoint(label.worldPosition);
    // Draws through the renderer directly, with nothing run between the move and the frame, so
    // placing the label has to be part of drawing.
    renderer->DrawFrame(world, kWidth, kHeight);
    // Refills the pixels that Pixel samples; the test stops on failure, since the checks below
    // would read the previous frame.
    ASSERT_TRUE(renderer->ReadFrame(pixels, width, height));
    EXPECT_TRUE(Near(Pixel(Vec2(moved.x, moved.y)), kPanel));
    EXPECT_TRUE(Near(Pixel(Vec2(at.x, at.y)), Color::black));
}

TEST_F(UiRenderTest, InstallsTheFontMeasurerForLayout) {
    VERDANT_OPEN_OR_SKIP();
    SetUpScene();
    Canvas& canvas = MakeCanvas();
    Text& text = MakeElement(canvas, Rect(0, 0, 400, 50)).AddComponent<Text>();
    text.text = "1,000¢";
    text.fontSize = 30.0f;
    // Taken before the first Draw, while the headless estimate is still in use.
    Vec2 rough = text.PreferredSize();
    Draw();
    Vec2 real = text.PreferredSize();
    Vec2 expected = renderer->textMeasurer().Measure(text.text, text.font, 30.0f, 1.0f, 0.0f);
    EXPECT_NE(&renderer->textMeasurer(), &CanvasSystem::HeadlessMeasurer());
    EXPECT_FLOAT_EQ(real.x, expected.x);
    EXPECT_FLOAT_EQ(real.y, expected.y);
    EXPECT_NE(real.x, rough.x) << "the headless estimate was replaced";
    // The world keeps the font: layout still works after the renderer is gone.
    renderer.reset();
    // The expected size is a plain value taken earlier, so it outlives the renderer; the text has
    // to measure itself again without it.
    EXPECT_FLOAT_EQ(text.PreferredSize().x, expected.x);
}

}  // namespace
}  // namespace verdant
