// bench/BenchGarden.h
// A garden for the benchmarks of the real game scene: a grid of reusable seeds on the two plots a new
// profile owns, which grow into plants with their fruit once the scene has run a while.
#pragma once

#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"

namespace verdant::bench {

/// Plants 2 x perSide x perSide strawberry seeds (perSide at least 2) evenly over the two unlocked
/// plots of the running game scene; nothing when the scene has no garden or no such seed.
inline void PlantStrawberryGrid(int perSide) {
    Transform* root = SaveSystem::Instance ? SaveSystem::Instance->root.Get() : nullptr;
    const Item* item = InventoryManager::Instance ? InventoryManager::Instance->GetItemDefinition("Strawberry Seed") : nullptr;
    if (!root || !item || !item->def.seed || perSide < 2) return;
    for (float plotX : {-6.0f, 6.0f}) {
        for (int i = 0; i < perSide; ++i) {
            for (int j = 0; j < perSide; ++j) {
                const Vec3 at(plotX - 4.0f + 8.0f * i / (perSide - 1), 0.08f, 10.0f + 8.0f * j / (perSide - 1));
                Instantiate(*item->def.seed, at, Quat::identity, root);
            }
        }
    }
}

}  // namespace verdant::bench
