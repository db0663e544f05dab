// src/bots/BotGardenManager.h
// Furnishes the bots' gardens with display objects when the scene starts: two gardens (all of them
// when there are fewer) get the high tier for certain, every other garden draws low, middle or high
// with one third each, and each spot of a garden gets a random display object of its garden's tier,
// standing upright on the spot.
#pragma once

#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

/// The spots of one bot garden that receive a display object.
struct BotGardenItem {
    std::vector<Ref<Transform>> places;  ///< spots, in order
};

/// Places tiered display objects in the bots' gardens.
class BotGardenManager : public Component {
public:
    std::vector<const Template*> prefsLOW;    ///< display objects of the low tier
    std::vector<const Template*> prefsMED;    ///< display objects of the middle tier
    std::vector<const Template*> prefsHIGHT;  ///< display objects of the high tier
    std::vector<BotGardenItem> items;         ///< one entry per bot garden

    /// Up to two distinct indexes of [0, length), drawn until there are two (or length).
    static std::vector<int> GetTwoRandomIndexes(int length);
    /// The templates of a tier: 0 low, 1 middle, 2 high; any other number gives low.
    const std::vector<const Template*>& GetPoolByQuality(int quality) const;
    /// Tier drawn for each garden at the last furnishing (for the debug views and tests).
    const std::vector<int>& tiers() const { return drawnTiers; }

    void Start() override;

private:
    std::vector<int> drawnTiers;
};

}  // namespace verdant
