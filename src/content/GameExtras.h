// src/content/GameExtras.h
// What the game scene has around its play: the settings window (music, sound and camera
// sensitivity, opened from the game screen's Settings button or with Escape), the background
// music, the offline notice, and the developer's creator mode with its frame-rate label and key
// help. Build it after the game screen.
//
//   GameExtras::Build({.screen = &screen});
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

struct GameScreen;
class GameSettings;
class MusicManager;
class InternetController;
class CreativeModeManager;

namespace GameExtras {

/// What the extras are built on.
struct Options {
    Transform* parent = nullptr;         ///< where the canvases go (null: scene roots)
    const GameScreen* screen = nullptr;  ///< gets the Settings button; the settings window joins its windows
    bool withMusic = true;               ///< plays the background music
};

/// The built parts.
struct Built {
    Ref<GameObject> settingsWindow;       ///< the settings window (hidden)
    Ref<GameSettings> gameSettings;       ///< keeps and applies the settings
    Ref<MusicManager> music;              ///< the background music (null without music)
    Ref<InternetController> internet;     ///< the offline notice's watcher
    Ref<CreativeModeManager> creator;     ///< creator mode
};

/// Builds the extras (see the top of this file).
Built Build(const Options& options);

}  // namespace GameExtras
}  // namespace verdant
