// src/platform/ui/UIOutline.h
// An outline drawn around the graphic on the same object (text that must read over the 3D garden,
// framed buttons): the renderer draws the graphic four more times offset by effectDistance.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace verdant {

/// Outline effect on a UI graphic (the world-object highlight is render's Outline).
class UIOutline : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};  ///< colour of the outline
    Vec2 effectDistance{1.0f, -1.0f};           ///< offset of the outline copies in canvas units
    bool useGraphicAlpha = true;                ///< multiply by the graphic's own alpha
};

}  // namespace verdant
