// src/garden/BuildDecor.h
// Decoration placement: with a decoration selected in the hotbar, a tap on plantable ground places it
// there at once, unturned, under the decoration container (GardenSaveHook::DecorRoot), uses up one
// unit and saves the garden. It keeps the same free space from seeds, fruits and plants as planting
// (but not from other decorations); taps on the interface, through the open backpack, on a placed
// decoration (which opens the editor instead) or with anything else selected do nothing.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

class AudioSource;
class Camera;
class InventoryUI;

/// Places the selected decoration where the player taps.
class BuildDecor : public Component {
public:
    LayerMask plantableLayers;             ///< the only layers a placement ray can hit
    float plantYOffset = 0.0f;             ///< the spot's height above the hit surface
    std::vector<AudioClipPtr> audioClips;  ///< placement sounds, one at random per placement
    Ref<AudioSource> audioSource;          ///< plays the placement sound
    Ref<Camera> mainCamera;                ///< the player camera, taken when first started
    Ref<InventoryUI> inventory;            ///< the inventory window, taken when first started

    /// Plays one placement sound.
    void PlaySound();

    void Start() override;
    void Update() override;
};

}  // namespace verdant
