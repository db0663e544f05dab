// src/content/StartupScene.h
// The start-up scene: the loading screen shown while the game scene loads in the background.
#pragma once

namespace verdant::StartupScene {

/// Hints the loading screen rotates through.
extern const char* const kHints[];
/// Number of hints.
extern const int kHintCount;

/// Builds the loading screen in the current world: a camera, a full-screen canvas with the title,
/// the progress bar, the hint label, and the LoadScreen that drives them.
void Build();

}  // namespace verdant::StartupScene
