// src/garden/FruitGrowth.h
// A growing fruit: in a plant's slot, or the single ripe fruit a single-use seed leaves behind. It
// grows over growDuration seconds of game time, shows its progress on its growth display, and once
// ripe a tap takes it into the inventory with its own weight. A tap on an unripe fruit opens the plant
// information panel instead.
//
// Its slot learns about a tap harvest through OnHarvest; any other removal (the collect button, the
// shovel) shows up as the slot's reference reading empty.
#pragma once

#include "core/GameEvent.h"
#include "core/IPlantInfoProvider.h"
#include "garden/GrowVisual.h"
#include "platform/core/Engine.h"

#include <string>

namespace verdant {

/// A fruit that ripens with game time and is harvested by a tap.
class FruitGrowth : public Component, public IPlantInfoProvider {
public:
    static constexpr float kMinWeight = 0.1f;    ///< no fruit weighs less (kilograms)
    static constexpr float kMinDuration = 0.1f;  ///< no fruit ripens faster (seconds)

    std::string plantName = "Fruit";  ///< item id added to the inventory on harvest
    float weight = 1.0f;              ///< kilograms; never below 0.1 once set through SetWeight
    float growDuration = 15.0f;       ///< seconds from 0 to ripe; never below 0.1 once set through SetGrowDuration
    float timer = 0.0f;               ///< seconds grown; set through SetTimer for the display to follow at once
    bool matured = false;             ///< ripe
    Ref<GrowVisual> growVisual;       ///< display on the fruit or below it; found when first needed
    GameEvent<> OnHarvest;            ///< raised when the fruit is harvested by a tap
    bool isInit = false;              ///< SetTimer has run

    std::string PlantName() const override { return plantName; }
    float GrowDuration() const override { return growDuration; }
    float Timer() const override { return timer; }
    /// Sets the item id added on harvest.
    void SetPlantName(std::string name) { plantName = std::move(name); }
    /// Kilograms.
    float Weight() const { return weight; }
    /// Stores max(value, 0.1).
    void SetWeight(float value);
    /// Stores max(value, 0.1).
    void SetGrowDuration(float value);
    /// True when ripe.
    bool Matured() const { return matured; }
    /// Coins the sell counter would pay for this fruit (0 when its item is unknown).
    int SaleWorth() const;

    /// Sets the growth so far (clamped to 0..growDuration) and updates display and ripeness.
    void SetTimer(float newTimer);
    /// The fruit was tapped: information while unripe, harvest when ripe.
    void MouseDownEvent();

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetTutor();
    float Progress() const;
    void PlanNextShow(float progress);

    // The timer at which the growth display next shows something new. A big garden grows thousands
    // of fruits at once; each frame they only count, and touch their displays at these moments.
    float nextShowAt = 0.0f;
};

}  // namespace verdant
