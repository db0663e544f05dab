// src/content/GameLayers.h
// The object layers of the game scene. Planting rays see only plantable ground; locked plots are
// ground the player walks on but cannot plant in; the camera is kept out of scenery and ground but
// not out of the player, and out of the tree crowns, which are triggers on a layer of their own that
// nothing but the camera looks at; the player stands on anything solid.
#pragma once

#include "content/PlayerBuilder.h"
#include "platform/core/Layers.h"

namespace verdant::GameLayers {

inline constexpr int kGround = PlayerLayers::kGround;  ///< "Ground": the island, paths, floors
inline constexpr int kPlayer = PlayerLayers::kPlayer;  ///< "Player": the player character and what it holds
inline constexpr int kPlantable = 10;  ///< "Plantable": the soil of unlocked plots
inline constexpr int kLockedPlot = 11; ///< "LockedPlot": the soil of plots still for sale
inline constexpr int kCameraOnly = 12; ///< "CameraOnly": trigger shapes only the camera sees (tree crowns)

/// Names the layers above (idempotent).
void Define();

/// Everything the player can stand on.
LayerMask Standable();
/// Everything solid that keeps the camera from passing through.
LayerMask CameraBlockers();
/// The layers whose triggers keep the camera out too (the tree crowns).
LayerMask CameraOnly();

}  // namespace verdant::GameLayers
