// src/platform/ui/Text.h
// A text label on a canvas: prices, counts, names, messages. The renderer draws the glyphs; this
// component holds what to draw and answers size questions through the world's text measurer
// (TextMeasurer.h), which layout and best-fit use.
#pragma once

#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UITypes.h"

#include <string>

namespace verdant {

class TextMeasurer;

/// A UTF-8 text label.
class Text : public Graphic {
public:
    std::string text;                          ///< what it says, UTF-8
    std::string font = "Default";              ///< font name the renderer looks up
    float fontSize = 14.0f;                    ///< size in canvas units (without best fit)
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the text block sits in the rectangle
    bool wrap = true;                          ///< break lines at the rectangle's width
    bool bestFit = false;                      ///< pick the largest size in [minFontSize, maxFontSize] that fits
    float minFontSize = 10.0f;                 ///< smallest best-fit size
    float maxFontSize = 40.0f;                 ///< largest best-fit size
    float lineSpacing = 1.0f;                  ///< line height multiplier

    /// The size the text is drawn at: fontSize, or the best-fit size for the current rectangle.
    float ResolvedFontSize() const;
    /// Size of the text at the resolved size, wrapped at widthLimit when above 0.
    Vec2 PreferredSize(float widthLimit = 0.0f) const;
    /// Width of the text on one line per paragraph.
    float preferredWidth() const { return PreferredSize().x; }
    /// Height of the text wrapped at the rectangle's width (when wrapping).
    float preferredHeight() const;
    /// The measurer in use (the world's, or the headless one).
    const TextMeasurer& measurer() const;
};

}  // namespace verdant
