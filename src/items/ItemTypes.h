// src/items/ItemTypes.h
// The small enumerations every catalogue record carries: what kind of item it is, how rare it is,
// and what a seed grows into. Their integer values are part of the catalogue's meaning; the names
// are how the catalogue file spells them.
#pragma once

#include <optional>
#include <string_view>

namespace verdant {

/// What kind of item a record describes; decides stacking, the window tab and who accepts it.
enum class ItemCategory { Seed = 0, Fruit = 1, Decoration = 2, Pet = 3, Tool = 4 };

/// Rarity grade shown and coloured in shop rows.
enum class ItemRarity { Common = 0, Uncommon = 1, Rare = 2, Legendary = 3, Mythical = 4, Divine = 5, Prismatic = 6 };

/// What a grown seed turns into.
enum class PlantType { Reusable = 0, SingleUse = 1 };

/// The category's name ("Seed", "Fruit", ...).
std::string_view ToString(ItemCategory category);
/// The rarity's name ("Common", ..., "Prismatic"), also the text shop rows show.
std::string_view ToString(ItemRarity rarity);
/// The plant type's name ("Reusable", "SingleUse").
std::string_view ToString(PlantType type);

/// The category of that exact name, or none.
std::optional<ItemCategory> ParseItemCategory(std::string_view name);
/// The rarity of that exact name, or none.
std::optional<ItemRarity> ParseItemRarity(std::string_view name);
/// The plant type of that exact name, or none.
std::optional<PlantType> ParsePlantType(std::string_view name);

}  // namespace verdant
