// A small game scene registered as "Game" for the automation script's tests: an inventory with a
// two-seed catalogue, the garden save, the seed shop with a buy button, the game manager with a
// player that walks on W/A/S/D relative to the main camera, a tappable box, and a marker that notes
// every quit call in the store. The game runs through the real launch path on a temporary profile.
#pragma once

#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "core/GameManager.h"
#include "core/Money.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "shops/SeedShopManager.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {

/// Walks at a fixed speed on W/A/S/D relative to the main camera's view (flattened), like a player
/// controller would; notes every key it saw held.
class TestWalker : public Component {
public:
    float speed = 5.0f;
    std::set<KeyCode> seen;

    void Update() override {
        // The camera's own axes, flattened onto the ground.
        const Camera* camera = Camera::main();
        Vec3 f = camera ? camera->transform().forward() : Vec3::forward;
        Vec3 r = camera ? camera->transform().right() : Vec3::right;
        f.y = 0.0f;
        r.y = 0.0f;
        f = Vec3(glm::normalize(glm::vec3(f)));
        r = Vec3(glm::normalize(glm::vec3(r)));
        float ahead = 0.0f;
        float side = 0.0f;
        for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}) {
            if (!Input::GetKey(k)) continue;
            seen.insert(k);
            if (k == KeyCode::W) ahead += 1.0f;
            if (k == KeyCode::S) ahead -= 1.0f;
            if (k == KeyCode::D) side += 1.0f;
            if (k == KeyCode::A) side -= 1.0f;
        }
        glm::vec3 move = glm::vec3(f) * ahead + glm::vec3(r) * side;
        if (glm::length(move) < 1e-4f) return;
        move = glm::normalize(move) * speed * Time::deltaTime();
        transform().SetPosition(Vec3(glm::vec3(transform().position()) + move));
    }
};

/// Counts pointer presses on its object's collider.
class TestTappable : public Component {
public:
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

/// Adds one to "test_quits" in every quit call (a normal quit writes it, a kill does not).
class QuitMarker : public Component {
public:
    void OnApplicationQuit() override { settings.SetInt("test_quits", settings.GetInt("test_quits") + 1); }
};

class AppTest : public ::testing::Test {
protected:
    static constexpr const char* kButtonLabel = "Buy \"Carrot\"\n1";

    AppTest() {
        Screen::SetSize(1280, 720);
        SceneManager::ClearRegistry();
        LaunchOptions o;
        o.profileFolder = folder.Path();
        o.headless = true;
        o.logToFile = false;
        o.skipStartup = true;
        o.seed = 7;
        o.registerScenes = [this] {
            SceneManager::Register("Startup", [] {});
            SceneManager::Register("Game", [this] { BuildGame(); });
        };
        launch = std::make_unique<GameLaunch>(o);
    }
    /// Makes the game act as a phone (--touch); call before SetUp.
    void UseTouch() {
        LaunchOptions o = launch->options();
        o.touch = true;
        launch = std::make_unique<GameLaunch>(o);
    }
    // The game starts here, so that a derived fixture can choose what the scene holds first.
    void SetUp() override {
        driver = std::make_unique<HeadlessScriptDriver>(*launch);
        runner = std::make_unique<ScriptRunner>(*driver, out);
    }
    ~AppTest() override {
        runner.reset();
        driver.reset();
        launch.reset();
        SceneManager::ClearRegistry();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Money::OnCoinsChanged.RemoveAllListeners();
        Random::ClearQueuedRolls();
        Device::SetPlatformOverride(std::nullopt);
    }

    static std::shared_ptr<ItemCategoryDatabase> Catalogue() {
        CatalogueBuilder b;
        auto seed = [&](std::string id, int price, int stock, ItemRarity rarity) {
            ItemDefinition& d = b.Seed(std::move(id), price);
            d.minStock = d.maxStock = stock;
            d.rarity = rarity;
            d.time = 1.0e6f;  // never ripens during a test
        };
        seed("Carrot Seed", 10, 4, ItemRarity::Common);
        seed("Tomato Seed", 25, 1, ItemRarity::Rare);
        return b.Build();
    }

    void BuildGame() {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        // Above and behind the origin, looking down at it along +x: W walks toward +x.
        cam.transform().SetPosition(Vec3(-10.0f, 8.0f, 0.0f));
        cam.transform().LookAt(Vec3(0.0f, 0.0f, 0.0f));

        GameObject& inv = GameObject::Create("InventoryManager");
        InventoryManager& store = inv.AddComponent<InventoryManager>();
        store.categoryDatabase = Catalogue();
        store.startItems = {{"Carrot Seed", 3}};

        GameObject& save = GameObject::Create("SaveSystem");
        SaveSystem& s = save.AddComponent<SaveSystem>();
        GameObject& garden = save.AddChild("Garden");
        s.root = &garden.transform();
        s.decor = &save.AddChild("Decor").transform();
        if (plantSeed) {
            GameObject& seed = garden.AddChild("Seed");
            seed.transform().SetPosition(Vec3(1.5f, 0.0f, -2.0f));
            SeedGrowth& g = seed.AddComponent<SeedGrowth>();
            g.itemId = "Carrot Seed";
            g.seedWeight = 0.75f;
        }

        GameObject& shopObject = GameObject::Create("SeedShop");
        SeedShopManager& shop = shopObject.AddComponent<SeedShopManager>();

        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        MakeButton(canvas, "Buy", kButtonLabel, Vec2(0.0f, -100.0f), [s = Ref<SeedShopManager>(&shop)] {
            if (SeedShopManager* m = s.Get()) m->BuyOne("Carrot Seed", 10);
        });
        MakeButton(canvas, "Hidden", "Hidden", Vec2(0.0f, 100.0f), [] {}).gameObject().SetActive(false);
        MakeButton(canvas, "Off", "Off", Vec2(300.0f, 100.0f), [] {}).SetInteractable(false);

        GameObject& player = GameObject::Create("Player");
        player.transform().SetPosition(Vec3(2.0f, 0.0f, -3.0f));
        player.AddComponent<TestWalker>();
        GameObject& manager = GameObject::Create("GameManager");
        manager.AddComponent<GameManager>().player = &player;

        GameObject& box = GameObject::Create("Box");
        box.transform().SetPosition(Vec3(0.0f, 0.5f, 4.0f));
        box.AddComponent<BoxCollider>();
        box.AddComponent<TestTappable>();
        box.AddComponent<QuitMarker>();
    }

    template <class F>
    Button& MakeButton(GameObject& canvas, const std::string& name, const std::string& label, Vec2 at, F onClick) {
        GameObject& go = canvas.AddChild(name);
        RectTransform& r = go.AddComponent<RectTransform>();
        r.sizeDelta = Vec2(160.0f, 30.0f);
        r.anchoredPosition = at;
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        b.onClick.AddListener(onClick);
        GameObject& text = go.AddChild("Label");
        text.AddComponent<RectTransform>().Stretch();
        Text& t = text.AddComponent<Text>();
        t.text = label;
        t.raycastTarget = false;
        return b;
    }

    /// Runs the lines (numbered from 1 on each call) and returns what they printed, one entry a line.
    std::vector<std::string> Run(const std::string& script, int* status = nullptr) {
        out.str("");
        std::istringstream in(script);
        const int result = runner->Run(in);
        if (status) *status = result;
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        return lines;
    }

    Runtime& runtime() { return launch->runtime(); }

    bool plantSeed = false;
    ::verdant::testing::TempFolder folder;
    std::ostringstream out;
    std::unique_ptr<GameLaunch> launch;
    std::unique_ptr<HeadlessScriptDriver> driver;
    std::unique_ptr<ScriptRunner> runner;
};

}  // namespace verdant::test
