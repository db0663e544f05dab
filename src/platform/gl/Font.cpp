/*
 * Reads a TrueType face through stb_truetype, breaks text into lines with it and bakes its glyphs
 * into a square coverage atlas. Load hands the file's bytes to FromBytes, which fills the lookup
 * tables that measuring and layout read through GlyphIndex and UnscaledAdvance. Drawing goes
 * through Glyph, which finds a glyph in the cache or packs it with Place, calling Grow or
 * StartOver when there is no room. Baking, growing and starting over widen the range of dirty rows
 * for the next upload, and the last two also raise the generation.
 */
#include "platform/gl/Font.h"

#include "platform/log/Log.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace verdant {

namespace {

// Code points below this have their glyph index and advance looked up once at load: every price,
// name and message of the game is made of them.
constexpr uint32_t kCommonCodepoints = 0x500;
constexpr int kPadding = 1;  // empty pixels around each glyph so bilinear sampling never bleeds

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Holds the bytes beside the info that points into them, so bytes must not be resized or replaced
// once stbtt_InitFont has run.
struct Font::Face {
    std::vector<unsigned char> bytes;  // stb_truetype reads the font in place
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // unscaled
};

// Constructor and destructor are defined here because the unique_ptr needs the complete Face,
// which the header only declares.
Font::Font() : face(std::make_unique<Face>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("[Font] Cannot open font file \"" + path + "\".");
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // A length of 0 or a failed tellg (-1) gives an empty buffer, which FromBytes then rejects
    // with its own error line.
    std::vector<unsigned char> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error("[Font] Cannot read font file \"" + path + "\".");
        return nullptr;
    }
    return FromBytes(std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string name) {
    auto font = std::shared_ptr<Font>(new Font());
    Face& f = *font->face;
    f.bytes = std::move(bytes);
    // stb_truetype is never told the buffer's length, so one too short for a font header is turned
    // away here. Index 0 picks the first face when the file is a collection.
    int offset = f.bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(f.bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f.info, f.bytes.data(), offset)) {
        Log::Error("[Font] \"" + name + "\" is not a TrueType font.");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    font->fontName = std::move(name);
    font->commonIndex.resize(kCommonCodepoints);
    font->commonAdvance.resize(kCommonCodepoints);
    // GlyphIndex and UnscaledAdvance index these tables with no further check, so every entry
    // below kCommonCodepoints must be filled before the font is handed out.
    for (uint32_t cp = 0; cp < kCommonCodepoints; ++cp) {
        int g = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, g, &advance, &lsb);
        font->commonIndex[cp] = g;
        font->commonAdvance[cp] = static_cast<float>(advance);
    }
    font->atlas.assign(static_cast<size_t>(kInitialAtlasSize) * kInitialAtlasSize, 0);
    // The whole empty atlas counts as changed, so the first upload covers every row.
    font->dirtyFirst = 0;
    font->dirtyLast = kInitialAtlasSize;
    return font;
}

std::string Font::FindDefaultFontPath(const std::string& preferred) {
    if (!preferred.empty()) {
        if (IsFile(preferred)) return preferred;
        Log::Warning("[Font] Font file \"" + preferred + "\" does not exist; looking for the default font.");
    }
    if (const char* env = std::getenv("VERDANT_FONT"); env && *env) {
        if (IsFile(env)) return env;
        Log::Warning(std::string("[Font] VERDANT_FONT names \"") + env + "\", which does not exist.");
    }
    std::vector<std::string> folders = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                        "/usr/share/fonts/dejavu", "/usr/local/share/fonts", "/system/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    for (const std::string& dir : folders) {
        if (IsFile(dir + "/DejaVuSans.ttf")) return dir + "/DejaVuSans.ttf";
    }
    // Distributions file fonts in folders of their own naming: search the whole font tree once.
    std::error_code ec;
    // A root that is missing or cannot be read sets ec, which ends its loop without an exception
    // and lets the search go on to the next root.
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == "DejaVuSans.ttf") return it->path().string();
        }
    }
    Log::Warning("[Font] DejaVuSans.ttf was not found in the system font folders (install fonts-dejavu-core "
                 "or set VERDANT_FONT).");
    return "";
}

// Pixels per font unit. In a face with 2048 units per em, size 16 gives 1/128, so an advance of
// 1024 units becomes 8 pixels.
float Font::Scale(float fontSize) const { return stbtt_ScaleForMappingEmToPixels(&face->info, fontSize); }

int Font::GlyphIndex(uint32_t cp) const {
    if (cp < kCommonCodepoints) return commonIndex[cp];
    return stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
}

float Font::UnscaledAdvance(uint32_t cp) const {
    if (cp < kCommonCodepoints) return commonAdvance[cp];
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face->info, GlyphIndex(cp), &advance, &lsb);
    return static_cast<float>(advance);
}

float Font::Ascent(float fontSize) const { return static_cast<float>(face->ascent) * Scale(fontSize); }

float Font::LineHeight(float fontSize) const {
    // Descent is normally negative, being below the baseline, so subtracting it adds to the
    // height.
    return static_cast<float>(face->ascent - face->descent + face->lineGap) * Scale(fontSize);
}

float Font::Advance(uint32_t cp, float fontSize) const { return UnscaledAdvance(cp) * Scale(fontSize); }

float Font::Kerning(uint32_t left, uint32_t right, float fontSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face->info, GlyphIndex(left), GlyphIndex(right))) *
           Scale(fontSize);
}

// Index 0 is the face's "missing" box, which every code point without a glyph maps to.
bool Font::HasGlyph(uint32_t cp) const { return GlyphIndex(cp) != 0; }

// Needs i < s.size(). The lead byte tells how many continuation bytes follow, and each of those
// adds six bits: for "¢" (C2 A2), C2 announces one more byte and leaves 2, and 2 << 6 | 0x22 is
// 0xA2.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {  // a stray continuation byte or an invalid lead
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so it is decoded afresh: C2 41 gives
            // U+FFFD and then 'A'. As k is at least 1, loops over the text always move forward.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Sums advances and kerning in font units and scales once at the end. A prev of -1 means there is
// no glyph to the left to kern against.
float Font::LineWidth(std::string_view text, float fontSize) const {
    float units = 0.0f;
    int prev = -1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        int g = GlyphIndex(cp);
        if (prev >= 0) units += static_cast<float>(stbtt_GetGlyphKernAdvance(&face->info, prev, g));
        units += UnscaledAdvance(cp);
        prev = g;
    }
    return units * Scale(fontSize);
}

// Fills lines greedily, word by word, and emits at least one line even for an empty paragraph. The
// caller has already split at '\n'; offset turns positions in para into positions in the whole
// text.
void Font::BreakParagraph(std::string_view para, size_t offset, float fontSize, float maxWidth,
                          std::vector<TextLine>& out) const {
    if (maxWidth <= 0.0f) {
        out.push_back(TextLine{offset, offset + para.size(), LineWidth(para, fontSize)});
        return;
    }
    float space = Advance(' ', fontSize);
    size_t lineBegin = 0;
    float lineWidth = -1.0f;  // -1: nothing on the line yet
    size_t lineEnd = 0;
    auto flush = [&]() {
        // Measured again rather than taken from lineWidth, which leaves out the kerning between
        // words and the spaces around them.
        std::string_view line = para.substr(lineBegin, lineEnd - lineBegin);
        out.push_back(TextLine{offset + lineBegin, offset + lineEnd, LineWidth(line, fontSize)});
    };
    size_t start = 0;
    // With <= a trailing space still yields a last, empty word, so that space stays part of the
    // line if it fits.
    while (start <= para.size()) {
        size_t end = std::min(para.find(' ', start), para.size());
        std::string_view word = para.substr(start, end - start);
        float w = LineWidth(word, fontSize);
        // With a limit of 100, a line of 60 and a space of 5, a word of 30 joins (95) and one of
        // 40 wraps (105). The small tolerance keeps rounding from wrapping text that exactly fills
        // the limit.
        if (lineWidth >= 0.0f && lineWidth + space + w <= maxWidth + 1e-3f) {
            lineWidth += space + w;
            lineEnd = end;
        } else {
            // The finished line ends before the space and the new one begins after it, so the
            // breaking space belongs to neither.
            if (lineWidth >= 0.0f) flush();
            lineBegin = start;
            lineWidth = w;
            lineEnd = end;
            // A word longer than the line breaks between glyphs (at least one glyph per line).
            while (lineWidth > maxWidth + 1e-3f) {
                size_t cut = lineBegin, i = lineBegin;
                float x = 0.0f;
                while (i < end) {
                    size_t next = i;
                    uint32_t cp = NextCodepoint(para, next);
                    float a = Advance(cp, fontSize);
                    // The first glyph is taken even when it is wider than the limit; otherwise cut
                    // would never move and the loop would not end.
                    if (cut > lineBegin && x + a > maxWidth + 1e-3f) break;
                    x += a;
                    i = next;
                    cut = next;
                }
                // The rest of the word is used up, so it stays as the current line. Flushing it
                // here would leave an empty line behind it.
                if (cut >= end) break;
                lineEnd = cut;
                flush();
                lineBegin = cut;
                lineEnd = end;
                // What remains of the word becomes the current line, and the words after it may
                // still join it.
                lineWidth = LineWidth(para.substr(lineBegin, end - lineBegin), fontSize);
            }
        }
        start = end + 1;
    }
    flush();
}

void Font::LayoutText(std::string_view utf8, float fontSize, float lineSpacing, float maxWidth,
                      TextLayout& out) const {
    out.lines.clear();
    out.size = Vec2();
    out.lineHeight = LineHeight(fontSize) * (lineSpacing > 0.0f ? lineSpacing : 1.0f);
    out.ascent = Ascent(fontSize);
    // Leaves no lines and a zero size, but lineHeight and ascent are already set. The negated test
    // also catches a NaN size.
    if (utf8.empty() || !(fontSize > 0.0f)) return;
    size_t start = 0;
    // With <= a final '\n' opens one more, empty line: "a\n" lays out as two lines.
    while (start <= utf8.size()) {
        size_t end = std::min(utf8.find('\n', start), utf8.size());
        BreakParagraph(utf8.substr(start, end - start), start, fontSize, maxWidth, out.lines);
        start = end + 1;
    }
    float widest = 0.0f;
    for (const TextLine& l : out.lines) widest = std::max(widest, l.width);
    out.size = Vec2(widest, static_cast<float>(out.lines.size()) * out.lineHeight);
}

Vec2 Font::Measure(std::string_view utf8, std::string_view, float fontSize, float lineSpacing, float maxWidth) const {
    TextLayout layout;
    LayoutText(utf8, fontSize, lineSpacing, maxWidth, layout);
    return layout.size;
}

// Takes the first bucket that is large enough, so kSizeBuckets must stay in ascending order. 17
// gives 18, 200 gives the last one, 160, and the slack lets 16.005 still use 16.
int Font::BucketFor(float pixelSize) {
    for (int b : kSizeBuckets) {
        if (static_cast<float>(b) >= pixelSize - 0.01f) return b;
    }
    return kSizeBuckets[std::size(kSizeBuckets) - 1];
}

// Packs left to right on shelves as tall as their tallest glyph. A false result may already have
// closed the current shelf, which does no harm: Grow and StartOver both move the packer themselves
// before the next try.
bool Font::Place(int w, int h, int& x, int& y) {
    if (packer.x + w > atlasEdge) {  // next shelf
        packer.y += packer.rowHeight;
        packer.x = 0;
        packer.rowHeight = 0;
    }
    if (packer.y + h > atlasEdge || w > atlasEdge) return false;
    x = packer.x;
    y = packer.y;
    packer.x += w;
    packer.rowHeight = std::max(packer.rowHeight, h);
    return true;
}

void Font::Grow() {
    // Doubling keeps every glyph where it is: the old square becomes the top-left quarter.
    int edge = atlasEdge * 2;
    std::vector<uint8_t> bigger(static_cast<size_t>(edge) * edge, 0);
    // Copied row by row because the stride changes with the edge.
    for (int row = 0; row < atlasEdge; ++row) {
        std::memcpy(&bigger[static_cast<size_t>(row) * edge], &atlas[static_cast<size_t>(row) * atlasEdge],
                    static_cast<size_t>(atlasEdge));
    }
    atlas = std::move(bigger);
    // The shelves continue below the old square, across the full new width.
    packer.y += packer.rowHeight;
    packer.x = 0;
    packer.rowHeight = 0;
    packer.y = std::max(packer.y, atlasEdge);
    atlasEdge = edge;
    dirtyFirst = 0;
    dirtyLast = atlasEdge;
    // Pixel places survive, but coordinates divided by the edge do not: x = 256 is 0.5 of a 512
    // atlas and 0.25 of a 1024 one.
    ++generation;
}

void Font::StartOver() {
    Log::Debug("[Font] Glyph atlas of \"" + fontName + "\" is full; baking again from empty.");
    std::fill(atlas.begin(), atlas.end(), 0);
    // Ends the life of every AtlasGlyph that Glyph has returned, so pointers fetched earlier must
    // not be used after this.
    glyphs.clear();
    packer = Packer{};
    dirtyFirst = 0;
    dirtyLast = atlasEdge;
    ++generation;
    // Counted apart from generation because Prepare must notice lost glyphs but not mere growth.
    ++restarts;
}

const AtlasGlyph* Font::Glyph(uint32_t cp, int bucket) {
    // The bucket sits above the 32 bits of the code point, so each pair has its own key: 'A' at 16
    // is 0x1000000041.
    uint64_t key = (static_cast<uint64_t>(bucket) << 32) | cp;
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    int g = GlyphIndex(cp);
    float scale = Scale(static_cast<float>(bucket));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, g, scale, scale, &x0, &y0, &x1, &y1);
    AtlasGlyph glyph;
    glyph.bakeSize = bucket;
    glyph.width = std::max(0, x1 - x0);
    glyph.height = std::max(0, y1 - y0);
    glyph.left = static_cast<float>(x0);
    // stb_truetype's y grows downwards from the baseline, so a box starting at -12 has its top 12
    // pixels above it.
    glyph.top = static_cast<float>(-y0);
    // Blanks such as the space take no atlas room but are still cached below, so their box is
    // worked out once.
    if (glyph.width > 0 && glyph.height > 0) {
        int w = glyph.width + 2 * kPadding, h = glyph.height + 2 * kPadding;
        int x = 0, y = 0;
        // Each failed try doubles the atlas, then at full size empties it, and gives up only when
        // the glyph does not fit an empty one. The new glyph enters the map after the loop, so
        // StartOver cannot erase it.
        while (!Place(w, h, x, y)) {
            if (atlasEdge < kMaxAtlasSize) {
                Grow();
            } else if (!glyphs.empty()) {
                StartOver();
            } else {
                Log::Warning("[Font] Glyph " + std::to_string(cp) + " at size " + std::to_string(bucket) +
                             " does not fit the atlas.");
                return nullptr;
            }
        }
        glyph.x = x + kPadding;
        glyph.y = y + kPadding;
        // Uses atlasEdge as it stands after the loop, since Grow may have changed both the stride
        // and the buffer.
        stbtt_MakeGlyphBitmap(&face->info, &atlas[static_cast<size_t>(glyph.y) * atlasEdge + glyph.x], glyph.width,
                              glyph.height, atlasEdge, scale, scale, g);
        // Covers the padding rows too. After MarkAtlasUploaded the range is empty (first = edge,
        // last = 0), so min and max start it anew.
        dirtyFirst = std::min(dirtyFirst, y);
        dirtyLast = std::max(dirtyLast, y + h);
    }
    return &glyphs.emplace(key, glyph).first->second;
}

// A restart midway also drops glyphs baked earlier in this same call, so after false part of utf8
// may be absent from the atlas.
bool Font::Prepare(std::string_view utf8, int bucket) {
    int before = restarts;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodepoint(utf8, i);
        if (cp != '\n') Glyph(cp, bucket);
    }
    return restarts == before;
}

}  // namespace verdant
