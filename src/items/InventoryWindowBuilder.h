// src/items/InventoryWindowBuilder.h
// Makes the inventory window's objects in code: a canvas with the hotbar along the bottom edge, the
// name line above it, a bag button that opens and closes the backpack, and the backpack window with
// its five tabs, close button and grid of slots, all wired to an InventoryUI. The game scene and
// the tests use the same builder; the final artwork replaces colours and sprites, not the structure.
//
//   InventoryUI* window = InventoryWindowBuilder::Build();
//   world.Find("InventoryCanvas/Backpack")   // the backpack window, hidden once the window starts
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class InventoryUI;

namespace InventoryWindowBuilder {
/// Width and height of one slot, canvas units.
inline constexpr float kSlotSize = 80.0f;
/// Gap between slots, canvas units.
inline constexpr float kSlotSpacing = 6.0f;
/// Padding inside the hotbar and the backpack grid, canvas units.
inline constexpr float kPadding = 8.0f;

/// The slot template: background, outline, plain icon, seed packet with its icon, quantity label, SlotItem.
const Template& SlotTemplate();
/// What stands in a dragged slot's place.
const Template& PlaceholderTemplate();
/// Builds the window (as a root, or under parent) and returns it; null when a live window already
/// existed and the new one removed itself.
InventoryUI* Build(Transform* parent = nullptr);
}  // namespace InventoryWindowBuilder

}  // namespace verdant
