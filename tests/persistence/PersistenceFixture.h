// A garden with its save system on the real runtime and settings store (in a temp profile folder),
// a UTC clock moved by hand, and a small catalogue: seed "A" grows in 60 s into plant "B" with two
// slots; fruit item "B" weighs 0.5..1.5 kg, takes 20 s per kilogram and refills an empty slot after
// 10 s; "C" is a single-use seed whose loose fruit is item "Cf" (10 s per kilogram).
#pragma once

#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenSaveHook.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/UtcClock.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace verdant::test {

/// 2026-01-01 00:00:00 UTC, stored as 5250714242427387904.
inline std::chrono::system_clock::time_point NewYear2026() {
    return std::chrono::system_clock::time_point{} + std::chrono::seconds{1767225600};
}

class PersistenceTest : public ::testing::Test {
protected:
    PersistenceTest() : clock(NewYear2026()) {
        Device::SetUtcClock(&clock);
        Random::InitState(11);
        options.profileFolder = folder.Path();

        fruitB = Make("B Fruit", [](GameObject& root) { root.AddComponent<FruitGrowth>().plantName = "B"; });
        looseFruit = Make("Cf Fruit", [](GameObject& root) { root.AddComponent<FruitGrowth>().plantName = "Cf"; });
        plantB = Make("B Plant", [](GameObject& root) {
            FruitPlantSpawner& spawner = root.AddComponent<FruitPlantSpawner>();
            spawner.itemId = "B";
            for (int i = 0; i < 2; ++i) {
                GameObject& point = root.AddChild("Slot" + std::to_string(i));
                point.transform().SetLocalPosition(Vec3(0.5f * static_cast<float>(i), 1.0f, 0.0f));
                spawner.slots.push_back(&point.transform());
            }
        });
        seedA = Make("A", [](GameObject& root) { root.AddComponent<SeedGrowth>().itemId = "A"; });
        seedC = Make("C", [](GameObject& root) { root.AddComponent<SeedGrowth>().itemId = "C"; });

        catalogue = std::make_shared<ItemCategoryDatabase>();
        ItemDefinition a;
        a.id = "A";
        a.category = ItemCategory::Seed;
        a.plantType = PlantType::Reusable;
        a.time = 60.0f;
        a.seed = seedA;
        a.plant = plantB;
        ItemDefinition c;
        c.id = "C";
        c.category = ItemCategory::Seed;
        c.plantType = PlantType::SingleUse;
        c.time = 30.0f;
        c.seed = seedC;
        c.fruit = looseFruit;
        ItemDefinition b;
        b.id = "B";
        b.category = ItemCategory::Fruit;
        b.fruitMinWeight = 0.5f;
        b.fruitMaxWeight = 1.5f;
        b.time = 20.0f;
        b.respawnInterval = 10.0f;
        b.fruit = fruitB;
        b.plant = plantB;
        ItemDefinition cf;
        cf.id = "Cf";
        cf.category = ItemCategory::Fruit;
        cf.time = 10.0f;
        cf.fruit = looseFruit;
        ItemCategoryDatabase::Append(catalogue->seedDatabase, a);
        ItemCategoryDatabase::Append(catalogue->seedDatabase, c);
        ItemCategoryDatabase::Append(catalogue->fruitDefinitions, b);
        ItemCategoryDatabase::Append(catalogue->fruitDefinitions, cf);
        StartRuntime();
    }
    ~PersistenceTest() override {
        rt.reset();
        GardenSaveHook::Clear();
        Random::ClearQueuedRolls();
        Device::SetUtcClock(nullptr);
    }

    /// A fresh run on the same profile folder (the game closed and opened again), without a save system yet.
    void StartRuntime() {
        rt.reset();
        GardenSaveHook::Clear();
        rt = std::make_unique<Runtime>(options);
        world().BeginBuild();
        GameObject& go = GameObject::Create("InventoryManager");
        store = &go.AddComponent<InventoryManager>();
        store->categoryDatabase = catalogue;
        world().EndBuild();
        saveSystem = nullptr;
    }

    /// The save system with its garden root and decoration container as children; it loads on the next frame.
    SaveSystem& MakeSaveSystem() {
        world().BeginBuild();
        GameObject& go = GameObject::Create("SaveSystem");
        SaveSystem& s = go.AddComponent<SaveSystem>();
        s.root = &go.AddChild("Garden").transform();
        s.decor = &go.AddChild("Decor").transform();
        s.inventoryManager = store;
        world().EndBuild();
        saveSystem = &s;
        return s;
    }

    World& world() { return rt->world(); }
    void Step(int frames = 1) { rt->Step(frames); }
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    Transform* Root() { return saveSystem->root.Get(); }
    std::string Stored() { return settings.GetString(SaveSystem::SAVE_KEY); }

    template <class T>
    std::vector<T*> InGarden() {
        return Root()->gameObject().GetComponentsInChildren<T>();
    }

    const Template* Make(const std::string& name, Template::Builder build) {
        templates.push_back(std::make_unique<Template>(name, std::move(build)));
        return templates.back().get();
    }

    ManualUtcClock clock;
    ::verdant::testing::TempFolder folder;
    RuntimeOptions options;
    std::vector<std::unique_ptr<Template>> templates;
    std::shared_ptr<ItemCategoryDatabase> catalogue;
    std::unique_ptr<Runtime> rt;
    InventoryManager* store = nullptr;
    SaveSystem* saveSystem = nullptr;
    const Template* fruitB = nullptr;
    const Template* looseFruit = nullptr;
    const Template* plantB = nullptr;
    const Template* seedA = nullptr;
    const Template* seedC = nullptr;
};

/// The stored garden of the design example (its line breaks removed).
inline const std::string kExampleGarden =
    R"({"timestamp":5250714242427387904,"seeds":[{"itemId":"A","position":{"x":1.5,"y":0.2,"z":-3.0},"timer":12.5,"weight":0.8}],"fruits":[],)"
    R"("spawners":[{"spawnerID":"0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60","slots":[{"slotIndex":0,"timer":0.0,"hasFruit":true,"weight":1.2,"timerInFruit":8.0},{"slotIndex":1,"timer":3.5,"hasFruit":false,"weight":0.9,"timerInFruit":0.0}]}],)"
    R"("fruitPlants":[{"itemId":"B","position":{"x":4.0,"y":0.2,"z":-3.0},"scaleFactor":1.1}],"decors":[]})";

}  // namespace verdant::test
