/*
 * Turns a label's distance from the camera into a scale and an alpha and applies them to the text.
 * Each tag's LateUpdate only asks the world's NameTagCrowd to arrange the frame; the crowd calls
 * Fit back on its registered tags, then multiplies its dimming into the alpha Fit wrote.
 */
#include "bots/NameTag.h"

#include "bots/NameTagCrowd.h"

#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// Height of the whole view at one metre from the camera.
float ViewHeightPerMetre(float fieldOfViewDegrees) {
    // Keeps the tangent finite and above zero, since ViewShareAt divides by the result.
    const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
    return 2.0f * std::tan(0.5f * fov * kDeg2Rad);
}

}  // namespace

NameTagSizing::Look NameTagSizing::At(float distance, float fieldOfViewDegrees) const {
    Look look;
    const float d = std::max(distance, 0.0f);
    const float wanted = viewShare * d * ViewHeightPerMetre(fieldOfViewDegrees);
    // With the defaults and a 60 degree view, 20 m wants 0.55 m of line, so scale 1.63; the caps
    // take over below about 8.6 m and beyond about 34 m.
    look.scale = lineHeight > 0.0f ? std::clamp(wanted / lineHeight, minScale, maxScale) : 1.0f;
    if (d >= hideDistance) {
        look.alpha = 0.0f;
    } else if (d > fadeStart) {
        // At 50 m the defaults give 5 / 15 = 0.33. Reaching this branch implies hideDistance >
        // fadeStart, so the divisor is positive.
        look.alpha = (hideDistance - d) / (hideDistance - fadeStart);
    }
    return look;
}

float NameTagSizing::ViewShareAt(float distance, float fieldOfViewDegrees, float scale) const {
    return lineHeight * scale / (std::max(distance, 1e-3f) * ViewHeightPerMetre(fieldOfViewDegrees));
}

void NameTag::Fit(Vec3 cameraPosition, float fieldOfViewDegrees) {
    TextMesh* text = label.Get();
    if (!text) return;
    Transform& tag = text->transform();
    const NameTagSizing::Look look = sizing.At(Distance(cameraPosition, tag.position()), fieldOfViewDegrees);
    const bool shown = look.alpha > 0.0f;
    if (text->enabled() != shown) text->SetEnabled(shown);
    if (!shown) return;
    // Overwritten, not multiplied, so last frame's crowd dimming does not pile up.
    text->color.a = look.alpha;
    tag.SetLocalScale(Vec3(look.scale, look.scale, look.scale));
    // The tag is anchored at its middle: lift it by half its line so a grown tag clears the head.
    Vec3 at = tag.localPosition();
    at.y = baseHeight + 0.5f * sizing.lineHeight * look.scale;
    tag.SetLocalPosition(at);
}

void NameTag::OnEnable() { world().GetOrAddService<NameTagCrowd>().Add(*this); }

void NameTag::OnDisable() { world().GetOrAddService<NameTagCrowd>().Remove(*this); }

void NameTag::LateUpdate() {
    if (const Camera* camera = Camera::main()) {
        world().GetOrAddService<NameTagCrowd>().ArrangeOnce(Time::frameCount(), *camera, Time::deltaTime());
    }
}

}  // namespace verdant
