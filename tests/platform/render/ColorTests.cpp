/*
 * Checks colour conversions in both directions: HSV against known colours and over a grid, hex
 * text in valid and malformed forms, and bytes through floats. Float channels are compared within
 * a tolerance, while byte colours must match exactly.
 */
#include "platform/render/Color.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

// The default tolerance is far below one byte step, 1/255 or about 0.004.
void ExpectNear(Color a, Color b, float tol = 1e-5f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

TEST(ColorTest, HsvOfKnownColours) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, Color(1, 0, 0)},           {1.0f / 6, 1.0f, 1.0f, Color(1, 1, 0)},
        {1.0f / 3, 1.0f, 1.0f, Color(0, 1, 0)},       {0.5f, 1.0f, 1.0f, Color(0, 1, 1)},
        {2.0f / 3, 1.0f, 1.0f, Color(0, 0, 1)},       {5.0f / 6, 1.0f, 1.0f, Color(1, 0, 1)},
        {0.0f, 0.0f, 0.5f, Color(0.5f, 0.5f, 0.5f)},  {0.0f, 0.5f, 1.0f, Color(1, 0.5f, 0.5f)},
        {1.0f / 12, 1.0f, 0.8f, Color(0.8f, 0.4f, 0)},  // orange: halfway from red to yellow
    };
    // Each row is tested both ways, so it must hold the form RGBToHSV returns: a hue from 0 up to
    // but not including 1, and 0 for grey, which has no hue.
    for (const Case& c : cases) {
        ExpectNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    // Hue is a circle.
    ExpectNear(Color::HSVToRGB(1.0f + 1.0f / 3, 1, 1), Color(0, 1, 0));
    // -2/3 wraps round to 1/3, which is green.
    ExpectNear(Color::HSVToRGB(-2.0f / 3, 1, 1), Color(0, 1, 0));
}

TEST(ColorTest, HsvRoundTripOverAGrid) {
    for (int ri = 0; ri <= 10; ++ri) {
        for (int gi = 0; gi <= 10; ++gi) {
            for (int bi = 0; bi <= 10; ++bi) {
                Color c(ri / 10.0f, gi / 10.0f, bi / 10.0f);
                float h, s, v;
                Color::RGBToHSV(c, h, s, v);
                ASSERT_GE(h, 0.0f);
                // Hues between magenta and red must wrap to just under 1; exactly 1 would be a
                // second name for red.
                ASSERT_LT(h, 1.0f);
                Color back = Color::HSVToRGB(h, s, v);
                ASSERT_NEAR(back.r, c.r, 1e-5f) << ri << " " << gi << " " << bi;
                ASSERT_NEAR(back.g, c.g, 1e-5f) << ri << " " << gi << " " << bi;
                ASSERT_NEAR(back.b, c.b, 1e-5f) << ri << " " << gi << " " << bi;
            }
        }
    }
}

TEST(ColorTest, HexParsesAndRoundTrips) {
    auto leaf = Color::FromHex("#7BC950");
    ASSERT_TRUE(leaf.has_value());
    EXPECT_EQ(Color32::FromColor(*leaf), Color32(0x7B, 0xC9, 0x50, 255));
    EXPECT_EQ(leaf->ToHex(), "#7BC950FF");
    auto glass = Color::FromHex("ffffff80");
    ASSERT_TRUE(glass.has_value());
    // 0x80 is 128. This input also shows that the leading # is optional and lower-case digits are
    // accepted.
    EXPECT_NEAR(glass->a, 128.0f / 255.0f, 1e-6f);
    for (const char* bad : {"", "#", "#12345", "#1234567", "12345G", "#12 456", "#123456789"}) {
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    }
}

TEST(ColorTest, LerpClampsUnlessAskedNotTo) {
    ExpectNear(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    ExpectNear(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    ExpectNear(Color::Lerp(Color::clear, Color::white, -1.0f), Color::clear);
    // Twice the way from 0 to 0.5 is 1, while alpha stays 1 because both ends have it.
    ExpectNear(Color::LerpUnclamped(Color::black, Color(0.5f, 0.5f, 0.5f), 2.0f), Color::white);
    // Bytes survive the trip to floats and back.
    for (int v : {0, 1, 127, 128, 254, 255}) {
        // Includes both ends and the middle, where rounding down instead of to the nearest byte
        // could lose a step.
        Color32 c(static_cast<uint8_t>(v), 0, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v));
        EXPECT_EQ(Color32::FromColor(c.ToColor()), c);
    }
}

}  // namespace
}  // namespace verdant
