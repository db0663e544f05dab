// src/platform/gl/Font.h
// The game's TrueType font on the CPU: metrics, line breaking, and a glyph atlas the renderer
// uploads. It is also the UI's real text measurer (TextMeasurer), so that layout and drawing agree
// to the pixel: both go through LayoutText.
//
// Sizes: a font size is the em size in pixels (canvas units for UI text). Glyphs are baked on first
// use into one 8-bit coverage atlas, at the smallest size bucket at least as large as the size drawn
// (see kSizeBuckets) and scaled down by the renderer, so any size looks sharp without a bake per size.
// Any code point the face has can be drawn (DejaVu Sans covers Latin, Latin-1 with the coin sign "¢",
// and Cyrillic); missing ones draw the face's own "missing" box.
//
// Line breaking follows the headless measurer: lines break at '\n' and at spaces when a width limit
// is given, and a word longer than the limit breaks between glyphs.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Rect.h"
#include "platform/ui/TextMeasurer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace verdant {

/// One line of laid-out text.
struct TextLine {
    size_t begin = 0;    ///< first byte of the line in the text
    size_t end = 0;      ///< one past its last byte (a breaking space or '\n' is not part of it)
    float width = 0.0f;  ///< width at the laid-out size
};

/// Text broken into lines at one size.
struct TextLayout {
    std::vector<TextLine> lines;  ///< the lines, top first
    float lineHeight = 0.0f;      ///< distance between baselines (line spacing included)
    float ascent = 0.0f;          ///< baseline of the first line below the block's top
    Vec2 size;                    ///< width of the widest line, lines x lineHeight
};

/// A glyph in the atlas, at its bake size.
struct AtlasGlyph {
    int x = 0, y = 0;           ///< top-left corner in the atlas (pixels; row 0 is the atlas's first row)
    int width = 0, height = 0;  ///< bitmap size; 0 for blanks such as the space
    float left = 0.0f;          ///< left edge of the bitmap from the pen, pixels at bake size
    float top = 0.0f;           ///< top edge of the bitmap above the baseline, pixels at bake size
    int bakeSize = 0;           ///< the size bucket it was baked at
};

/// A TrueType face, its layout and its glyph atlas.
class Font : public TextMeasurer {
public:
    /// Em sizes glyphs are baked at; sizes above the last are drawn from the last, scaled up.
    static constexpr int kSizeBuckets[] = {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 160};
    /// Edge of the atlas in pixels when it is made; it grows to kMaxAtlasSize before starting over.
    static constexpr int kInitialAtlasSize = 512;
    /// Largest edge of the atlas.
    static constexpr int kMaxAtlasSize = 2048;

    /// Loads a .ttf file; null (with an error line) when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// Reads a font from bytes in memory (kept by the font); null when they are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string name);
    /// Where the default font is: preferred when given, else $VERDANT_FONT, else DejaVuSans.ttf in the
    /// system font folders; empty (with a warning) when none exists.
    static std::string FindDefaultFontPath(const std::string& preferred = "");

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The file or name the face came from.
    const std::string& name() const { return fontName; }
    /// TextMeasurer: size of utf8 at fontSize, wrapped at maxWidth when above 0 (font name ignored:
    /// the game has one face).
    Vec2 Measure(std::string_view utf8, std::string_view font, float fontSize, float lineSpacing,
                 float maxWidth) const override;
    /// Breaks utf8 into lines at fontSize (see the top of this file).
    void LayoutText(std::string_view utf8, float fontSize, float lineSpacing, float maxWidth, TextLayout& out) const;
    /// Width of one line of text (no breaking), with kerning.
    float LineWidth(std::string_view utf8, float fontSize) const;
    /// Distance from the baseline to the top of the tallest glyphs.
    float Ascent(float fontSize) const;
    /// Distance between baselines at line spacing 1.
    float LineHeight(float fontSize) const;
    /// Horizontal advance of one code point.
    float Advance(uint32_t codepoint, float fontSize) const;
    /// Kerning adjustment between two code points (usually negative or 0).
    float Kerning(uint32_t left, uint32_t right, float fontSize) const;
    /// True when the face has a glyph of its own for the code point.
    bool HasGlyph(uint32_t codepoint) const;

    /// The bucket glyphs for text drawn at pixelSize come from.
    static int BucketFor(float pixelSize);
    /// The glyph of codepoint at a size bucket, baked into the atlas on first use; null only when the
    /// atlas cannot hold it even when empty. Baking may start the atlas over (see atlasGeneration).
    const AtlasGlyph* Glyph(uint32_t codepoint, int bucket);
    /// Bakes every glyph of utf8 at bucket before it is drawn, so the atlas does not start over mid-text;
    /// false when the atlas had to start over (glyphs fetched before the call are then stale). Places
    /// are in atlas pixels, so growing the atlas keeps earlier glyphs valid.
    bool Prepare(std::string_view utf8, int bucket);

    /// Edge of the square atlas in pixels.
    int atlasSize() const { return atlasEdge; }
    /// The atlas's coverage bytes, atlasSize() per row.
    const std::vector<uint8_t>& atlasPixels() const { return atlas; }
    /// Rows changed since the last MarkAtlasUploaded, as [first, last) (empty when first >= last).
    void DirtyRows(int& first, int& last) const {
        first = dirtyFirst;
        last = dirtyLast;
    }
    /// Called by the renderer once it uploaded the dirty rows.
    void MarkAtlasUploaded() {
        dirtyFirst = atlasEdge;
        dirtyLast = 0;
    }
    /// Grows whenever the atlas grows (glyphs keep their pixel places) or starts over (they do not).
    int atlasGeneration() const { return generation; }

    /// Decodes one code point at text[i] and moves i past it; malformed bytes give U+FFFD.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    struct Face;
    struct Packer {
        int x = 0, y = 0, rowHeight = 0;
    };
    Font();
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void StartOver();
    float Scale(float fontSize) const;
    int GlyphIndex(uint32_t codepoint) const;
    float UnscaledAdvance(uint32_t codepoint) const;
    void BreakParagraph(std::string_view text, size_t offset, float fontSize, float maxWidth,
                        std::vector<TextLine>& out) const;

    std::unique_ptr<Face> face;
    std::string fontName;
    std::vector<int> commonIndex;       // glyph index of the first code points (Latin, Latin-1, Cyrillic), -1: not looked up
    std::vector<float> commonAdvance;   // their unscaled advances
    std::vector<uint8_t> atlas;
    int atlasEdge = kInitialAtlasSize;
    Packer packer;
    int dirtyFirst = 0, dirtyLast = 0;
    int generation = 0;
    int restarts = 0;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;  // by bucket << 32 | codepoint; nodes keep their address
};

}  // namespace verdant
