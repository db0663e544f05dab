// src/content/SkyContent.h
// The game scene's skies: the eight presets of the day, night and weather cycle authored for this
// renderer's procedural sky, the sky material they are copied into, the rain that falls around the
// camera, and the controller that runs the cycle. Call inside the scene's build, after the sun and
// the camera exist.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

#include <string>

namespace verdant::SkyContent {

/// The preset of a state tag ("morning", "day", "evening", "night", "fog", "rain", "specialWeather",
/// "specialNight"), made once per run; null for an unknown tag.
MaterialPtr Preset(const std::string& tag);

/// Builds the sky controller, its sky material and the rain effect following camera.
void Build(Transform& camera);

}  // namespace verdant::SkyContent
