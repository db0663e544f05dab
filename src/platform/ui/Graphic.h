// src/platform/ui/Graphic.h
// Something a canvas draws: an Image or a Text. It has a colour, and it can catch the pointer
// (raycastTarget) so that the element, or the nearest parent with a handler, gets pointer events.
// One graphic per object. The renderer draws it with color x tint x the canvas groups' alpha.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace verdant {

/// Base of drawn UI elements.
class Graphic : public Component {
public:
    Color color = Color::white;  ///< the element's own colour
    bool raycastTarget = true;     ///< catches the pointer; false lets it pass to what is below

    /// The state tint a Button or Slider puts on its target graphic (white when none).
    Color tint() const { return stateTint; }
    /// Set by the selectable that uses this graphic as its target.
    void SetTint(Color value) { stateTint = value; }
    /// The colour to draw with under a canvas-group alpha.
    Color DrawColor(float groupAlpha) const {
        Color c = color * stateTint;
        c.a *= groupAlpha;
        return c;
    }
    /// The element's rectangle on the screen in pixels.
    Rect GetScreenRect() const;

private:
    Color stateTint = Color::white;
};

}  // namespace verdant
