// src/garden/FruitPlantSpawner.h
// A grown plant that bears fruits again and again. Each slot point on the plant model holds at most
// one fruit; when a slot's fruit is gone (tapped, collected, dug up) the slot waits the fruit item's
// respawnInterval and grows a new fruit with a freshly rolled weight. A fruit's growth time is its
// weight times the item's `time`, so heavier fruits pay more and take longer.
//
// The plants below one garden root share a budget of fruits made by countdowns per frame
// (RefillBudget), so that a big garden whose slots all come due at once (a long absence, a load)
// fills over several frames instead of stalling one. A slot that has to wait rolls its weight in the
// frame it became due (so the rolls come in the order they would have) and its fruit grows while it
// waits, so the garden ends as if every fruit had been made at once.
//
// A plant with 9 or more slot points shows 8 of them, chosen anew each time the plant is created.
// The garden save reads ID, itemId and states, and restores slots through InitStatesIfNeeded and the
// states' preloads.
#pragma once

#include "garden/FruitGrowth.h"
#include "items/IFruitSource.h"
#include "items/ItemDefinition.h"
#include "platform/core/Engine.h"

#include <optional>
#include <string>
#include <vector>

namespace verdant {

class RefillBudget;

/// The state of one fruit slot.
struct SlotState {
    float timer = 0.0f;                  ///< seconds the empty slot has waited; 0 whenever a fruit is placed
    float plantWeight = 1.0f;            ///< the weight stored for the slot (last fruit's, or the seed's)
    std::optional<float> preloadTimer;   ///< growth already done by the next fruit placed (garden loader)
    std::optional<float> preloadWeight;  ///< weight of the next fruit placed (garden loader)
    Ref<FruitGrowth> instance;           ///< the slot's fruit; empty once it is removed
    bool refillWaiting = false;          ///< due, weight rolled, waiting for the garden's refill budget
};

/// Grows fruits in the slots of a grown plant.
class FruitPlantSpawner : public Component, public IFruitSource {
public:
    /// Slot points a plant with more of them shows.
    static constexpr int kMaxShownSlots = 8;
    /// Share of fruits that get the top weight.
    static constexpr float kTopWeightChance = 0.2f;
    /// Ordinary fruits lie in this lowest share of the weight range.
    static constexpr float kOrdinaryWeightSpan = 0.6f;

    std::string ID;                      ///< identity in the garden save; a new GUID when started empty
    int maxActiveFruits = 3;             ///< editor setting; every slot gets a fruit regardless
    std::string itemId;                  ///< the fruit item whose record drives the slots
    std::vector<Ref<Transform>> slots;   ///< fruit slot points on the plant model
    bool isInit = false;                 ///< the slot states exist
    std::vector<SlotState> states;       ///< one per slot, same index as slots

    /// The fruit item id (for the catalogue check).
    std::string_view FruitItemId() const override { return itemId; }

    /// Makes sure there is one state per slot (choosing the slot points first if that has not happened).
    void InitStatesIfNeeded();
    /// Places a fruit in a slot, with an optional start timer and weight; the new fruit or null.
    FruitGrowth* SpawnFruit(int index, std::optional<float> overrideTimer = std::nullopt,
                            std::optional<float> overrideWeight = std::nullopt);
    /// SpawnFruit without overrides while the garden's refill budget for this frame lasts; past it the
    /// slot rolls its fruit's weight now and the plant places that fruit in a later frame. The fruit
    /// placed now, or null.
    FruitGrowth* FillSlot(int index);
    /// Stores weight as the slot's plantWeight; indexes outside the states are ignored.
    void SetSlotWeight(int index, float weight);
    /// The fruit item's record for a slot, or null (index outside the slots, or unknown item).
    const ItemDefinition* GetDefinition(int index) const;
    /// One fruit in five gets max; the rest lie in the lowest 60 % of the range (two rolls always drawn).
    static float GenerateWeight(float min, float max);
    /// A new random GUID in its 36-character lowercase text form.
    static std::string NewGuid();

    void Start() override;
    void Update() override;

private:
    void TrimSlotsToFiveRandom();
    bool TakeRefill();
    void WaitForRefill(SlotState& slot, const ItemDefinition& def);
    void HandleHarvest(int index);
    Routine DelayedSetTimer(Ref<FruitGrowth> growth, float timer);

    bool trimmed = false;  // the slot points have been chosen
    RefillBudget* budget = nullptr;  // the garden's, found when first needed
    bool budgetFound = false;
};

}  // namespace verdant
