// src/garden/SeedGrowth.h
// A planted seed: it rolls its weight when first started, grows for its item's `time` seconds of
// game time whatever the weight, shows its progress on its growth display, and when grown replaces
// itself by what it grows into: a fruit-bearing plant (reusable seed) with a young fruit in every
// slot, or one ripe loose fruit (single-use seed). The weight sizes the plant or fruit and, for a
// single-use seed, is the weight of the fruit harvested.
//
// The garden loader restores a seed with SetSeedWeight and SetTimer(stored timer + time away), which
// may mature it there and then; the watering can calls SetTimer(timer + 180).
#pragma once

#include "core/IPlantInfoProvider.h"
#include "garden/GrowVisual.h"
#include "items/ItemDefinition.h"
#include "platform/core/Engine.h"

#include <string>

namespace verdant {

class FruitPlantSpawner;

/// A growing seed in the garden.
class SeedGrowth : public Component, public IPlantInfoProvider {
public:
    static constexpr float kMinWeight = 0.1f;  ///< a restored or set weight never goes below this

    std::string itemId;            ///< the seed's catalogue item
    const Item* def = nullptr;     ///< the catalogue entry for itemId, looked up when first needed
    float timer = 0.0f;            ///< seconds of growth so far
    bool matured = false;          ///< the growth time was reached
    float seedWeight = 0.0f;       ///< kilograms; 0 or less rolls a weight when first started
    Ref<GrowVisual> growVisual;    ///< display on the seed or below it, found when first needed
    bool isInit = false;           ///< SetTimer has run (first start then leaves the timer alone)

    /// The seed's item id.
    const std::string& ItemId() const { return itemId; }
    /// Sets the seed's item id.
    void SetItemId(std::string id) { itemId = std::move(id); }
    /// The item's id, or "Unknown" without a record.
    std::string PlantName() const override;
    /// The item's growth time, or 0 without a record.
    float GrowDuration() const override;
    float Timer() const override { return timer; }
    /// Kilograms.
    float SeedWeight() const { return seedWeight; }
    /// Stores max(weight, 0.1).
    void SetSeedWeight(float weight);

    /// Sets the growth so far, updates the display, and matures at once when the growth time is reached.
    void SetTimer(float newTimer);
    /// The seed was tapped: show its name and progress on the plant information panel.
    void MouseDownEvent();
    /// Progress 0..1 (1 for a record with no growth time).
    float Progress() const;

    /// A weight rolled from the record: usually in the lower part of its range, rarely oversized.
    float GenerateSeedWeight() const;

    void Start() override;
    void Update() override;

private:
    void LookUpDefinition();
    void Mature();
    void SpawnFruitPlant(Vec3 position);
    static Routine SpawnFruitNextFrame(Ref<FruitPlantSpawner> spawner, float weight);
    static void FillSlots(FruitPlantSpawner& spawner, float weight);

    bool lookedUp = false;
};

}  // namespace verdant
