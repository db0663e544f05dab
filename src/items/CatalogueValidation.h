// src/items/CatalogueValidation.h
// Checks a catalogue against what the game's code relies on, so that a slip in the catalogue file
// shows up as a clear report at start-up instead of a seed that silently never grows:
//  - the tools "Shovel", "Pickaxe", "Watering" and "Axe" exist, and the record found for each id is a Tool;
//  - every reusable seed has a plant template whose fruit-slot component (IFruitSource) names a Fruit item;
//  - every single-use seed has a fruit template;
//  - every fruit has a fruit template;
//  - every decoration has both templates: decorPref (placing it) and seed (restoring it from the garden save);
//  - no price is negative and no minStock lies above its maxStock.
// Records are judged by their own category, whatever list they sit in.
#pragma once

#include "items/ItemCategoryDatabase.h"

#include <string>
#include <vector>

namespace verdant {

/// One thing a catalogue record (or a missing one) does wrong.
struct CatalogueProblem {
    std::string itemId;   ///< the record's id, or the missing tool's id
    std::string problem;  ///< what is wrong, for the log

    friend bool operator==(const CatalogueProblem&, const CatalogueProblem&) = default;
};

/// Every problem of the catalogue in catalogue order (then the missing tools), each also logged as a warning.
std::vector<CatalogueProblem> ValidateCatalogue(const ItemCategoryDatabase& catalogue);

}  // namespace verdant
