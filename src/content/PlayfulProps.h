// src/content/PlayfulProps.h
// The small things of the game scene that react or move by themselves: the garden gate that swings
// open for the player with a creak and closes behind them, two bumper mushrooms by the lane that
// throw the player back, a fruit cannon that lobs a random fruit onto the lawn now and then, floating
// labels over the dance floors that face the camera, a welcome board that turns toward the player,
// spinning colour-cycling stars over the dance floors and party lights that take turns.
#pragma once

#include "platform/core/Engine.h"

namespace verdant::PlayfulProps {

/// Where the props go.
struct Options {
    Vec3 gardenGate;              ///< centre of the gap in the garden's near fence, on the ground
    float gateWidth = 3.2f;       ///< width of that gap
    Transform* ground = nullptr;  ///< parent of the props
};

/// Builds the props in the current world.
void Build(const Options& options);

}  // namespace verdant::PlayfulProps
