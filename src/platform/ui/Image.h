// src/platform/ui/Image.h
// A picture or a plain coloured panel on a canvas: buttons' backgrounds, icons, progress fills.
// The sprite is named (a texture or atlas entry the renderer looks up); an empty name draws a flat
// rectangle in the image's colour.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace verdant {

/// How an image fills its rectangle.
enum class ImageType {
    Simple,   ///< stretched over the rectangle
    Sliced,   ///< nine-slice: borders keep their size, the middle stretches
    Rounded,  ///< a rectangle with rounded corners of cornerRadius
    Filled,   ///< only fillAmount of it is drawn (progress bars and rings)
};

/// Direction a Filled image fills in.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A drawn picture or panel.
class Image : public Graphic {
public:
    std::string sprite;                        ///< texture or sprite name; empty for a flat colour
    ImageType type = ImageType::Simple;        ///< how the rectangle is filled
    float cornerRadius = 0.0f;                 ///< corner radius in canvas units (Rounded)
    FillMethod fillMethod = FillMethod::Horizontal;  ///< fill direction (Filled)
    float fillAmount = 1.0f;                   ///< 0..1 drawn (Filled)
    bool fillClockwise = true;                 ///< radial fill direction (Filled)
    bool preserveAspect = false;               ///< keep the sprite's aspect inside the rectangle
};

}  // namespace verdant
