// The CPU font, headless: metrics and advances checked against numbers read from DejaVu Sans's own
// tables, line breaking by the UI's rules, UTF-8 decoding, the glyph atlas, and bad font files.
#include "platform/gl/Font.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace verdant {
namespace {

// Units per em, hhea ascender, descender and line gap, and some advances, from the font's tables.
constexpr float kUnitsPerEm = 2048.0f;
// The descender is negative, so a line is 1901 + 483 = 2384 units high, or about 116.4 pixels at
// size 100.
constexpr float kAscender = 1901.0f, kDescender = -483.0f;
constexpr float kDigitAdvance = 1303.0f, kCommaAdvance = 651.0f, kCentAdvance = 1303.0f, kZheAdvance = 2206.0f;

class FontTest : public ::testing::Test {
protected:
    // Skipping here also keeps the test body from running, so the tests use font without a null
    // check.
    void SetUp() override {
        LogCapture quiet(true);
        std::string path = Font::FindDefaultFontPath();
        if (!path.empty()) font = Font::Load(path);
        if (!font) GTEST_SKIP() << "DejaVuSans.ttf is not installed (fonts-dejavu-core); skipping the font tests.";
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, MetricsAndAdvancesComeFromTheFace) {
    // At a size equal to the units per em one font unit is one pixel, so results compare directly
    // with the table values.
    EXPECT_NEAR(font->Ascent(kUnitsPerEm), kAscender, 0.01f);
    EXPECT_NEAR(font->LineHeight(100.0f), (kAscender - kDescender) / kUnitsPerEm * 100.0f, 0.01f);
    EXPECT_NEAR(font->Advance('0', kUnitsPerEm), kDigitAdvance, 0.01f);
    EXPECT_NEAR(font->Advance(0x0416, kUnitsPerEm), kZheAdvance, 0.01f) << "Cyrillic Zhe";
    // The price every shop shows: five figures' widths and a comma, at one em of 2048 pixels.
    Vec2 size = font->Measure("1,000¢", "Default", kUnitsPerEm, 1.0f, 0.0f);
    // 4 * 1303 + 651 + 1303 = 7166 pixels. The width of 0 passed to Measure sets no limit, so the
    // text stays on one line.
    EXPECT_NEAR(size.x, 4.0f * kDigitAdvance + kCommaAdvance + kCentAdvance, 1.0f);
    EXPECT_NEAR(size.y, font->LineHeight(kUnitsPerEm), 0.01f);
    EXPECT_TRUE(font->HasGlyph(0x00A2));
    EXPECT_TRUE(font->HasGlyph(0x0416));
    EXPECT_FALSE(font->HasGlyph(0xE000)) << "private use: the face has nothing there";
}

TEST_F(FontTest, BreaksLinesLikeTheUiExpects) {
    const float size = 20.0f;
    TextLayout layout;
    std::string text = "plant water harvest";
    // The limit is exactly the width of the first two words, so a line that just fits must not
    // break.
    font->LayoutText(text, size, 1.0f, font->LineWidth("plant water", size), layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(text.substr(layout.lines[0].begin, layout.lines[0].end - layout.lines[0].begin), "plant water");
    // The space at the break belongs to neither line: the first covers bytes 0 to 11 and the
    // second starts at 12.
    EXPECT_EQ(text.substr(layout.lines[1].begin, layout.lines[1].end - layout.lines[1].begin), "harvest");
    EXPECT_NEAR(layout.size.y, 2.0f * font->LineHeight(size), 1e-3f);

    // A word longer than the line breaks between glyphs, every piece within the width.
    std::string word = "Sunflowerseeds";
    // The small margin keeps rounding from pushing the fifth letter out of a line measured to hold
    // it.
    float limit = font->LineWidth("Sunfl", size) + 0.01f;
    font->LayoutText(word, size, 1.0f, limit, layout);
    ASSERT_GE(layout.lines.size(), 3u);
    std::string joined;
    for (const TextLine& l : layout.lines) {
        EXPECT_LE(l.width, limit);
        EXPECT_GT(l.end, l.begin) << "every line holds at least one glyph";
        joined += word.substr(l.begin, l.end - l.begin);
    }
    // Joining the pieces gives the word back, so no letter is lost, repeated or added at a break.
    EXPECT_EQ(joined, word);

    struct Case {
        const char* text;
        float lineSpacing;
        size_t lines;
    };
    // An empty line between two breaks still counts, spacing scales even a single line, and empty
    // text has no height at all.
    const Case cases[] = {{"a\nb", 1.0f, 2}, {"a\n\nb", 1.0f, 3}, {"one line", 2.0f, 1}, {"", 1.0f, 0}};
    for (const Case& c : cases) {
        Vec2 s = font->Measure(c.text, "", size, c.lineSpacing, 0.0f);
        EXPECT_NEAR(s.y, static_cast<float>(c.lines) * font->LineHeight(size) * c.lineSpacing, 1e-3f) << c.text;
    }
}

TEST_F(FontTest, DecodesUtf8) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // In the three-byte case E2 82 AC give the bits 2, 2 and 2C, and 0x2000 + 0x80 + 0x2C =
    // 0x20AC. A stray byte becomes U+FFFD by itself, so the z after it survives.
    const Case cases[] = {
        {"A¢", {0x41, 0xA2}},
        {"Жук", {0x416, 0x443, 0x43A}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x8D\x85", {0x1F345}},
        {"a\x80z", {0x61, 0xFFFD, 0x7A}},  // a stray continuation byte
        {"\xC3", {0xFFFD}},                // cut short
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // NextCodepoint moves i itself. It has to move past bad bytes too, or this loop would not
        // end.
        for (size_t i = 0; i < c.text.size();) got.push_back(Font::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

TEST_F(FontTest, BakesGlyphsIntoTheAtlasAndKeepsThemWhenItGrows) {
    // Sizes go up to the next bucket, so 23.5 bakes at 24, and anything beyond the largest is held
    // at 160.
    EXPECT_EQ(Font::BucketFor(23.5f), 24);
    EXPECT_EQ(Font::BucketFor(7.0f), 8);
    EXPECT_EQ(Font::BucketFor(1000.0f), 160);

    const AtlasGlyph* cent = font->Glyph(0xA2, 32);
    ASSERT_NE(cent, nullptr);
    EXPECT_GT(cent->width, 5);
    EXPECT_GT(cent->height, 10);
    EXPECT_EQ(cent->bakeSize, 32);
    const AtlasGlyph* space = font->Glyph(' ', 32);
    ASSERT_NE(space, nullptr);
    // A space has an entry but no pixels, so zero width is a valid result and differs from null.
    EXPECT_EQ(space->width, 0);

    // Adds up the atlas bytes inside a glyph's rectangle. The row length is read from atlasSize()
    // on each call, so the sum stays right after the atlas has grown.
    auto coverage = [&](const AtlasGlyph& g) {
        long sum = 0;
        for (int y = g.y; y < g.y + g.height; ++y) {
            for (int x = g.x; x < g.x + g.width; ++x) sum += font->atlasPixels()[static_cast<size_t>(y) * font->atlasSize() + x];
        }
        return sum;
    };
    // Copied by value, so the comparison after Prepare does not depend on what growing does to the
    // entry behind the pointer.
    AtlasGlyph first = *cent;
    long ink = coverage(first);
    EXPECT_GT(ink, 0);
    int edge = font->atlasSize();
    // Cyrillic at the largest size fills the first atlas: it grows, and the first glyph keeps its place.
    std::string cyrillic;
    for (uint32_t cp = 0x410; cp < 0x450; ++cp) {
        // These letters take two bytes in UTF-8: 0x416 becomes 0xC0 | 0x10 = 0xD0 and 0x80 | 0x16
        // = 0x96.
        cyrillic += static_cast<char>(0xC0 | (cp >> 6));
        cyrillic += static_cast<char>(0x80 | (cp & 0x3F));
    }
    EXPECT_TRUE(font->Prepare(cyrillic, 160));
    EXPECT_GT(font->atlasSize(), edge);
    EXPECT_EQ(font->Glyph(0xA2, 32)->x, first.x);
    // Growing makes the rows longer, so the old pixels must be moved row by row to keep the same
    // ink at the same x and y.
    EXPECT_EQ(coverage(first), ink);
    const AtlasGlyph* zhe = font->Glyph(0x416, 160);
    ASSERT_NE(zhe, nullptr);
    EXPECT_GT(coverage(*zhe), 0);
}

TEST_F(FontTest, AtlasStartsOverWhenFullAndSaysSo) {
    // Every size bucket of a few alphabets is more than the largest atlas holds.
    std::string text;
    for (uint32_t cp = 0x21; cp < 0x7F; ++cp) text += static_cast<char>(cp);
    for (uint32_t cp = 0x410; cp < 0x450; ++cp) {
        text += static_cast<char>(0xC0 | (cp >> 6));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    }
    LogCapture quiet(true);
    bool restarted = false;
    // 94 ASCII and 64 Cyrillic characters per bucket, largest first to fill the atlas soonest.
    // Prepare returns false on the call that had to empty it, and the loop stops there.
    for (int bucket : {160, 128, 96, 80, 64, 56, 48, 40}) {
        if (!font->Prepare(text, bucket)) {
            restarted = true;
            break;
        }
    }
    EXPECT_TRUE(restarted);
    // Starting over is the last resort: the atlas must already have grown to its limit.
    EXPECT_EQ(font->atlasSize(), Font::kMaxAtlasSize);
    // After starting over, what is asked next is baked again from an empty atlas.
    EXPECT_TRUE(font->Prepare("1,000¢", 24));
    EXPECT_GT(font->Glyph('1', 24)->width, 0);
}

TEST(FontLoadTest, MissingOrBrokenFilesGiveNoFontAndALogLine) {
    LogCapture capture(true);
    EXPECT_EQ(Font::Load("/nonexistent/Missing.ttf"), nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "[Font] Cannot open font file"));
    EXPECT_EQ(Font::FromBytes(std::vector<unsigned char>(100, 7), "junk"), nullptr);
    // No bytes at all must be refused as well, before any header is read.
    EXPECT_EQ(Font::FromBytes({}, "empty"), nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "\"junk\" is not a TrueType font"));
}

TEST(FontLoadTest, DefaultPathPrefersTheSettingThenTheEnvironment) {
    LogCapture capture(true);
    std::string system = Font::FindDefaultFontPath();
    if (system.empty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed (fonts-dejavu-core).";
    EXPECT_EQ(Font::FindDefaultFontPath(system), system);
    // A setting that names a missing file is passed over with a warning, and the search goes on to
    // the same result as without it.
    EXPECT_EQ(Font::FindDefaultFontPath("/nonexistent/Font.ttf"), system);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Warning, "does not exist"));

    std::string other = "/tmp/verdant_font_test_copy.ttf";
    {
        // The inner block closes both streams, so the copy is fully written before it is loaded.
        std::ifstream in(system, std::ios::binary);
        std::ofstream out(other, std::ios::binary);
        out << in.rdbuf();
    }
    const char* before = std::getenv("VERDANT_FONT");
    // Kept as a string because setenv may invalidate the pointer that getenv returned.
    std::string saved = before ? before : "";
    setenv("VERDANT_FONT", other.c_str(), 1);
    EXPECT_EQ(Font::FindDefaultFontPath(), other);
    EXPECT_NE(Font::Load(Font::FindDefaultFontPath()), nullptr);
    // The environment belongs to the whole process, so it is put back for later tests; a variable
    // that was not set is removed, not left empty.
    if (before) {
        setenv("VERDANT_FONT", saved.c_str(), 1);
    } else {
        unsetenv("VERDANT_FONT");
    }
    std::remove(other.c_str());
}

}  // namespace
}  // namespace verdant
