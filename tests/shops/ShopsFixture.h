// A runtime on a temporary profile folder with a small catalogue made in code, the inventory store
// and window as the game scene makes them, a recording analytics client, and a tutorial stand-in
// that notes every step the shops report.
#pragma once

#include "core/Money.h"
#include "items/InventoryManager.h"
#include "items/InventoryWindowBuilder.h"
#include "platform/clients/RecordingAnalyticsClient.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "core/TutorialHooks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace verdant::test {

class ShopsTest : public ::testing::Test {
protected:
    ShopsTest() : analytics(recorder) {
        Screen::SetSize(1280, 720);
        Random::InitState(7);
        TutorialHooks::done = [this](int step) { tutorialSteps.push_back(step); };
        RuntimeOptions options;
        options.profileFolder = folder.Path();
        runtime = std::make_unique<Runtime>(options);
    }
    ~ShopsTest() override {
        runtime.reset();
        TutorialHooks::done = nullptr;
        Random::ClearQueuedRolls();
        InventoryManager::OnItemSelected.RemoveAllListeners();
    }

    /// The catalogue: seeds first (in the order the seed shop lists them), then fruits and a tool.
    static std::shared_ptr<ItemCategoryDatabase> Catalogue(const std::vector<ItemDefinition>& extraSeeds = {}) {
        auto db = std::make_shared<ItemCategoryDatabase>();
        auto seed = [&](std::string id, int price, int minStock, int maxStock, float chance, ItemRarity rarity) {
            ItemDefinition d;
            d.id = std::move(id);
            d.category = ItemCategory::Seed;
            d.priceToBuy = price;
            d.minStock = minStock;
            d.maxStock = maxStock;
            d.spawnChance = chance;
            d.rarity = rarity;
            d.priceToSell = 7;
            ItemCategoryDatabase::Append(db->seedDatabase, d);
        };
        seed("Carrot Seed", 3, 2, 5, 50.0f, ItemRarity::Common);
        seed("Tomato Seed", 25, 1, 1, 100.0f, ItemRarity::Prismatic);
        for (const ItemDefinition& d : extraSeeds) ItemCategoryDatabase::Append(db->seedDatabase, d);
        auto fruit = [&](std::string id, int priceToSell) {
            ItemDefinition d;
            d.id = std::move(id);
            d.category = ItemCategory::Fruit;
            d.priceToSell = priceToSell;
            ItemCategoryDatabase::Append(db->fruitDefinitions, d);
        };
        fruit("Carrot", 5);
        fruit("Tomato", 30);
        ItemDefinition shovel;
        shovel.id = "Shovel";
        shovel.category = ItemCategory::Tool;
        ItemCategoryDatabase::Append(db->toolDefinitions, shovel);
        return db;
    }

    /// The store and the window, as the game scene makes them.
    void MakeInventory(std::shared_ptr<ItemCategoryDatabase> catalogue = Catalogue()) {
        LogCapture quiet(true);
        World& w = runtime->world();
        w.BeginBuild();
        InventoryManager& made = GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
        made.categoryDatabase = std::move(catalogue);
        w.EndBuild();
        store = &made;
        window = InventoryWindowBuilder::Build();
    }

    /// A harvested fruit of its own weight at the end of the inventory.
    void AddFruit(const std::string& id, float weight) { store->AddItem(id, weight, 1); }

    void Step(int frames = 1) { runtime->Step(frames); }

    testing::TempFolder folder;
    RecordingAnalyticsClient recorder;
    Analytics::ScopedClient analytics;
    std::vector<int> tutorialSteps;
    std::unique_ptr<Runtime> runtime;
    Ref<InventoryManager> store;
    Ref<InventoryUI> window;
};

}  // namespace verdant::test
