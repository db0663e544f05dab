// src/content/GameScenes.h
// The game's scenes as the executables know them: the start-up scene (the loading screen) and the
// game scene itself, registered with the scene manager by name, in build order.
#pragma once

namespace verdant::GameScenes {

/// Name of the start-up scene (build index 0): the loading screen.
inline constexpr const char* kStartup = "Startup";
/// Name of the game scene (build index 1).
inline constexpr const char* kGame = "Game";

/// Registers the content (catalogue templates, icons) and both scenes; safe to call more than once.
void Register();

}  // namespace verdant::GameScenes
