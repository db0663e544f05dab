// src/content/WardrobeScreen.h
// The wardrobe as the game scene shows it: a "Wardrobe" button on the game screen; the wardrobe's
// own canvas (tabs for outfits and accessories over a scrolling grid of cards on the left; on the
// right the name, price, arrows, random choice, buy, select and "Selected", the coin balance and
// the close button); the preview stand high above the island, where the outfit looked at turns on
// a disc (drag to spin it); and the wardrobe's camera, which frames the stand in the middle of the
// free right-hand part of the screen.
//
//   WardrobeScreen::Build({.gameManager = &gm, .player = &player, .playerCamera = &camera,
//                          .gameScreen = screen.canvas->gameObject(), .hotbar = hotbarRoot});
//
// The player's PlayerCustomManager (made by PlayerBuilder) becomes the wardrobe: it gets the outfit
// and accessory catalogues, makes its copies and cards, and the builder's plain character is
// replaced by the worn outfit.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class Button;
class Camera;
class GameManager;
class PlayerCustomManager;

/// What the wardrobe is built for.
struct WardrobeScreenOptions {
    GameManager* gameManager = nullptr;  ///< its player is hidden while the wardrobe is open
    GameObject* player = nullptr;        ///< the player, with its PlayerCustomManager
    Camera* playerCamera = nullptr;      ///< hidden while the wardrobe is open
    GameObject* gameScreen = nullptr;    ///< the game screen's canvas root: hidden while open, gets the button
    GameObject* hotbar = nullptr;        ///< the hotbar's canvas root: hidden while open
};

/// Where the preview stand floats (above the middle of the island, clear of everything).
inline const Vec3 kWardrobeStandPosition(0.0f, 140.0f, 0.0f);

namespace WardrobeScreen {
/// Builds the wardrobe (see the top of this file); null without a player wardrobe to fill.
PlayerCustomManager* Build(const WardrobeScreenOptions& options);
}  // namespace WardrobeScreen

}  // namespace verdant
