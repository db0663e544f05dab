// src/items/ItemCategoryDatabase.h
// The item catalogue: every item kind of the game in five authoring lists. Which list an item sits
// in only groups the data; behaviour follows each record's own category. The shops and the debug
// keys walk the lists in this order, and look-ups by id scan them in the same order, so of two
// records with the same id the earlier one wins.
//
// The catalogue is built once (from the catalogue file, ItemCatalogueFile.h, or in code by tests)
// and then shared read-only: inventory entries and garden objects hold plain pointers to its records.
#pragma once

#include "items/ItemDefinition.h"

#include <memory>
#include <string_view>
#include <vector>

namespace verdant {

/// The five ordered lists of the catalogue.
struct ItemCategoryDatabase {
    using List = std::vector<std::unique_ptr<Item>>;

    List seedDatabase;           ///< seeds
    List fruitDefinitions;       ///< fruits
    List decorationDefinitions;  ///< decorations
    List petDefinitions;         ///< pets
    List toolDefinitions;        ///< tools

    /// Appends a record to a list and returns the catalogue entry made for it.
    static Item& Append(List& list, ItemDefinition def);
    /// The five lists joined in catalogue order, each in its own order.
    std::vector<const Item*> Combined() const;
    /// The first entry of the combined order whose id equals id, or null.
    const Item* Find(std::string_view id) const;
    /// Number of records over all lists.
    size_t Count() const;
    /// Looks every record's iconName up again with the installed icon resolver (ItemIcons.h).
    void ResolveIcons();
};

}  // namespace verdant
