// src/platform/render/SkyProperties.h
// The named properties and keywords of the sky material (RenderSettings::skybox) that the renderer's
// procedural sky reads, with the values it uses when the material does not have them. The defaults
// make a clear day, so an empty sky material already looks right; the day cycle and the weather
// rewrite a few of them every frame:
//
//   Material& sky = *RenderSettings::current().skybox;
//   sky.SetColor(SkyProperties::kSkyColor, Color::Lerp(dayTop, nightTop, t));
//   sky.SetFloat(SkyProperties::kStarsIntensity, t);
//   sky.SetKeyword(SkyProperties::kCloudsKeyword, raining);
//
// Directions are world-space unit vectors pointing from the ground toward the sun or moon (a vector
// property's w is ignored). When the material has no "_SunDirection" the sun Light's own direction is
// used, so turning the sun object moves the sun disc too. Sizes are angular radii in radians.
// The 3D scene's ambient light does not come from here but from RenderSettings' ambient colours.
//
// Keywords: the clouds are drawn only with kCloudsKeyword. A material that also enables the
// background-mode keyword kBackgroundColorsKeyword is authored with the whole keyword set, and then
// the sun disc, the moon and the stars show only while their own keywords are on (their intensities
// still apply); without it they show by their intensities alone.
#pragma once

#include "platform/render/Color.h"

#include <glm/vec3.hpp>

namespace verdant::SkyProperties {

// ---- colours (Color) ----------------------------------------------------------------------------
/// Colour straight up.
inline constexpr const char* kSkyColor = "_SkyColor";
/// Colour at the horizon band.
inline constexpr const char* kEquatorColor = "_EquatorColor";
/// Colour below the horizon.
inline constexpr const char* kGroundColor = "_GroundColor";
/// Colour of the sun disc and its glow (alpha unused); missing: the sun Light's colour.
inline constexpr const char* kSunColor = "_SunColor";
/// Colour of the moon disc.
inline constexpr const char* kMoonColor = "_MoonColor";
/// Colour of the clouds (lit side).
inline constexpr const char* kCloudsColor = "_CloudsColor";

// ---- the horizon band (float) --------------------------------------------------------------------
/// Height of the middle of the horizon band, as the sine of the elevation (-1..1; 0 is the horizon).
inline constexpr const char* kEquatorHeight = "_EquatorHeight";
/// Width of the blends from the band to the sky and to the ground (0 hard .. 1 very soft).
inline constexpr const char* kEquatorSmoothness = "_EquatorSmoothness";

// ---- sun and moon ---------------------------------------------------------------------------------
/// Vector: direction toward the sun (xyz).
inline constexpr const char* kSunDirection = "_SunDirection";
/// Float: angular radius of the sun disc in radians.
inline constexpr const char* kSunSize = "_SunSize";
/// Float: brightness of the disc and its glow; 0 hides the sun.
inline constexpr const char* kSunIntensity = "_SunIntensity";
/// Vector: direction toward the moon (xyz).
inline constexpr const char* kMoonDirection = "_MoonDirection";
/// Float: angular radius of the moon disc in radians.
inline constexpr const char* kMoonSize = "_MoonSize";
/// Float: brightness of the moon; 0 hides it.
inline constexpr const char* kMoonIntensity = "_MoonIntensity";

// ---- stars (float) --------------------------------------------------------------------------------
/// Brightness of the stars; 0 hides them (they also fade out near the horizon).
inline constexpr const char* kStarsIntensity = "_StarsIntensity";
/// Size of a star, 0..1 of its cell.
inline constexpr const char* kStarsSize = "_StarsSize";
/// Turn of the star field about the vertical axis, degrees (the night sky wheels overhead).
inline constexpr const char* kStarsRotation = "_StarsRotation";

// ---- clouds ---------------------------------------------------------------------------------------
/// Keyword: draws the cloud layer.
inline constexpr const char* kCloudsKeyword = "_ENABLECLOUDS_ON";
/// Float: cover and opacity of the clouds, 0..1 (only with the keyword).
inline constexpr const char* kCloudsIntensity = "_CloudsIntensity";
/// Float: drift of the clouds in sky units per second.
inline constexpr const char* kCloudsSpeed = "_CloudsSpeed";

// ---- fog ------------------------------------------------------------------------------------------
/// Float: while the scene fog is on, how high above the horizon the sky fades into the fog colour,
/// as the sine of the elevation (0: not at all).
inline constexpr const char* kFogHeight = "_FogHeight";

// ---- keywords of a material authored with the whole set (see the top of this file) ------------------
/// Keyword: the material switches sun, moon and stars by their keywords (the sky is plain colours).
inline constexpr const char* kBackgroundColorsKeyword = "_BACKGROUNDMODE_COLORS";
/// Keyword: draws the sun disc.
inline constexpr const char* kSunKeyword = "_ENABLESUN_ON";
/// Keyword: draws the moon.
inline constexpr const char* kMoonKeyword = "_ENABLEMOON_ON";
/// Keyword: draws the stars.
inline constexpr const char* kStarsKeyword = "_ENABLESTARS_ON";

/// The clear-day values used for every property a sky material does not have.
namespace Defaults {
inline constexpr Color kSkyColor{0.26f, 0.52f, 0.92f, 1.0f};
inline constexpr Color kEquatorColor{0.72f, 0.84f, 0.95f, 1.0f};
inline constexpr Color kGroundColor{0.42f, 0.40f, 0.37f, 1.0f};
inline constexpr Color kMoonColor{0.85f, 0.88f, 0.95f, 1.0f};
inline constexpr Color kCloudsColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float kEquatorHeight = 0.0f;
inline constexpr float kEquatorSmoothness = 0.35f;
inline constexpr glm::vec3 kSunDirection{0.32f, 0.78f, -0.54f};  ///< used when there is no sun Light either
inline constexpr float kSunSize = 0.045f;
inline constexpr float kSunIntensity = 1.0f;
inline constexpr glm::vec3 kMoonDirection{-0.4f, 0.6f, 0.7f};
inline constexpr float kMoonSize = 0.035f;
inline constexpr float kMoonIntensity = 0.0f;
inline constexpr float kStarsIntensity = 0.0f;
inline constexpr float kStarsSize = 0.35f;
inline constexpr float kStarsRotation = 0.0f;
inline constexpr float kCloudsIntensity = 0.5f;
inline constexpr float kCloudsSpeed = 0.01f;
inline constexpr float kFogHeight = 0.15f;
}  // namespace Defaults

}  // namespace verdant::SkyProperties
