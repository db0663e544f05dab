// A runtime on a temporary profile folder, the test catalogue loaded from data/test_catalogue.json
// with the templates it names registered, and helpers that make the store and the window the way
// the game scene does.
#pragma once

#include "items/IFruitSource.h"
#include "items/InventoryManager.h"
#include "items/InventoryWindowBuilder.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace verdant::test {

/// The fruit-slot part of a plant template, as the garden's plant component reports it.
class FakeFruitSlots : public Component, public IFruitSource {
public:
    std::string itemId;
    std::string_view FruitItemId() const override { return itemId; }
};

/// The folder of the repository's data files.
inline std::string DataFile(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / name).string();
}

class ItemsTest : public ::testing::Test {
protected:
    ItemsTest() {
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96.0f);
        for (const char* name : {"Carrot Seedling", "Carrot Fruit", "Tomato Seedling", "Tomato Fruit", "Seed Bag",
                                 "Bench", "Lantern", "Shovel", "Pickaxe", "Watering", "Axe"}) {
            AddTemplate(name, [](GameObject&) {});
        }
        AddTemplate("Tomato Plant", [](GameObject& root) {
            root.AddChild("Slots").AddComponent<FakeFruitSlots>().itemId = "Tomato";
        });
        StartRuntime();
    }
    ~ItemsTest() override {
        runtime.reset();
        Templates::Clear();
        ItemIcons::SetResolver(nullptr);
        InventoryManager::OnItemSelected.RemoveAllListeners();
    }

    void AddTemplate(const std::string& name, Template::Builder build) {
        templates.push_back(std::make_unique<Template>(name, std::move(build)));
        Templates::Register(*templates.back());
    }

    /// A fresh runtime on the same profile folder (the previous one is dropped without a quit call).
    void StartRuntime() {
        runtime.reset();
        RuntimeOptions options;
        options.profileFolder = folder.Path();
        runtime = std::make_unique<Runtime>(options);
    }

    std::shared_ptr<ItemCategoryDatabase> TestCatalogue() {
        LogCapture quiet(true);
        return ItemCatalogueFile::Load(DataFile("test_catalogue.json"));
    }

    /// The store as the scene makes it: fields set before it wakes.
    InventoryManager* MakeStore(std::vector<StartInventoryItem> start = {}) {
        World& w = runtime->world();
        w.BeginBuild();
        GameObject& go = GameObject::Create("InventoryManager");
        InventoryManager& store = go.AddComponent<InventoryManager>();
        store.categoryDatabase = TestCatalogue();
        store.startItems = std::move(start);
        Ref<InventoryManager> made(store);
        w.EndBuild();
        return made.Get();
    }

    /// Frames of the runtime.
    void Step(int frames = 1) { runtime->Step(frames); }

    std::string Stored() const { return settings.GetString(InventoryManager::SAVE_KEY); }

    testing::TempFolder folder;
    std::vector<std::unique_ptr<Template>> templates;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace verdant::test
