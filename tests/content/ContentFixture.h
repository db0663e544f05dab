// The shipped content on the real runtime: the game's item templates registered, placeholder icons
// installed and data/catalogue.json read from where the game finds it, with an inventory store over
// that catalogue in the scene so growing seeds and fruits find their records.
#pragma once

#include "content/ItemContent.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenMarkers.h"
#include "garden/GardenSaveHook.h"
#include "garden/GrowVisual.h"
#include "garden/PlantZone.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/Render.h"
#include "platform/runtime/Runtime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace verdant::test {

class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        Screen::SetSize(1280, 720);
        Random::InitState(11);
        ItemIcons::SetResolver(nullptr);
        Templates::Clear();
        {
            LogCapture log(true);
            catalogue = ItemContent::LoadCatalogue();
            loadLines = log.Lines();
        }
        options.profileFolder = folder.Path();
        StartRuntime();
    }
    ~ContentTest() override {
        rt.reset();
        GardenSaveHook::Clear();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Random::ClearQueuedRolls();
        ItemIcons::SetResolver(nullptr);
        Templates::Clear();
    }

    /// A fresh run on the same profile folder (the game closed and opened again) with an inventory store.
    void StartRuntime() {
        rt.reset();
        GardenSaveHook::Clear();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        rt = std::make_unique<Runtime>(options);
        world().BeginBuild();
        store = &GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
        store->categoryDatabase = catalogue;
        world().EndBuild();
    }

    World& world() { return rt->world(); }
    void Step(int frames = 1) { rt->Step(frames); }

    /// Records of a category, in catalogue order.
    std::vector<const ItemDefinition*> Records(ItemCategory category) const {
        std::vector<const ItemDefinition*> out;
        for (const Item* item : catalogue->Combined()) {
            if (item->def.category == category) out.push_back(&item->def);
        }
        return out;
    }
    const ItemDefinition& Record(const std::string& id) const {
        const Item* item = catalogue->Find(id);
        EXPECT_NE(item, nullptr) << id;
        static const ItemDefinition none;
        return item ? item->def : none;
    }
    /// The fruit item a seed grows: the plant's slot item, or the single-use fruit's own item.
    const ItemDefinition* FruitOf(const ItemDefinition& seed) const {
        std::string id;
        if (seed.plantType == PlantType::Reusable && seed.plant) {
            if (auto* spawner = seed.plant->Prototype().GetComponent<FruitPlantSpawner>()) id = spawner->itemId;
        } else if (seed.fruit) {
            if (auto* growth = seed.fruit->Prototype().GetComponent<FruitGrowth>()) id = growth->plantName;
        }
        const Item* item = catalogue->Find(id);
        return item ? &item->def : nullptr;
    }

    ::verdant::testing::TempFolder folder;
    RuntimeOptions options;
    std::unique_ptr<Runtime> rt;
    std::shared_ptr<ItemCategoryDatabase> catalogue;
    std::vector<LogCapture::Line> loadLines;
    InventoryManager* store = nullptr;
};

}  // namespace verdant::test
