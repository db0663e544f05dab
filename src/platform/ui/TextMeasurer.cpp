/*
 * Estimates text size from glyph counts alone, ignoring the font name. Measure turns the width
 * limit into glyphs per line, splits the text at newlines, and has BreakParagraph append each
 * line's glyph count to one shared list. The largest entry gives the width and the number of
 * entries the height.
 */
#include "platform/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace verdant {

namespace {

constexpr float kGlyphAdvance = 0.5f;  // of the font size
constexpr float kLineHeight = 1.2f;    // of the font size

// Glyph counts of the lines a paragraph (no '\n') breaks into at maxGlyphs per line (0: no limit).
void BreakParagraph(std::string_view para, int maxGlyphs, std::vector<int>& lines) {
    std::vector<int> words;
    size_t start = 0;
    // Running up to and including the size lets an empty paragraph yield one empty word, and so
    // one line of zero glyphs.
    while (start <= para.size()) {
        size_t end = para.find(' ', start);
        if (end == std::string_view::npos) end = para.size();
        words.push_back(HeadlessTextMeasurer::CountGlyphs(para.substr(start, end - start)));
        start = end + 1;
    }
    if (maxGlyphs <= 0) {
        int total = static_cast<int>(words.size()) - 1;  // the spaces
        for (int w : words) total += w;
        lines.push_back(total);
        return;
    }
    int line = -1;  // -1: nothing on the line yet
    for (int w : words) {
        // The 1 is the space before the word. At 5 glyphs per line, three words of 2 glyphs give
        // lines of 5 and 2.
        if (line >= 0 && line + 1 + w <= maxGlyphs) {
            line += 1 + w;
            continue;
        }
        if (line >= 0) lines.push_back(line);
        while (w > maxGlyphs) {  // a word longer than a line breaks between glyphs
            lines.push_back(maxGlyphs);
            w -= maxGlyphs;
        }
        line = w;
    }
    lines.push_back(std::max(line, 0));
}

}  // namespace

int HeadlessTextMeasurer::CountGlyphs(std::string_view utf8) {
    int n = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

Vec2 HeadlessTextMeasurer::Measure(std::string_view utf8, std::string_view, float fontSize, float lineSpacing,
                                   float maxWidth) const {
    if (utf8.empty() || !(fontSize > 0.0f)) return Vec2();
    float advance = kGlyphAdvance * fontSize;
    // At font size 14 a glyph is 7 wide, so a limit of 35 gives 5. The small addend keeps a
    // rounding error from losing a glyph, and the minimum of 1 keeps a narrow box from giving 0,
    // which means no limit.
    int maxGlyphs = maxWidth > 0.0f ? std::max(1, static_cast<int>(std::floor(maxWidth / advance + 1e-4f))) : 0;
    std::vector<int> lines;
    size_t start = 0;
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        BreakParagraph(utf8.substr(start, end - start), maxGlyphs, lines);
        start = end + 1;
    }
    int widest = *std::max_element(lines.begin(), lines.end());
    float lineHeight = kLineHeight * fontSize * (lineSpacing > 0.0f ? lineSpacing : 1.0f);
    return Vec2(static_cast<float>(widest) * advance, static_cast<float>(lines.size()) * lineHeight);
}

}  // namespace verdant
