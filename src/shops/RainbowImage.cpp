/*
 * Advances the hue by speed times the frame time, wraps it past one turn and writes it as an
 * opaque colour.
 */
#include "shops/RainbowImage.h"

#include "platform/render/Color.h"
#include "platform/ui/Image.h"

namespace verdant {

void RainbowImage::Awake() { image = GetComponent<Image>(); }

void RainbowImage::Update() {
    hue += Time::deltaTime() * speed;
    if (hue > 1.0f) hue -= 1.0f;
    if (Image* target = image) target->color = Color::HSVToRGB(hue, 1.0f, 1.0f).WithAlpha(1.0f);
}

}  // namespace verdant
