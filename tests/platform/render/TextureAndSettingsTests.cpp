/*
 * Checks the arithmetic of textures, sprites, fog and ambient light through direct calls, with no
 * runtime or window. The tests that feed in bad pixels or rectangles hold a LogCapture from their
 * first line, so a refusal or a clipping can be tied to its log message. Sizes and distances are
 * chosen so that the expected results can be worked out by hand. Every test builds its own
 * objects, so their order does not matter.
 */
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace verdant {
namespace {

TEST(TextureTest, PixelsAreRowsFromTheBottomAndBadWritesAreRefused) {
    LogCapture log(true);
    Texture t(3, 2, Color32(0, 0, 0, 255));
    t.SetPixel(2, 1, Color32(10, 20, 30, 40));
    // Row 1 of a 3-wide texture starts at index 3, so (2, 1) is index 5, the last of the six
    // pixels.
    EXPECT_EQ(t.pixels()[1 * 3 + 2], Color32(10, 20, 30, 40));
    EXPECT_EQ(t.GetPixel(2, 1), Color32(10, 20, 30, 40));
    EXPECT_EQ(t.GetPixel(3, 0), Color32(0, 0, 0, 0));  // outside reads transparent

    uint32_t before = t.version();
    t.SetPixel(-1, 0, Color32());
    EXPECT_EQ(t.version(), before);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Texture]"));

    // Five colours cannot fill 3 x 2 = 6 pixels; the whole array is refused and the earlier write
    // at (2, 1) survives.
    EXPECT_FALSE(t.SetPixels(std::vector<Color32>(5)));
    EXPECT_EQ(t.GetPixel(2, 1), Color32(10, 20, 30, 40));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "kept the old pixels"));
    EXPECT_TRUE(t.SetPixels(std::vector<Color32>(6, Color32(1, 2, 3, 4))));
    EXPECT_GT(t.version(), before);

    Texture tiny(0, -3);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
}

TEST(TextureTest, SamplingBlendsAndWraps) {
    Texture t(2, 1, Color32(0, 0, 0, 255));
    t.SetPixel(1, 0, Color32(255, 255, 255, 255));
    // Pixel centres sit at u = 0.25 and 0.75; halfway between them is grey.
    EXPECT_NEAR(t.Sample(0.25f, 0.5f).r, 0.0f, 1e-6f);
    EXPECT_NEAR(t.Sample(0.5f, 0.5f).r, 0.5f, 1e-6f);
    EXPECT_NEAR(t.Sample(0.75f, 0.5f).r, 1.0f, 1e-6f);
    EXPECT_NEAR(t.Sample(1.25f, 0.5f).r, 0.0f, 1e-6f);  // repeat
    t.wrapMode = TextureWrapMode::Clamp;
    EXPECT_NEAR(t.Sample(7.0f, 0.5f).r, 1.0f, 1e-6f);
    EXPECT_NEAR(t.Sample(-7.0f, 0.5f).r, 0.0f, 1e-6f);
    t.wrapMode = TextureWrapMode::Repeat;
    t.filterMode = FilterMode::Point;
    // Point filtering takes the pixel the coordinate lies in: 0.55 * 2 = 1.1 falls in pixel 1,
    // pure white, where blending would give 0.6.
    EXPECT_NEAR(t.Sample(0.55f, 0.5f).r, 1.0f, 1e-6f);
    EXPECT_NEAR(t.Sample(1e9f, 0.5f).r, 0.0f, 1e-6f);  // far-off coordinates are still safe
}

TEST(SpriteTest, RectIsClippedAndBordersNeverCross) {
    LogCapture log(true);
    auto atlas = std::make_shared<Texture>(64, 32);
    auto icon = Sprite::Create(atlas, Rect(32, 0, 32, 32), Vec2(0.5f, 0.0f), 32.0f, glm::vec4(4, 4, 4, 4));
    EXPECT_EQ(icon->rect(), Rect(32, 0, 32, 32));
    EXPECT_EQ(icon->uvRect(), Rect(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(icon->IsSliced());
    EXPECT_EQ(icon->worldSize(), Vec2(1.0f, 1.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // Just 64 - 48 = 16 columns and 32 - 16 = 16 rows lie inside the atlas. The borders then
    // shrink by 16 / 40 = 0.4, so 20 becomes 8.
    auto spill = Sprite::Create(atlas, Rect(48, 16, 32, 32), Vec2(0.5f, 0.5f), 100.0f, glm::vec4(20, 0, 20, 0));
    EXPECT_EQ(spill->rect(), Rect(48, 16, 16, 16));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "clipped"));
    // 20 + 20 pixels of border in a 16-pixel rect are scaled to meet in the middle.
    EXPECT_FLOAT_EQ(spill->border().x, 8.0f);
    EXPECT_FLOAT_EQ(spill->border().z, 8.0f);

    auto whole = Sprite::Create(nullptr);
    ASSERT_NE(whole->texture(), nullptr);
    EXPECT_EQ(whole->rect(), Rect(0, 0, 1, 1));
}

TEST(RenderSettingsTest, FogVisibilityByMode) {
    RenderSettings s;
    EXPECT_FLOAT_EQ(s.FogVisibility(1e6f), 1.0f);  // fog off
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 10.0f;
    s.fogEndDistance = 30.0f;
    EXPECT_FLOAT_EQ(s.FogVisibility(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(s.FogVisibility(20.0f), 0.5f);
    EXPECT_FLOAT_EQ(s.FogVisibility(40.0f), 0.0f);
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.1f;
    EXPECT_NEAR(s.FogVisibility(10.0f), std::exp(-1.0f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    // At distance 10, density times distance is 1, whose square is also 1, so both modes agree;
    // distance 20 tells them apart, with 2 squared = 4.
    EXPECT_NEAR(s.FogVisibility(10.0f), std::exp(-1.0f), 1e-6f);
    EXPECT_NEAR(s.FogVisibility(20.0f), std::exp(-4.0f), 1e-6f);
}

TEST(RenderSettingsTest, TrilightAmbientBlendsSkyEquatorAndGround) {
    RenderSettings s;
    s.ambientSkyColor = Color(0, 0, 1);
    s.ambientEquatorColor = Color(0, 1, 0);
    s.ambientGroundColor = Color(1, 0, 0);
    EXPECT_EQ(s.AmbientAt(Vec3::up), Color(0, 0, 1));
    EXPECT_EQ(s.AmbientAt(Vec3::right), Color(0, 1, 0));
    EXPECT_EQ(s.AmbientAt(Vec3::down), Color(1, 0, 0));
    Color half = s.AmbientAt(Vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(half.g, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    s.ambientMode = AmbientMode::Flat;
    s.ambientIntensity = 2.0f;
    // Flat light uses the sky colour whatever the direction, so even straight down blue reads 1 *
    // 2 = 2, although the ground colour has none.
    EXPECT_FLOAT_EQ(s.AmbientAt(Vec3::down).b, 2.0f);
}

}  // namespace
}  // namespace verdant
