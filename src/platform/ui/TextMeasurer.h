// src/platform/ui/TextMeasurer.h
// How big a string is when drawn. The renderer's font code provides the real measurer; until it is
// installed (and in every headless run) the headless approximation below is used, which is good
// enough for layout and tests: every glyph is 0.5 x the font size wide and a line is 1.2 x the font
// size (times line spacing) high. Lines break at spaces (a word longer than a line breaks between
// glyphs) and at '\n'.
#pragma once

#include "platform/math/Math.h"

#include <string_view>

namespace verdant {

/// Measures laid-out text; install one per world with CanvasSystem::SetTextMeasurer.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    /// Size in canvas units of utf8 drawn in font at fontSize; lines wrap at maxWidth when it is above 0.
    virtual Vec2 Measure(std::string_view utf8, std::string_view font, float fontSize, float lineSpacing,
                         float maxWidth) const = 0;
};

/// The stand-in measurer of headless runs (see the top of this file).
class HeadlessTextMeasurer : public TextMeasurer {
public:
    Vec2 Measure(std::string_view utf8, std::string_view font, float fontSize, float lineSpacing,
                 float maxWidth) const override;
    /// Number of code points in a UTF-8 string (stray continuation bytes are not counted).
    static int CountGlyphs(std::string_view utf8);
};

}  // namespace verdant
