// src/items/HeldItemDisplay.h
// Shows the selected inventory entry in the player character's hand. It listens to the store's
// selection announcements, makes the item's hand model (its catalogue slotPrefab) at the player's
// HoldPoint, sizes a fruit by its weight (a 2.5 kg fruit at 2.5 times the template's size), strips
// the first collider off a decoration so that it never bumps into the world, and applies the
// template's HeldItemOffset. Every announcement replaces the model, also for the same entry.
//
// Each frame it also checks that the store still has a selected entry: when the selection stops
// pointing at an entry (the sell counter removed it) the hand is emptied at once.
//
// Player movement reads isHasItem: the idle dance never starts with full hands.
#pragma once

#include "core/GameEvent.h"
#include "items/InventoryItem.h"
#include "platform/core/Engine.h"

namespace verdant {

/// The hand model of the selected inventory entry.
class HeldItemDisplay : public Component {
public:
    Ref<Transform> holdPoint;         ///< the attachment point in use (found on the player at each selection)
    Ref<GameObject> currentVisual;    ///< the model in the hand, or empty
    InventoryItemPtr currentItem;     ///< the entry last announced, or null
    bool isHasItem = false;           ///< true exactly while a model is in the hand

    /// The selection listener: replaces the hand model by the one of item (null: an empty hand).
    void HandleItemSelected(const InventoryItemPtr& item);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ClearVisual();

    ListenerId listener = 0;
};

}  // namespace verdant
