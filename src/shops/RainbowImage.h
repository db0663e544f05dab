// src/shops/RainbowImage.h
// Cycles the colour of the image on its own object through every hue at full saturation and
// brightness, one full turn per 1/speed seconds of game time: the background of prismatic shop rows.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class Image;

/// The hue cycler of prismatic rarity backgrounds.
class RainbowImage : public Component {
public:
    float speed = 0.1f;  ///< turns of the hue circle per second
    float hue = 0.0f;    ///< the current hue, 0..1

    void Awake() override;
    void Update() override;

private:
    Ref<Image> image;
};

}  // namespace verdant
