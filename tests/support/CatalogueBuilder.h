// tests/support/CatalogueBuilder.h
// Builds a small item catalogue for a test fixture in a few readable lines:
//
//   CatalogueBuilder b;
//   b.Seed("Carrot Seed", 3).rarity = ItemRarity::Common;
//   b.Fruit("Carrot", 5);
//   b.Tool("Shovel");
//   std::shared_ptr<ItemCategoryDatabase> catalogue = b.Build();
//
// Each call adds a record with the catalogue's defaults, its id, its category and the price that
// matters for it, and returns the record so the test sets whatever else its case is about. Records
// keep the order they were added in within their category, as the catalogue file's lists do.
#pragma once

#include "items/ItemCategoryDatabase.h"
#include "items/ItemDefinition.h"

#include <deque>
#include <memory>
#include <string>

namespace verdant::test {

/// A catalogue for fixtures, record by record.
class CatalogueBuilder {
public:
    /// A record of any category; every other field keeps the catalogue's default.
    ItemDefinition& Add(ItemCategory category, std::string id) {
        ItemDefinition& d = records.emplace_back();
        d.id = std::move(id);
        d.category = category;
        return d;
    }
    /// A seed bought for priceToBuy coins, stocked 1..1 at every restock unless changed.
    ItemDefinition& Seed(std::string id, int priceToBuy = 0) {
        ItemDefinition& d = Add(ItemCategory::Seed, std::move(id));
        d.priceToBuy = priceToBuy;
        d.minStock = 1;
        d.maxStock = 1;
        return d;
    }
    /// A fruit sold for priceToSell coins a kilogram.
    ItemDefinition& Fruit(std::string id, int priceToSell = 0) {
        ItemDefinition& d = Add(ItemCategory::Fruit, std::move(id));
        d.priceToSell = priceToSell;
        return d;
    }
    /// A tool bought for priceToBuy coins.
    ItemDefinition& Tool(std::string id, int priceToBuy = 0) {
        ItemDefinition& d = Add(ItemCategory::Tool, std::move(id));
        d.priceToBuy = priceToBuy;
        return d;
    }
    /// A decoration bought for priceToBuy coins.
    ItemDefinition& Decoration(std::string id, int priceToBuy = 0) {
        ItemDefinition& d = Add(ItemCategory::Decoration, std::move(id));
        d.priceToBuy = priceToBuy;
        return d;
    }
    /// A pet.
    ItemDefinition& Pet(std::string id) { return Add(ItemCategory::Pet, std::move(id)); }

    /// The catalogue with every record added so far, each in its category's list.
    std::shared_ptr<ItemCategoryDatabase> Build() const {
        auto db = std::make_shared<ItemCategoryDatabase>();
        for (const ItemDefinition& d : records) ItemCategoryDatabase::Append(ListOf(*db, d.category), d);
        return db;
    }

private:
    static ItemCategoryDatabase::List& ListOf(ItemCategoryDatabase& db, ItemCategory category) {
        switch (category) {
            case ItemCategory::Seed: return db.seedDatabase;
            case ItemCategory::Fruit: return db.fruitDefinitions;
            case ItemCategory::Decoration: return db.decorationDefinitions;
            case ItemCategory::Pet: return db.petDefinitions;
            case ItemCategory::Tool: return db.toolDefinitions;
        }
        return db.seedDatabase;
    }

    std::deque<ItemDefinition> records;  // a deque keeps the references handed out valid
};

}  // namespace verdant::test
