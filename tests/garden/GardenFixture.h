// A garden on the real runtime: a memory-only settings store, an inventory store with a small
// catalogue built here (a reusable tomato whose plant has slot points, a single-use carrot), fixture
// templates for seeds, plants and fruits, and the save and tutorial hooks recorded.
#pragma once

#include "core/GameManager.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenMarkers.h"
#include "garden/GardenSaveHook.h"
#include "garden/GrowVisual.h"
#include "garden/PlantZone.h"
#include "garden/SeedGrowth.h"
#include "core/TutorialHooks.h"
#include "items/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace verdant::test {

// The save and tutorial hooks are static and point into the fixture while it lives, so two of
// these fixtures cannot be used side by side. Tests read the outcome from saves, reports and
// store.
class GardenTest : public ::testing::Test {
protected:
    GardenTest() {
        Screen::SetSize(1280, 720);
        // A fixed seed, so that rolls a test does not queue come out the same on each run.
        Random::InitState(7);
        options.profileFolder = folder.Path();
        rt = std::make_unique<Runtime>(options);

        // The templates are made first, because the item records below hold pointers to them.
        tomatoFruit = MakeTemplate("Tomato Fruit", [](GameObject& root) {
            root.AddComponent<FruitGrowth>().plantName = "Tomato";
            root.AddComponent<SphereCollider>().SetRadius(0.1f);
            root.AddComponent<FruitInfo>();
            GrowVisual& visual = root.AddChild("Visual").AddComponent<GrowVisual>();
            visual.mode = GrowMode::Scale;
        });
        carrotFruit = MakeTemplate("Carrot Fruit", [](GameObject& root) {
            root.AddComponent<FruitGrowth>().plantName = "Carrot";
            root.AddComponent<SphereCollider>().SetRadius(0.1f);
            root.AddComponent<FruitInfo>();
            root.AddChild("Visual").AddComponent<GrowVisual>().mode = GrowMode::Scale;
        });
        // Three slot points, so slot indexes 0 to 2 are valid on the standard tomato plant.
        tomatoPlant = PlantTemplate(3);
        tomatoSeed = SeedTemplate("Tomato Seed");
        carrotSeed = SeedTemplate("Carrot Seed");

        auto db = std::make_shared<ItemCategoryDatabase>();
        ItemDefinition tomato;
        tomato.id = "Tomato";
        tomato.category = ItemCategory::Fruit;
        // The tests' worked numbers rest on this record: 0.5 to 1.5 kg at 20 s per kilogram gives
        // 10 to 30 s of growth. The end height of 2 differs from the width of 1, so a mixed-up
        // axis shows.
        tomato.fruitMinWeight = 0.5f;
        tomato.fruitMaxWeight = 1.5f;
        tomato.time = 20.0f;
        tomato.priceToSell = 30;
        tomato.respawnInterval = 10.0f;
        tomato.fruit = tomatoFruit;
        tomato.startScale = Vec3(0.2f, 0.2f, 0.2f);
        tomato.endScale = Vec3(1.0f, 2.0f, 1.0f);
        ItemDefinition carrot;
        carrot.id = "Carrot";
        carrot.category = ItemCategory::Fruit;
        carrot.time = 10.0f;
        carrot.fruit = carrotFruit;
        ItemDefinition tomatoSeedDef;
        tomatoSeedDef.id = "Tomato Seed";
        tomatoSeedDef.category = ItemCategory::Seed;
        tomatoSeedDef.plantType = PlantType::Reusable;
        tomatoSeedDef.time = 60.0f;
        tomatoSeedDef.seed = tomatoSeed;
        // The reusable seed's record names a plant and no fruit; the single-use carrot seed below
        // names a fruit and no plant, and carries the scales itself.
        tomatoSeedDef.plant = tomatoPlant;
        ItemDefinition carrotSeedDef;
        carrotSeedDef.id = "Carrot Seed";
        carrotSeedDef.category = ItemCategory::Seed;
        carrotSeedDef.plantType = PlantType::SingleUse;
        carrotSeedDef.time = 30.0f;
        carrotSeedDef.seed = carrotSeed;
        carrotSeedDef.fruit = carrotFruit;
        carrotSeedDef.startScale = Vec3(0.3f, 0.3f, 0.3f);
        carrotSeedDef.endScale = Vec3(2.0f, 2.0f, 2.0f);
        ItemDefinition bare;  // a seed whose record lacks every template
        bare.id = "Bare Seed";
        bare.category = ItemCategory::Seed;
        bare.time = 5.0f;
        ItemDefinition shovel;
        shovel.id = "Shovel";
        shovel.category = ItemCategory::Tool;
        ItemCategoryDatabase::Append(db->seedDatabase, tomatoSeedDef);
        ItemCategoryDatabase::Append(db->seedDatabase, carrotSeedDef);
        ItemCategoryDatabase::Append(db->seedDatabase, bare);
        ItemCategoryDatabase::Append(db->fruitDefinitions, tomato);
        ItemCategoryDatabase::Append(db->fruitDefinitions, carrot);
        ItemCategoryDatabase::Append(db->toolDefinitions, shovel);

        // The catalogue is assigned inside the build, so the inventory manager has it when it
        // comes to life.
        world().BeginBuild();
        GameObject& go = GameObject::Create("InventoryManager");
        store = &go.AddComponent<InventoryManager>();
        store->categoryDatabase = db;
        world().EndBuild();

        garden = &GameObject::Create("Garden");
        // As the save system does: every ask of one frame is one save (outside a frame, each ask is one).
        GardenSaveHook::save = [this] {
            const uint64_t frame = Time::frameCount();
            // Two requests in frame 120 count as one save, while two made by a test between frames
            // count as two.
            if (world().InFrame() && frame == lastSaveFrame) return;
            // After a request outside a frame the mark goes back to 0; keeping the frame number
            // could make a later request inside a frame look already counted.
            lastSaveFrame = world().InFrame() ? frame : 0;
            ++saves;
            if (onSave) onSave();
        };
        // Gives null while there is no garden, so whoever asks for the root has to allow for that.
        GardenSaveHook::gardenRoot = [this] { return garden ? &garden->transform() : nullptr; };
        TutorialHooks::done = [this](int step) { reports.push_back(step); };
    }
    ~GardenTest() override {
        // The hooks capture this fixture. They are cleared before the runtime goes, so that
        // nothing torn down with it can call back into the fixture.
        GardenSaveHook::Clear();
        TutorialHooks::done = nullptr;
        Random::ClearQueuedRolls();
        // Reset by hand because templates is declared after rt and would otherwise be destroyed
        // before it; this way the world goes while its templates still exist.
        rt.reset();
    }

    World& world() { return rt->world(); }
    void Step(int frames = 1) { rt->Step(frames); }
    /// Runs 60-per-second frames covering seconds.
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    const Template* MakeTemplate(const std::string& name, Template::Builder build) {
        // Each template has its own allocation, so the pointers handed out stay valid when the
        // vector grows.
        templates.push_back(std::make_unique<Template>(name, std::move(build)));
        return templates.back().get();
    }
    /// A plant with n slot points along x, a marker collider and the tomato slots.
    const Template* PlantTemplate(int n) {
        // The count is captured by value, because the builder is kept in the template and may run
        // after this call has returned.
        return MakeTemplate("Tomato Plant " + std::to_string(n), [n](GameObject& root) {
            FruitPlantSpawner& spawner = root.AddComponent<FruitPlantSpawner>();
            spawner.itemId = "Tomato";
            root.AddComponent<BoxCollider>();
            root.AddComponent<PlantInfo>();
            for (int i = 0; i < n; ++i) {
                GameObject& point = root.AddChild("Slot" + std::to_string(i));
                // The points lie 0.1 apart and differ in position, so a test can tell by its place
                // which slot a fruit hangs on.
                point.transform().SetLocalPosition(Vec3(0.1f * static_cast<float>(i), 1.0f, 0.0f));
                spawner.slots.push_back(&point.transform());
            }
        });
    }
    const Template* SeedTemplate(const std::string& id) {
        // The id is copied into the builder, as the reference may no longer be valid when the
        // template is built.
        return MakeTemplate(id, [id](GameObject& root) {
            root.AddComponent<SeedGrowth>().itemId = id;
            root.AddComponent<PlantZone>().radius = 1.0f;
            root.AddComponent<SphereCollider>().SetRadius(0.1f);
            root.AddComponent<SeedInfo>();
            root.AddChild("Visual").AddComponent<GrowVisual>();
        });
    }

    /// A game manager with just the plant information panel.
    GameManager& MakeGameManager() {
        // The panel and its texts are assigned after the component is added, so the build holds
        // back its start until they are set.
        world().BeginBuild();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = canvas.AddChild("PlantInfo");
        panel.AddComponent<RectTransform>();
        GameManager& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
        gm.plantInfoPanel = &panel.AddComponent<CanvasGroup>();
        gm.plantNameText = &panel.AddChild("Name").AddComponent<Text>();
        gm.plantProgressText = &panel.AddChild("Progress").AddComponent<Text>();
        GameObject& collect = canvas.AddChild("Collect");
        collect.AddComponent<RectTransform>();
        collect.SetActive(false);
        gm.collectPanel = &collect;
        world().EndBuild();
        return gm;
    }

    /// Inventory entries of an id, in order.
    std::vector<InventoryItemPtr> Entries(const std::string& id) const {
        std::vector<InventoryItemPtr> out;
        for (const InventoryItemPtr& e : store->items) {
            // Empty entries and entries without a definition are skipped, so they neither count
            // nor get dereferenced.
            if (e && e->definition && e->definition->id == id) out.push_back(e);
        }
        return out;
    }

    ::verdant::testing::TempFolder folder;
    RuntimeOptions options;
    std::unique_ptr<Runtime> rt;
    std::vector<std::unique_ptr<Template>> templates;
    const Template* tomatoFruit = nullptr;
    const Template* carrotFruit = nullptr;
    const Template* tomatoPlant = nullptr;
    const Template* tomatoSeed = nullptr;
    const Template* carrotSeed = nullptr;
    // The runtime's world owns the store and the garden, so these pointers are valid only until rt
    // is reset.
    InventoryManager* store = nullptr;
    GameObject* garden = nullptr;
    int saves = 0;
    uint64_t lastSaveFrame = 0;  // the frame of the last save counted
    // Empty unless a test sets it; it runs once for each counted save, after saves has gone up.
    std::function<void()> onSave;
    std::vector<int> reports;
};

}  // namespace verdant::test
