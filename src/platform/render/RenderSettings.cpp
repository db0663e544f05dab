/*
 * Evaluates fog and ambient light from plain settings fields, and reaches the current world's
 * settings through its RenderWorld, which is created on demand.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

#include <cmath>

namespace verdant {

float RenderSettings::FogVisibility(float distance) const {
    if (!fog) return 1.0f;
    float d = distance > 0.0f ? distance : 0.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            float span = fogEndDistance - fogStartDistance;
            // A zero or reversed span becomes a hard edge and never reaches the division: with
            // start and end both 50, distance 49 is clear and 50 is full fog.
            if (span <= 0.0f) return d < fogEndDistance ? 1.0f : 0.0f;
            return Clamp01((fogEndDistance - d) / span);
        }
        case FogMode::Exponential: return std::exp(-fogDensity * d);
        case FogMode::ExponentialSquared:
        default: {
            float k = fogDensity * d;
            return std::exp(-k * k);
        }
    }
}

Color RenderSettings::AmbientAt(Vec3 normal) const {
    if (ambientMode == AmbientMode::Flat) return ambientSkyColor * ambientIntensity;
    float up = Clamp(normal.y, -1.0f, 1.0f);
    // The equator colour is the shared end of both blends, so nothing jumps at y 0; y -0.5 gives
    // half equator, half ground.
    Color c = up >= 0.0f ? Color::Lerp(ambientEquatorColor, ambientSkyColor, up)
                         : Color::Lerp(ambientEquatorColor, ambientGroundColor, -up);
    return c * ambientIntensity;
}

RenderSettings& RenderSettings::current() { return World::Current().GetOrAddService<RenderWorld>().settings(); }

}  // namespace verdant
