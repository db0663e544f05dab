// src/items/InventoryItem.h
// One entry of the player's inventory: an item kind with a count and, for a harvested fruit, its
// own weight. The shops, the garden and the windows all read entries; the inventory store owns them.
#pragma once

#include "items/ItemDefinition.h"

#include <memory>
#include <string>

namespace verdant {

/// One inventory entry.
struct InventoryItem {
    const ItemDefinition* definition = nullptr;  ///< the item kind (a catalogue record)
    int quantity = 0;                            ///< units in the entry; 1 for each fruit
    float weight = 1.0f;                         ///< kilograms; a fruit's own weight, 1.0 for stacks

    /// The weight with two decimals and " kg", in the device's number format ("1.50 kg").
    std::string GetFormattedWeight() const;
    /// The entry has a record of category Fruit.
    bool IsFruit() const { return definition && definition->category == ItemCategory::Fruit; }
    /// The entry has a record of category Seed.
    bool IsSeed() const { return definition && definition->category == ItemCategory::Seed; }
    /// The record's id (empty for an entry without a record).
    const std::string& GetID() const;
};

/// Entries are shared so that a listener holding the selected one never reads freed memory.
using InventoryItemPtr = std::shared_ptr<InventoryItem>;

}  // namespace verdant
