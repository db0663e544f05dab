// src/platform/runtime/QualitySetting.h
// The player's choice of renderer quality, for the settings window and the command line. The choice
// is kept in the settings store under "quality" as "low", "medium" or "high"; without it the renderer
// picks a level from the device and lowers it when the first seconds run slow. The desktop renderer
// reads the key every frame, so a change shows on the next frame.
#pragma once

#include "platform/render/RenderQuality.h"

#include <optional>
#include <string_view>

namespace verdant {

/// The settings-store key of the player's quality choice.
inline constexpr std::string_view kQualityKey = "quality";

/// The level the current world's renderer draws with; without a renderer (headless), the stored
/// choice, else High.
QualityLevel Quality();
/// True when the renderer chooses the level itself (nothing valid is stored).
bool QualityIsAutomatic();
/// Stores the player's choice; the renderer switches to it on its next frame.
void SetQuality(QualityLevel level);
/// Forgets the player's choice: the renderer picks from the device again.
void SetAutomaticQuality();
/// The stored choice; nothing when none is stored or the stored value names no level.
std::optional<QualityLevel> StoredQuality();

}  // namespace verdant
