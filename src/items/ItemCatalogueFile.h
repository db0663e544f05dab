// src/items/ItemCatalogueFile.h
// The catalogue file shipped with the game: JSON text with the five lists, one record per item
// with every field of ItemDefinition under its own name. Enumerations are spelled by name, templates
// by the name they are registered under (Templates::Register), icons by sprite name (ItemIcons.h):
//
//   {"seedDatabase":[{"id":"Carrot Seed","category":"Seed","icon":"carrot_seed","priceToBuy":10,
//     "plantType":"SingleUse","seed":"Carrot Seed","fruit":"Carrot","time":30.0,...}],
//    "fruitDefinitions":[...],"decorationDefinitions":[...],"petDefinitions":[...],"toolDefinitions":[...]}
//
// A field left out of a record keeps the record default; unknown keys are ignored. Templates must be
// registered and the icon resolver installed before the file is read: a name that finds nothing
// is logged and leaves the reference empty.
#pragma once

#include "items/ItemCategoryDatabase.h"

#include <memory>
#include <string>
#include <string_view>

namespace verdant::ItemCatalogueFile {

/// Reads the file and checks it (CatalogueValidation.h); a missing or unreadable file logs an
/// error and gives an empty catalogue, never null.
std::shared_ptr<ItemCategoryDatabase> Load(const std::string& path);
/// Reads catalogue text without checking it; malformed text logs an error (naming sourceName) and
/// gives an empty catalogue.
std::shared_ptr<ItemCategoryDatabase> Parse(std::string_view text, std::string_view sourceName = "catalogue");
/// The catalogue as file text with every field, templates and icons by name.
std::string Write(const ItemCategoryDatabase& catalogue);

}  // namespace verdant::ItemCatalogueFile
