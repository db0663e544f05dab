/*
 * Draws one tier per garden at start, then one template per spot from that tier's pool.
 */
#include "bots/BotGardenManager.h"

#include <algorithm>

namespace verdant {

std::vector<int> BotGardenManager::GetTwoRandomIndexes(int length) {
    std::vector<int> picked;
    // Repeated indexes are drawn again; the second condition ends the loop for short lists: length
    // 1 gives {0}, length 0 gives an empty list without a draw.
    while (static_cast<int>(picked.size()) < 2 && static_cast<int>(picked.size()) < length) {
        const int index = Random::Range(0, length);
        if (std::find(picked.begin(), picked.end(), index) == picked.end()) picked.push_back(index);
    }
    return picked;
}

const std::vector<const Template*>& BotGardenManager::GetPoolByQuality(int quality) const {
    if (quality == 2) return prefsHIGHT;
    if (quality == 1) return prefsMED;
    return prefsLOW;
}

void BotGardenManager::Start() {
    const std::vector<int> high = GetTwoRandomIndexes(static_cast<int>(items.size()));
    drawnTiers.assign(items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const bool isHigh = std::find(high.begin(), high.end(), static_cast<int>(i)) != high.end();
        // A garden outside the certain pair can still draw 2, so more than two gardens may end up
        // high.
        const int tier = isHigh ? 2 : Random::Range(0, 3);
        // Recorded before the pool is looked at, so a garden left empty still reports its tier.
        drawnTiers[i] = tier;
        const std::vector<const Template*>& pool = GetPoolByQuality(tier);
        for (const Ref<Transform>& place : items[i].places) {
            // A tier without templates leaves its spots empty.
            if (pool.empty() || !place) continue;
            const Template* chosen = pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
            // Each object stands on its own spot: no shared offset is added.
            if (chosen) Instantiate(*chosen, place->position(), Quat::identity);
        }
    }
}

}  // namespace verdant
