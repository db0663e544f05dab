// src/content/GameScene.h
// The game scene "Game": the island with the player's garden and its plots, the shops and the sell
// counter with their approach zones and teleport targets, the player and the camera, the sky, and
// the whole game screen. Where things stand is fixed here (GameScene::Layout) so that tests and the
// automation script can walk to them.
#pragma once

#include "platform/math/Math.h"

namespace verdant::GameScene {

/// Where the scene's places are, in world metres (y up, the garden north of the shops).
namespace Layout {
inline const Vec3 kPlayerStart(0.0f, 0.05f, 2.0f);   ///< where a new run starts (and the respawn point)
inline const Vec3 kGardenTeleport(0.0f, 0.05f, 6.0f);  ///< teleport target at the garden's gate
inline const Vec3 kSeedShop(-14.0f, 0.0f, -12.0f);   ///< seed shop building (its front faces +z)
inline const Vec3 kSellCounter(14.0f, 0.0f, -12.0f); ///< sell counter building (front faces +z)
inline const Vec3 kToolShop(-30.0f, 0.0f, -12.0f);   ///< tool stall (front faces +z)
inline const Vec3 kDecorShop(30.0f, 0.0f, -12.0f);   ///< decoration stall (front faces +z)
inline const Vec3 kGardenCentre(0.0f, 0.0f, 20.0f);  ///< centre of the player's plots
inline constexpr float kPlotSize = 10.0f;            ///< side of one plot
inline constexpr float kPlotGap = 2.0f;              ///< path between plots
inline constexpr float kIslandSize = 120.0f;         ///< side of the grass island
}  // namespace Layout

/// Builds the scene in the current world.
void Build();

}  // namespace verdant::GameScene
