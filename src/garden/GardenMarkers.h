// src/garden/GardenMarkers.h
// Markers on the colliders of garden objects. Each leads whatever finds the collider (a tap, the
// free-space check of planting, the collect button, a tool) to the growing thing behind it, which
// sits on the marker's own object or up to three levels above it. SeedInfo and FruitInfo also pass a
// tap on their collider on to their seed or fruit; a tap that lands on the UI is left alone.
#pragma once

#include "platform/core/Engine.h"

#include <cstdint>

namespace verdant {

class SeedGrowth;
class FruitGrowth;
class FruitPlantSpawner;

/// Remembers, per world, the last frame in which a tap went to a growing seed or a fruit, so that the
/// same tap does not also plant a seed where the harvested fruit stood a moment ago.
class GardenTapRecord : public EngineService {
public:
    /// Made by the world on first use.
    explicit GardenTapRecord(World&) {}
    /// True when a seed or fruit took a tap in the current frame.
    static bool TakenThisFrame();
    /// Notes that a seed or fruit took a tap in the current frame.
    static void NoteTaken();

private:
    uint64_t frame = 0;
};

/// Leads a collider to its growing seed; a tap shows the seed's progress.
class SeedInfo : public Component {
public:
    Ref<SeedGrowth> seedGrowth;  ///< the seed; found on enable, kept when none is found

    void OnEnable() override;
    void OnMouseDown() override;
};

/// Leads a collider to its fruit; a tap shows an unripe fruit's progress or harvests a ripe one.
class FruitInfo : public Component {
public:
    Ref<FruitGrowth> fruitGrowth;  ///< the fruit; found on enable, kept when none is found

    void OnEnable() override;
    void OnMouseDown() override;
};

/// Leads a collider to its grown plant (read by the free-space check and the shovel). A tap on the
/// plant goes to its furthest-grown fruit, so that tapping a bush anywhere picks a ripe fruit or shows
/// how far the next one is, instead of doing nothing unless the small fruit itself was hit.
class PlantInfo : public Component {
public:
    Ref<FruitPlantSpawner> fruitPlantSpawner;  ///< the plant; found on enable, kept when none is found

    void OnEnable() override;
    void OnMouseDown() override;
};

}  // namespace verdant
