// src/platform/render/RenderSettings.h
// The look of the whole scene: the sky material, the fog and the ambient light, and which light is
// the sun. One per world, owned by the world's RenderWorld; game code reaches the current world's
// settings as RenderSettings::current():
//
//   RenderSettings& scene = RenderSettings::current();
//   scene.skybox = mainSkybox;
//   scene.fog = true;  scene.fogColor = rainFogColor;
//   scene.sun->color = Color::Lerp(from, to, t);
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

#include <cstdint>

namespace verdant {

/// How fog thickens with distance.
enum class FogMode : uint8_t {
    Linear,              ///< none before fogStartDistance, full at fogEndDistance
    Exponential,         ///< visibility e^-(density * d)
    ExponentialSquared,  ///< visibility e^-(density * d)^2
};

/// Where ambient light comes from.
enum class AmbientMode : uint8_t {
    Trilight,  ///< sky colour from above, equator colour from the sides, ground colour from below
    Flat,      ///< the sky colour from every direction
};

/// The scene-wide look of one world.
struct RenderSettings {
    MaterialPtr skybox;                                ///< drawn behind everything; null: the camera's background colour
    bool fog = false;                                  ///< fog on or off
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};            ///< colour far objects fade into
    FogMode fogMode = FogMode::ExponentialSquared;     ///< how fog thickens
    float fogDensity = 0.01f;                          ///< thickness of the exponential modes
    float fogStartDistance = 0.0f;                     ///< linear mode: where fog begins
    float fogEndDistance = 300.0f;                     ///< linear mode: where fog is full
    AmbientMode ambientMode = AmbientMode::Trilight;   ///< where ambient light comes from
    Color ambientSkyColor{0.54f, 0.62f, 0.75f, 1.0f};      ///< ambient from above (and the flat colour)
    Color ambientEquatorColor{0.45f, 0.45f, 0.45f, 1.0f};  ///< ambient from the sides
    Color ambientGroundColor{0.25f, 0.23f, 0.20f, 1.0f};   ///< ambient from below
    float ambientIntensity = 1.0f;                     ///< multiplier of the ambient colours
    Ref<Light> sun;                                    ///< the sun; empty: the brightest directional light

    /// How much of a surface at distance d stays visible through the fog: 1 clear, 0 only fog
    /// (always 1 while fog is off).
    float FogVisibility(float distance) const;
    /// The ambient light reaching a surface facing normal (unit length).
    Color AmbientAt(Vec3 normal) const;

    /// The settings of the current world (made with its RenderWorld when missing).
    static RenderSettings& current();
};

}  // namespace verdant
