/*
 * The setters store a value and then rerun ApplySettings, which writes colour, rate and wind to
 * the whole group again. Rates are computed from recorded originals, not from the current rate, so
 * repeated calls don't compound. The records match particleSystems by index, so that list must
 * keep its order once rates are recorded.
 */
#include "sky/VFXController.h"

#include <algorithm>

namespace VFXTools {

void VFXController::SetParticleColor(Color newColor) {
    particleColor = newColor;
    ApplySettings();
}

void VFXController::SetIntensity(float newIntensity) {
    intensity = std::clamp(newIntensity, 0.0f, 2.0f);
    ApplySettings();
}

void VFXController::SetWindDirection(Vec3 newWindDirection) {
    windDirection = newWindDirection;
    ApplySettings();
}

void VFXController::ApplySettings() {
    if (particleSystems.empty()) {
        for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) particleSystems.emplace_back(system);
    }
    // One recorded rate per effect, whoever filled the list: never an index past the end.
    defaultRateOverTimeValues.resize(particleSystems.size(), 0.0f);
    defaultRateOverTimeRanges.resize(particleSystems.size(), Vec2::zero);
    for (size_t i = 0; i < particleSystems.size(); ++i) {
        ParticleSystem* system = particleSystems[i].Get();
        // An unset effect keeps its slot, so the others still line up with their records.
        if (!system) continue;
        system->main.startColor = particleColor;
        MinMaxValue& rate = system->emission.rateOverTime;
        if (rate.mode == MinMaxValue::Mode::TwoConstants) {
            // A rate given as a range keeps its range, scaled as a whole.
            Vec2& range = defaultRateOverTimeRanges[i];
            if (range.x == 0.0f && range.y == 0.0f) range = Vec2(rate.constantMin, rate.constantMax);
            rate.constantMin = range.x * intensity;
            rate.constantMax = range.y * intensity;
        } else {
            float& recorded = defaultRateOverTimeValues[i];
            // Zero means not recorded yet. A built rate of 20 becomes 10 at intensity 0.5 and 40
            // at a later 2, since the record stays 20.
            if (recorded == 0.0f) recorded = rate.constant;
            rate.constant = recorded * intensity;
        }
        if (system->velocityOverLifetime.enabled) {
            system->velocityOverLifetime.x = windDirection.x;
            system->velocityOverLifetime.y = windDirection.y;
            system->velocityOverLifetime.z = windDirection.z;
        }
    }
}

}  // namespace VFXTools
