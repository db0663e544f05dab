// src/sky/VFXController.h
// Tunes the particle effects under one object (the rain): one start colour for all of them, their
// emission scaled by an intensity factor (0..2) from the rate each was built with, and a constant
// wind. Applies itself when created; the setters retune it at run time.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Color.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace VFXTools {

using namespace verdant;

/// Colour, strength and wind of a group of particle effects.
class VFXController : public Component {
public:
    Color particleColor{1.0f, 1.0f, 1.0f, 1.0f};     ///< start colour of every particle
    float intensity = 1.0f;                           ///< emission multiplier, 0..2
    Vec3 windDirection;                               ///< constant velocity over lifetime
    std::vector<Ref<ParticleSystem>> particleSystems; ///< the effects; found on first use when empty
    std::vector<float> defaultRateOverTimeValues;     ///< each effect's own constant rate, recorded once
    std::vector<Vec2> defaultRateOverTimeRanges;      ///< each effect's own two-constant rate, recorded once

    void SetParticleColor(Color newColor);
    /// Stores newIntensity within 0..2.
    void SetIntensity(float newIntensity);
    void SetWindDirection(Vec3 newWindDirection);
    Color GetParticleColor() const { return particleColor; }
    float GetIntensity() const { return intensity; }
    Vec3 GetWindDirection() const { return windDirection; }

    /// Applies colour, rate and wind to every effect.
    void ApplySettings();

    void Awake() override { ApplySettings(); }
};

}  // namespace VFXTools
