/*
 * Works out how many screen pixels one canvas unit covers, and from that the root frame: the
 * screen size divided by the factor. An enabled CanvasScaler on the same object overrides the
 * canvas's own factor. Enabling or disabling a canvas adds it to or removes it from the world's
 * CanvasSystem.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {
// Scale factors outside this range come from bad settings; they would hide or explode the UI.
float Sane(float f) { return std::isfinite(f) && f > 1e-3f ? std::min(f, 1000.0f) : 1.0f; }
}  // namespace

float Canvas::ScaleFactor() const {
    if (CanvasScaler* s = GetComponent<CanvasScaler>(); s && s->enabled()) return s->ScaleFactor();
    return Sane(scaleFactor);
}

RectPlacement Canvas::RootPlacement() const {
    float s = ScaleFactor();
    RectPlacement p;
    p.scale = Vec2(s, s);
    p.size = Vec2(static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
    return p;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

void Canvas::OnEnable() { world().GetOrAddService<CanvasSystem>().Register(*this); }
void Canvas::OnDisable() { world().GetOrAddService<CanvasSystem>().Unregister(*this); }

float CanvasScaler::ScaleFactorFor(int width, int height) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return Sane(scaleFactor);
    // A zero or negative size has no usable logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || width <= 0 || height <= 0) return 1.0f;
    // Blending logarithms makes doubling one axis and halving the other cancel at 0.5. On a 3840 x
    // 1080 screen with a 1920 x 1080 reference the logs are 1 and 0, so a match of 0.5 gives
    // 2^0.5, about 1.41.
    float logWidth = std::log2(static_cast<float>(width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(height) / referenceResolution.y);
    float match = Clamp01(matchWidthOrHeight);
    return Sane(std::exp2(logWidth + (logHeight - logWidth) * match));
}

float CanvasScaler::ScaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

}  // namespace verdant
