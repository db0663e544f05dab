// The UI pass's cheaper drawing read back: a rounded panel drawn as a plain inside and a rounded rim
// blends every pixel exactly once with the coverage of the rounded shape; quads gathered into batches
// by kind still cover each other in draw order; a quad cut to its mask keeps its texture in place.
#include "GlRendererFixture.h"

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace verdant {
namespace {

class UiBatchTest : public test::GlRendererFixture {
protected:
    void SetUp() override { MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero); }
    Image& MakeImage(Component& parent, Rect r, Color c) {
        Image& img = MakeElement(parent, r, "Image").AddComponent<Image>();
        img.color = c;
        return img;
    }
    Image& MakeRounded(Component& parent, Rect r, Color c, float radius) {
        Image& img = MakeImage(parent, r, c);
        img.type = ImageType::Rounded;
        img.cornerRadius = radius;
        return img;
    }
};

// How much of the pixel centred at p a rounded rectangle covers, as the UI shades its edge: the
// signed distance to the shape, smoothed over one pixel.
float RoundedCoverage(Rect r, float radius, Vec2 p) {
    Vec2 half(0.5f * r.width, 0.5f * r.height);
    float rr = std::min(radius, std::min(half.x, half.y));
    Vec2 local = p - r.center();
    Vec2 q(std::abs(local.x) - half.x + rr, std::abs(local.y) - half.y + rr);
    float outside = std::sqrt(std::max(q.x, 0.0f) * std::max(q.x, 0.0f) + std::max(q.y, 0.0f) * std::max(q.y, 0.0f));
    float dist = outside + std::min(std::max(q.x, q.y), 0.0f) - rr;
    return std::clamp(0.5f - dist, 0.0f, 1.0f);
}

TEST_F(UiBatchTest, TranslucentRoundedPanelsCoverEachPixelOnceWithTheirShape) {
    VERDANT_OPEN_OR_SKIP();
    Canvas& canvas = MakeCanvas();
    struct Case {
        Rect rect;
        float radius;
    };
    // Whole and fractional pixels (no edge through a pixel's centre, which the rasteriser gives to
    // one side only), a radius below one pixel, one that rounds the short side fully.
    const Case cases[] = {{Rect(10, 10, 120, 70), 16.0f},
                          {Rect(150.3f, 20.6f, 140.45f, 90.25f), 23.5f},
                          {Rect(12.25f, 110.75f, 90.0f, 40.0f), 0.4f},
                          {Rect(150.0f, 140.2f, 150.0f, 60.0f), 40.0f}};
    for (const Case& c : cases) MakeRounded(canvas, c.rect, Color(1.0f, 1.0f, 1.0f, 0.5f), c.radius);
    Draw();
    int checked = 0, wrong = 0;
    for (const Case& c : cases) {
        for (int y = static_cast<int>(c.rect.yMin()) - 1; y <= static_cast<int>(c.rect.yMax()) + 1; ++y) {
            for (int x = static_cast<int>(c.rect.xMin()) - 1; x <= static_cast<int>(c.rect.xMax()) + 1; ++x) {
                Vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                bool inQuad = c.rect.Contains(centre.x, centre.y);
                float want = inQuad ? 127.5f * RoundedCoverage(c.rect, c.radius, centre) : 0.0f;
                ++checked;
                // A seam would leave a line unblended, a pixel drawn twice would be 3/4 bright.
                if (std::abs(static_cast<float>(Pixel(x, y).r) - want) > 2.5f) ++wrong;
            }
        }
    }
    EXPECT_GT(checked, 30000);
    EXPECT_EQ(wrong, 0) << "pixels whose coverage is not the rounded shape's";
}

TEST_F(UiBatchTest, BatchedQuadsStillCoverEachOtherInDrawOrder) {
    VERDANT_OPEN_OR_SKIP();
    Canvas& canvas = MakeCanvas();
    MakeRounded(canvas, Rect(10, 10, 100, 60), Color::red, 8.0f);
    MakeImage(canvas, Rect(40, 20, 60, 40), Color::green);         // plain, over the red panel
    MakeRounded(canvas, Rect(80, 30, 100, 60), Color::blue, 8.0f);  // rounded again, over the green one
    MakeRounded(canvas, Rect(200, 150, 80, 60), Color::white, 8.0f);  // away from the others
    MakeImage(canvas, Rect(220, 160, 40, 20), Color::green);
    Draw();
    EXPECT_TRUE(Near(Pixel(20, 40), Color::red));
    EXPECT_TRUE(Near(Pixel(60, 40), Color::green)) << "the plain quad over the first panel";
    EXPECT_TRUE(Near(Pixel(90, 50), Color::blue)) << "the later panel over the plain quad";
    EXPECT_TRUE(Near(Pixel(80, 45), Color::blue)) << "its rim too";
    EXPECT_TRUE(Near(Pixel(84, 36), Color::blue)) << "and its corner";
    EXPECT_TRUE(Near(Pixel(230, 170), Color::green));
    EXPECT_TRUE(Near(Pixel(210, 200), Color::white));
    // Five elements in two kinds, alternating: one draw per kind for the panels that overlap nothing
    // drawn in between, not one draw per change of kind.
    EXPECT_LE(renderer->stats().uiDrawCalls, 4);
}

TEST_F(UiBatchTest, AQuadCutToItsMaskKeepsItsTextureInPlace) {
    VERDANT_OPEN_OR_SKIP();
    // Four coloured quarters: a cut that moved the texture would show the wrong quarter.
    auto texture = std::make_shared<Texture>(2, 2);
    texture->SetPixel(0, 0, Color32(255, 0, 0, 255));
    texture->SetPixel(1, 0, Color32(0, 255, 0, 255));
    texture->SetPixel(0, 1, Color32(0, 0, 255, 255));
    texture->SetPixel(1, 1, Color32(255, 255, 255, 255));
    texture->filterMode = FilterMode::Point;
    renderer->RegisterTexture("quarters", texture);
    Canvas& canvas = MakeCanvas();
    const Color grey(0.5f, 0.5f, 0.5f);
    Image& mask = MakeImage(canvas, Rect(60, 60, 70, 50), grey);
    mask.gameObject().AddComponent<RectMask2D>();
    // 100 x 100 from (20, 20) of the screen: the quarters meet at (70, 70).
    MakeImage(mask, Rect(-40, -40, 100, 100), Color::white).sprite = "quarters";
    Draw();
    EXPECT_TRUE(Near(Pixel(65, 65), Color::red));
    EXPECT_TRUE(Near(Pixel(75, 65), Color::green));
    EXPECT_TRUE(Near(Pixel(65, 75), Color::blue));
    EXPECT_TRUE(Near(Pixel(110, 100), Color::white));
    EXPECT_TRUE(Near(Pixel(55, 65), Color::black)) << "left of the mask";
    EXPECT_TRUE(Near(Pixel(125, 105), grey)) << "the mask past the image";
    EXPECT_TRUE(Near(Pixel(65, 115), Color::black)) << "above the mask";
}

}  // namespace
}  // namespace verdant
