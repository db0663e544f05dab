// src/garden/PlantSeed.h
// Planting: a tap (or click) on plantable ground with a seed selected uses up one seed, puts a soil
// object on the spot at once and, 2.3 seconds later, the growing seed, after which the garden is
// saved. Meanwhile a PendingSeed marker keeps the seed in the garden save. Taps on the UI, through the open backpack window, on ground outside plantableLayers, with
// anything but a seed selected, or too close to another seed, fruit or plant do nothing; neither
// does a tap that a growing seed or a fruit took (a harvest is not also a planting).
//
// The first planting on a device reports tutorial step 1 (once, kept by the "tutor_1_part" flag).
// Several plantings may be under way at once; a seed still waiting to appear does not block others.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

class AudioSource;
class Camera;
class InventoryUI;

/// Plants the selected seed where the player taps.
class PlantSeed : public Component {
public:
    /// Seconds between the tap and the growing seed appearing.
    static constexpr float kSeedDelay = 2.3f;
    /// How far below the planting spot the soil object sits.
    static constexpr float kSoilDepth = 0.1f;

    LayerMask plantableLayers;            ///< the only layers a planting ray can hit
    float plantYOffset = 0.0f;            ///< the spot's height above the hit surface
    const Template* soilPref = nullptr;   ///< scenery placed where a seed goes in (not saved)
    std::vector<AudioClipPtr> audioClips; ///< planting sounds, one picked at random per planting
    Ref<AudioSource> audioSource;         ///< plays the planting sound
    Ref<Camera> mainCamera;               ///< the player camera, taken when started
    Ref<InventoryUI> inventory;           ///< the inventory window, taken when started
    bool isCanForTutor = false;           ///< the first planting has not been reported yet

    /// Plays one planting sound.
    void PlaySound();

    void Start() override;
    void Update() override;

private:
    /// Waits, then swaps the pending marker for the growing seed at spot under the garden root and saves the garden.
    Routine S(const Template* prefab, Vec3 spot, Ref<GameObject> marker);
};

}  // namespace verdant
