// src/content/GardenWorld.h
// The player's garden as the game scene lays it out: the four plots (two ready for seeds by the
// gate, two for sale behind them, each with its price over it), and the stones and trees that stand
// on and beside them inside the fence, waiting for the pickaxe and the axe.
//
// Plots, stones and trees are stored under their object names ("PlotUnlocked_" + name, "stone" +
// name), so every name is written out here once and for all: renaming one forgets what the player
// did to it. PlotNames() and ObstacleNames() list them (a test holds them unique).
#pragma once

#include "platform/core/Engine.h"

#include <string_view>
#include <vector>

namespace verdant::GardenWorld {

/// The plots inside the fence, on the given layers, as children of garden; the locked ones are for sale.
void BuildPlots(Transform& garden, int plantableLayer, int lockedLayer);
/// The stones and trees on and beside the plots, as children of garden.
void BuildObstacles(Transform& garden);
/// Signposts on the market street pointing to the tool and decoration stalls, on the ground.
void BuildStallSigns(Transform& ground);
/// Every plot's object name.
std::vector<std::string_view> PlotNames();
/// Every garden stone's and tree's object name.
std::vector<std::string_view> ObstacleNames();

}  // namespace verdant::GardenWorld
