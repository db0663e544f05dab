// src/content/GardenScreen.h
// The game screen's garden panels, made in code and wired to the game manager and the garden's
// tools: the plot panel ("Buy a plot of garden?" with the price, confirm and cancel), the
// missing-tool panel (the tool's icon and a close button), the question before digging up a plant
// that still bears fruit, and the decoration editor (moves, turn, size slider, put back, close).
// The three questions open in the middle of the screen like the shop windows; the editor sits at
// the right edge below the coins, so the decoration it edits stays in sight.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class DecorationEditor;
class GameManager;
class GameScreenControls;
class PlantTools;

/// The built panels (empty where not built).
struct GardenScreen {
    Ref<GameObject> plotPanel;          ///< the plot panel (hidden)
    Ref<GameObject> missingToolPanel;   ///< the missing-tool panel (hidden)
    Ref<GameObject> digPanel;           ///< the dig-up question (hidden)
    Ref<DecorationEditor> editor;       ///< the decoration editor (its panel hidden)

    /// Builds the panels under parent (null: scene roots), gives the manager its panel parts, the
    /// tools the dig-up question, and registers the questions as windows with controls.
    static GardenScreen Build(GameManager& gm, PlantTools* tools, GameScreenControls* controls,
                              LayerMask decorGround, Transform* parent = nullptr);
};

}  // namespace verdant
