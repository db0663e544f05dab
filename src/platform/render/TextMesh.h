// src/platform/render/TextMesh.h
// Text shown in the world at its object's transform: name signs above bots, price labels, floating
// numbers. The renderer lays the text out; this holds what to show and how. Shown while enabled on
// an active object and while the text is not empty. Lines are separated by '\n'.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/TextAnchor.h"

#include <string>

namespace verdant {

class RenderWorld;

/// Text drawn in the world.
class TextMesh : public Component {
public:
    std::string text;                            ///< what is shown (UTF-8)
    std::string font;                            ///< font name; empty: the game's default font
    int fontSize = 0;                            ///< glyph size in font pixels; 0: the font's own size
    float characterSize = 1.0f;                  ///< glyph scale: at 1, ten font pixels are one world unit
    float lineSpacing = 1.0f;                    ///< distance between lines, in lines
    Color color = Color::white;                  ///< colour of the glyphs
    TextAnchor anchor = TextAnchor::UpperLeft;   ///< point of the block placed at the object
    TextAlignment alignment = TextAlignment::Left;  ///< alignment of lines within the block
    /// True: the text turns to face the camera (labels over heads and prices). False: it lies in its
    /// object's plane like paint on a board, read by a viewer looking along the object's forward, and
    /// is not drawn for a viewer behind it (a two-sided sign carries one text a side).
    bool faceCamera = true;
    /// A dark edge round every glyph keeps light text readable on a bright sky or in the dark (name
    /// tags); its alpha is the edge's own, scaled by the text colour's alpha, so fading the text fades
    /// the edge with it. Alpha 0: no edge.
    Color outlineColor = Color::clear;
    float outlineWidth = 0.0f;                   ///< thickness of the edge in font pixels (at least a screen pixel)
    bool fogged = true;                          ///< false: the scene's fog does not wash the text out

    /// Number of lines of text (0 for empty text).
    int LineCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int renderSlot = -1;
};

}  // namespace verdant
