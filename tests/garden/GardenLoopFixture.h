// The whole garden loop on the real runtime: a profile folder that outlives one run, a UTC clock
// moved by hand, and a small catalogue built here: the reusable "Tomato Seed" (10 coins, 60 s to
// grow) whose plant has two fruit slots, and its fruit "Tomato" (0.5..1.5 kg, 10 s per kilogram,
// a slot refills 10 s after its fruit is gone, 30 coins per kilogram). BuildScene makes the scene
// the way the game does: camera, plantable ground, inventory store and window, garden save,
// planting, seed shop and sell counter. Each run of the game is one Runtime; a kill is dropping it.
#pragma once

#include "core/Money.h"
#include "core/TutorialHooks.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenMarkers.h"
#include "garden/GardenSaveHook.h"
#include "garden/PlantSeed.h"
#include "garden/PlantZone.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "items/InventoryWindowBuilder.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/UtcClock.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "shops/SeedItemUI.h"
#include "shops/SeedShopManager.h"
#include "shops/ShopManager.h"
#include "shops/ShopWindowBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace verdant::test {

class GardenLoopTest : public ::testing::Test {
protected:
    static constexpr int kPlantableLayer = 8;
    static constexpr int kSeedPrice = 10;
    static constexpr int kFruitPricePerKg = 30;

    GardenLoopTest() : clock(std::chrono::system_clock::time_point{} + std::chrono::seconds{1767225600}) {
        Screen::SetSize(1280, 720);
        Device::SetUtcClock(&clock);
        Random::InitState(5);
        Layers::Define(kPlantableLayer, "Plantable");
        TutorialHooks::done = [](int) {};
        options.profileFolder = folder.Path();

        fruit = Make("Tomato Fruit", [](GameObject& root) {
            root.AddComponent<FruitGrowth>().plantName = "Tomato";
            root.AddComponent<SphereCollider>().SetRadius(0.2f);
            root.AddComponent<FruitInfo>();
        });
        plant = Make("Tomato Plant", [](GameObject& root) {
            FruitPlantSpawner& spawner = root.AddComponent<FruitPlantSpawner>();
            spawner.itemId = "Tomato";
            for (int i = 0; i < 2; ++i) {
                GameObject& point = root.AddChild("Slot" + std::to_string(i));
                point.transform().SetLocalPosition(Vec3(-0.6f + 1.2f * static_cast<float>(i), 1.0f, 0.0f));
                spawner.slots.push_back(&point.transform());
            }
        });
        seed = Make("Tomato Seed", [](GameObject& root) {
            root.AddComponent<SeedGrowth>().itemId = "Tomato Seed";
            root.AddComponent<PlantZone>().radius = 1.0f;
            root.AddComponent<SphereCollider>().SetRadius(0.1f);
            root.AddComponent<SeedInfo>();
        });
        soil = Make("Soil", [](GameObject&) {});

        catalogue = std::make_shared<ItemCategoryDatabase>();
        ItemDefinition s;
        s.id = "Tomato Seed";
        s.category = ItemCategory::Seed;
        s.plantType = PlantType::Reusable;
        s.time = 60.0f;
        s.seed = seed;
        s.plant = plant;
        s.priceToBuy = kSeedPrice;
        s.minStock = s.maxStock = 3;
        s.spawnChance = 100.0f;
        s.rarity = ItemRarity::Common;
        ItemDefinition f;
        f.id = "Tomato";
        f.category = ItemCategory::Fruit;
        f.fruitMinWeight = 0.5f;
        f.fruitMaxWeight = 1.5f;
        f.time = 10.0f;
        f.respawnInterval = 10.0f;
        f.priceToSell = kFruitPricePerKg;
        f.fruit = fruit;
        f.plant = plant;
        ItemCategoryDatabase::Append(catalogue->seedDatabase, s);
        ItemCategoryDatabase::Append(catalogue->fruitDefinitions, f);
    }
    ~GardenLoopTest() override {
        Time::SetTimeScale(1.0f);
        rt.reset();
        GardenSaveHook::Clear();
        TutorialHooks::done = nullptr;
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Random::ClearQueuedRolls();
        Layers::ResetToDefaults();
        Device::SetUtcClock(nullptr);
    }

    /// A new run of the game on the profile folder, the previous run (if any) dropped without quitting.
    void StartRuntime() {
        input.reset();
        rt.reset();
        GardenSaveHook::Clear();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        rt = std::make_unique<Runtime>(options);
        input = std::make_unique<ScriptedInput>(world());
    }

    /// The game scene: what every run builds before its first frame.
    void BuildScene() {
        LogCapture quiet(true);  // the fixture window and shops have no artwork and say so
        world().BeginBuild();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        cam.transform().SetPosition(Vec3(0, 10, -10));
        cam.transform().LookAt(Vec3(0, 0, 0));

        GameObject& ground = GameObject::Create("Ground");
        ground.SetLayer(kPlantableLayer);
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vec3(20, 1, 20));

        store = &GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
        store->categoryDatabase = catalogue;

        GameObject& saveObject = GameObject::Create("SaveSystem");
        saveSystem = &saveObject.AddComponent<SaveSystem>();
        saveSystem->root = &saveObject.AddChild("Garden").transform();
        saveSystem->decor = &saveObject.AddChild("Decor").transform();
        saveSystem->inventoryManager = store;

        planter = &GameObject::Create("PlantSeed").AddComponent<PlantSeed>();
        planter->plantableLayers = LayerMask::Of(kPlantableLayer);
        planter->plantYOffset = 0.2f;
        planter->soilPref = soil;
        world().EndBuild();

        window = InventoryWindowBuilder::Build();
        seedShop = ShopWindowBuilder::BuildSeedShop();
        counter = ShopWindowBuilder::BuildSellCounter();
    }

    World& world() { return rt->world(); }
    void Step(int frames = 1) { rt->Step(frames); }
    /// Frames of 1/60 s covering this many seconds of real time.
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    /// A tap (press and release) on the screen point of a world position, through the real pointer path.
    void Tap(Vec3 worldPoint) {
        const Vec3 s = camera->WorldToScreenPoint(worldPoint);
        input->Click(Vec2(s.x, s.y));
        Step(2);  // the press, then the release
    }

    /// The first inventory entry of an id, or null.
    InventoryItem* Entry(const std::string& id) const {
        for (const InventoryItemPtr& e : store->items) {
            if (e && e->GetID() == id) return e.get();
        }
        return nullptr;
    }
    int IndexOf(const std::string& id) const {
        for (size_t i = 0; i < store->items.size(); ++i) {
            if (store->items[i] && store->items[i]->GetID() == id) return static_cast<int>(i);
        }
        return -1;
    }

    template <class T>
    std::vector<T*> InGarden() {
        return saveSystem->root->gameObject().GetComponentsInChildren<T>();
    }

    /// The buy-one button of the seed shop's row for an item.
    Button* BuyOneButton(const std::string& id) {
        for (Transform* child : seedShop->contentParent->Children()) {
            SeedItemUI* row = child->gameObject().GetComponent<SeedItemUI>();
            if (row && row->nameText && row->nameText->text == id) return row->buyOneButton.Get();
        }
        return nullptr;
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
    std::unique_ptr<ScriptedInput> input;
    const Template* fruit = nullptr;
    const Template* plant = nullptr;
    const Template* seed = nullptr;
    const Template* soil = nullptr;
    Camera* camera = nullptr;
    InventoryManager* store = nullptr;
    SaveSystem* saveSystem = nullptr;
    PlantSeed* planter = nullptr;
    Ref<InventoryUI> window;
    Ref<SeedShopManager> seedShop;
    Ref<ShopManager> counter;
};

}  // namespace verdant::test
