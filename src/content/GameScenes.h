// src/content/GameScenes.h
// The game's scenes as the executables know them: the start-up scene (the loading screen) and the
// game scene itself, registered with the scene manager by name, in build order.
#pragma once

namespace verdant::GameScenes {

/// Name of the start-up scene (build index 0): the loading screen.
inline constexpr const char* kStartup = "Startup";
/// Name of the game scene (build index 1).
inline constexpr const char* kGame = "Game";

/// Registers both scenes (the game scene loads the item content itself); safe to call more than once.
void Register();

}  // namespace verdant::GameScenes
