#include "content/GameScene.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "content/BotPopulation.h"
#include "content/GameExtras.h"
#include "content/AdsScreen.h"
#include "content/GameLayers.h"
#include "content/GameScreen.h"
#include "content/GardenScreen.h"
#include "content/GardenWorld.h"
#include "content/ItemContent.h"
#include "content/PlayerBuilder.h"
#include "content/PlayfulProps.h"
#include "content/SkyContent.h"
#include "content/TutorialSteps.h"
#include "content/WardrobeScreen.h"
#include "content/WindowFocus.h"
#include "content/WelcomeBack.h"
#include "content/WorldProps.h"
#include "core/GameManager.h"
#include "core/Notice.h"
#include "core/SceneController.h"
#include "core/SoundPitchController.h"
#include "customisation/PlayerCustomManager.h"
#include "customisation/PlayerCustomTrigger.h"
#include "garden/BuildDecor.h"
#include "garden/DecorationEditor.h"
#include "garden/PlantSeed.h"
#include "garden/PlantTools.h"
#include "garden/SeedCollector.h"
#include "items/HotbarKeys.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/audio/Audio.h"
#include "platform/log/Assert.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/physics/Physics.h"
#include "platform/procedural/Shapes.h"
#include "platform/render/Render.h"
#include "platform/ui/FrameRateOverlay.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "shops/GoodsShop.h"
#include "shops/GoodsShopBuilder.h"
#include "shops/SeedShopManager.h"
#include "shops/ShopManager.h"
#include "shops/ShopWindowBuilder.h"

#include <cmath>
#include <memory>
#include <string>

namespace verdant::GameScene {

namespace {

using namespace Layout;

/// The sounds of the scene, made once per run of the program (the scene is rebuilt on every load).
struct SceneSounds {
    AudioClipPtr click = SoundRecipes::ButtonClick();
    AudioClipPtr purchase = SoundRecipes::PurchaseChime();
    AudioClipPtr respawn = SoundRecipes::Respawn();
    AudioClipPtr harvest = SoundRecipes::HarvestPluck();
    AudioClipPtr plant = SoundRecipes::Planting();
};
const SceneSounds& Sounds() {
    static const SceneSounds sounds;
    return sounds;
}

/// The little mound of turned earth left where a seed goes in.
const Template& SoilTemplate() {
    static const Template soil("Soil", [](GameObject& root) {
        static const MeshPtr mesh = [] {
            MeshPtr m = Shapes::Blob(0.32f, 11, 0.2f, 1, true);
            for (Vec3& p : m->positions) p.y *= 0.28f;  // a low mound, not a ball
            m->RecalculateNormals();
            m->RecalculateBounds();
            Meshes::Paint(*m, Color(0.42f, 0.27f, 0.16f));
            Shapes::VaryColors(*m, 0.1f, 5);
            return m;
        }();
        static const MaterialPtr material = [] {
            auto m = std::make_shared<Material>();
            m->name = "Soil";
            return m;
        }();
        MeshRenderer& renderer = root.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.SetSharedMaterial(material);
    });
    return soil;
}

/// The shipped catalogue, read once per run of the program: the store of every later load of the
/// scene removes itself in favour of the first, so reading the file again would be wasted.
std::shared_ptr<ItemCategoryDatabase> Catalogue() {
    static const std::shared_ptr<ItemCategoryDatabase> catalogue = ItemContent::LoadCatalogue();
    ItemContent::RegisterTemplates();  // the catalogue's templates stay findable by name after a reset
    return catalogue;
}

/// What a first run starts with: enough to plant at once, and the tools the garden needs.
std::vector<StartInventoryItem> StartItems() { return {{"Carrot Seed", 3}, {"Shovel", 1}}; }

struct Places {
    Ref<Transform> seedsStand;
    Ref<Transform> sellStand;
    Ref<Transform> gardenGate;
    Ref<Transform> toolsStand;
    Ref<Transform> decorStand;
};

/// The island, the sea, the sky, the market and the player's garden.
Places BuildWorld() {
    Places places;
    WorldProps::BuildSkyAndSun();
    GameObject& island = WorldProps::BuildGround({.size = Vec2(kIslandSize, kIslandSize), .layer = GameLayers::kGround});
    Transform& ground = island.transform();
    WorldProps::BuildSea();

    // The market: four stalls along the road, their counters facing the garden.
    GameObject& seeds = WorldProps::BuildStall(WorldProps::StallKind::Seeds, kSeedShop, 0.0f, &ground);
    GameObject& sell = WorldProps::BuildStall(WorldProps::StallKind::Sell, kSellCounter, 0.0f, &ground);
    GameObject& tools = WorldProps::BuildStall(WorldProps::StallKind::Tools, kToolShop, 0.0f, &ground);
    GameObject& decor = WorldProps::BuildStall(WorldProps::StallKind::Decor, kDecorShop, 0.0f, &ground);
    places.toolsStand = tools.transform().Find(WorldProps::kApproachPoint);
    places.decorStand = decor.transform().Find(WorldProps::kApproachPoint);
    places.seedsStand = seeds.transform().Find(WorldProps::kApproachPoint);
    places.sellStand = sell.transform().Find(WorldProps::kApproachPoint);

    // Roads: the market street, and the lane from it to the garden gate.
    WorldProps::BuildPath(Vec3(-36.0f, 0.0f, -6.5f), Vec3(36.0f, 0.0f, -6.5f), 4.0f, &ground);
    WorldProps::BuildPath(Vec3(0.0f, 0.0f, -6.5f), Vec3(0.0f, 0.0f, 9.0f), 3.0f, &ground);
    for (float x : {-22.0f, -6.0f, 6.0f, 22.0f}) WorldProps::BuildLamp(Vec3(x, 0.0f, -3.5f), &ground);
    WorldProps::BuildBench(Vec3(-4.0f, 0.0f, -2.8f), 180.0f, &ground);
    WorldProps::BuildBench(Vec3(4.0f, 0.0f, -2.8f), 180.0f, &ground);
    WorldProps::BuildSignpost(Vec3(2.2f, 0.0f, 3.0f), 0.0f, "Garden", &ground);
    WorldProps::BuildSignpost(Vec3(-2.2f, 0.0f, -3.0f), 180.0f, "Market", &ground);

    // The player's garden: two plots ready for seeds by the gate, two more for sale behind them.
    const float half = kPlotSize * 0.5f + kPlotGap * 0.5f;
    const float nearZ = kGardenCentre.z - half;
    const float farZ = kGardenCentre.z + half;
    GameObject& garden = GameObject::Create("PlayerGarden", &ground);
    GardenWorld::BuildPlots(garden.transform(), GameLayers::kPlantable, GameLayers::kLockedPlot);
    GardenWorld::BuildObstacles(garden.transform());
    GardenWorld::BuildStallSigns(ground);
    const float fenceX = kPlotSize + kPlotGap * 0.5f + 1.5f;
    const float fenceNear = nearZ - kPlotSize * 0.5f - 1.5f;
    const float fenceFar = farZ + kPlotSize * 0.5f + 1.5f;
    WorldProps::BuildFence(Vec3(-fenceX, 0, fenceNear), Vec3(fenceX, 0, fenceNear), {.gate = true, .gateWidth = 3.2f},
                           &garden.transform());
    WorldProps::BuildFence(Vec3(-fenceX, 0, fenceFar), Vec3(fenceX, 0, fenceFar), {}, &garden.transform());
    WorldProps::BuildFence(Vec3(-fenceX, 0, fenceNear), Vec3(-fenceX, 0, fenceFar), {}, &garden.transform());
    WorldProps::BuildFence(Vec3(fenceX, 0, fenceNear), Vec3(fenceX, 0, fenceFar), {}, &garden.transform());
    PlayfulProps::Build({.gardenGate = Vec3(0.0f, 0.0f, fenceNear), .gateWidth = 3.2f, .ground = &ground});
    GameObject& gate = GameObject::Create("GardenGate", &garden.transform());
    gate.transform().SetPosition(kGardenTeleport);
    places.gardenGate = &gate.transform();

    // Nature around the edges: woods behind the garden and the market, stones and flowers between.
    uint32_t seed = 1;
    for (int i = 0; i < 9; ++i) {
        const float x = -40.0f + 10.0f * static_cast<float>(i);
        WorldProps::BuildTree(i % 3 == 0 ? WorldProps::TreeKind::Pine : WorldProps::TreeKind::Oak,
                              Vec3(x, 0.0f, 46.0f + static_cast<float>(i % 2) * 5.0f), seed++, &ground);
        WorldProps::BuildTree(i % 2 == 0 ? WorldProps::TreeKind::Pine : WorldProps::TreeKind::Blossom,
                              Vec3(x + 4.0f, 0.0f, -30.0f - static_cast<float>(i % 3) * 4.0f), seed++, &ground);
    }
    for (float z : {-10.0f, 6.0f, 22.0f, 38.0f}) {
        WorldProps::BuildTree(WorldProps::TreeKind::Blossom, Vec3(-44.0f, 0.0f, z), seed++, &ground);
        WorldProps::BuildTree(WorldProps::TreeKind::Oak, Vec3(44.0f, 0.0f, z + 4.0f), seed++, &ground);
    }
    WorldProps::BuildStone(WorldProps::StoneSize::Big, Vec3(-26.0f, 0.0f, 14.0f), 3, &ground);
    WorldProps::BuildStone(WorldProps::StoneSize::Big, Vec3(27.0f, 0.0f, 26.0f), 4, &ground);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i);
        WorldProps::BuildStone(WorldProps::StoneSize::Small, Vec3(-30.0f + 12.0f * a, 0.0f, 36.0f - 3.0f * (i % 2)),
                               seed++, &ground);
        WorldProps::BuildFlowerPatch(Vec3(-18.0f + 7.0f * a, 0.0f, 4.0f + 2.0f * (i % 2)), seed++, &ground);
        WorldProps::BuildBush(Vec3(-fenceX - 2.0f, 0.0f, 10.0f + 4.5f * a), seed++, &ground);
        WorldProps::BuildBush(Vec3(fenceX + 2.0f, 0.0f, 12.0f + 4.5f * a), seed++, &ground);
    }
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i);
        WorldProps::BuildGrassTuft(Vec3(-34.0f + 3.0f * a, 0.0f, 1.0f + 7.0f * static_cast<float>(i % 3)), seed++,
                                   &ground);
    }
    return places;
}

/// A shop's approach zone on its stand, with a caption on the zone's open button.
void BuildApproachZone(const std::string& name, Transform* stand, GameObject* panel, const std::string& caption,
                       std::function<void()> onOpen) {
    const Vec3 at = stand ? stand->position() + Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    ShopWindowBuilder::BuildApproachZone(name, at, Vec3(4.5f, 2.0f, 3.5f), panel, std::move(onOpen), caption);
}

/// After a teleport the player and the camera turn the way the target faces (a shop's stand faces
/// its counter), so the player arrives looking at what they came for instead of at a wall.
void FaceOnTeleport(Button* button, Ref<Transform> target) {
    VERDANT_ASSERT_MSG(button && target, "a teleport button of the game screen or its target is missing");
    if (!button) return;
    button->onClick.AddListener([target] {
        Transform* t = target.Get();
        if (!t) return;
        Vec3 forward = t->forward();
        forward.y = 0.0f;
        if (forward.Magnitude() < 1e-4f) return;
        forward = forward.Normalized();
        if (PlayerController* player = PlayerController::Instance) player->transform().SetRotation(LookRotation(forward));
        if (CameraController* camera = CameraController::Instance) {
            camera->rotationX = std::atan2(forward.x, forward.z) * 57.29578f;
        }
    });
}

/// The tool and decoration shops' windows and their approach zones on the two outer stalls.
void BuildGoodsShops(GameScreen& screen, const Places& places) {
    const Vec2 windowSize(900.0f, 620.0f);
    if (ToolShopManager* tools = GoodsShopBuilder::BuildToolShop()) {
        if (GameScreenControls* controls = screen.controls) controls->windows.push_back({tools->shopPanel, windowSize});
        BuildApproachZone("ToolShopZone", places.toolsStand, tools->shopPanel.Get(), "Tool Shop",
                          [tools] { tools->OpenShop(); });
    }
    if (DecorShopManager* decor = GoodsShopBuilder::BuildDecorShop()) {
        if (GameScreenControls* controls = screen.controls) controls->windows.push_back({decor->shopPanel, windowSize});
        BuildApproachZone("DecorShopZone", places.decorStand, decor->shopPanel.Get(), "Decor Shop",
                          [decor] { decor->OpenShop(); });
    }
}

}  // namespace

void Build() {
    GameLayers::Define();
    const SceneSounds& sounds = Sounds();
    World& world = World::Current();
    world.BeginBuild();

    // Services the rest of the scene reaches through their Instance.
    GameObject& managers = GameObject::Create("GameManager");
    GameManager& gm = managers.AddComponent<GameManager>();
    managers.AddComponent<SceneController>();
    managers.AddComponent<HotbarKeys>();
    FrameRateOverlay::Create();  // F3
    AudioSource& uiAudio = managers.AddComponent<AudioSource>();
    uiAudio.outputGroup = AudioGroup::Sound;
    gm.audioSourceForClip = &uiAudio;
    gm.buttonSound = sounds.click;
    gm.buttonSound2 = sounds.purchase;
    gm.opsAudioClip = sounds.respawn;

    GameObject& storeObject = GameObject::Create("InventoryManager");
    InventoryManager& store = storeObject.AddComponent<InventoryManager>();
    store.categoryDatabase = Catalogue();
    store.startItems = StartItems();

    GameObject& saveObject = GameObject::Create("SaveSystem");
    SaveSystem& saveSystem = saveObject.AddComponent<SaveSystem>();
    saveSystem.root = &saveObject.AddChild("Garden").transform();
    saveSystem.decor = &saveObject.AddChild("Decor").transform();
    saveSystem.inventoryManager = &store;

    GameObject& planterObject = GameObject::Create("PlantSeed");
    PlantSeed& planter = planterObject.AddComponent<PlantSeed>();
    planter.plantableLayers = LayerMask::Of(GameLayers::kPlantable);
    planter.plantYOffset = 0.05f;
    planter.soilPref = &SoilTemplate();
    planter.audioClips = {sounds.plant};
    AudioSource& plantAudio = planterObject.AddComponent<AudioSource>();
    plantAudio.outputGroup = AudioGroup::Sound;
    planter.audioSource = &plantAudio;

    GameObject& toolsObject = GameObject::Create("PlantTools");
    PlantTools& plantTools = toolsObject.AddComponent<PlantTools>();
    GameObject& decorObject = GameObject::Create("BuildDecor");
    BuildDecor& decorBuilder = decorObject.AddComponent<BuildDecor>();
    decorBuilder.plantableLayers = LayerMask::Of(GameLayers::kPlantable);
    decorBuilder.audioClips = {sounds.plant};
    decorBuilder.audioSource = &plantAudio;

    GameObject& harvestObject = GameObject::Create("HarvestSound");
    SoundPitchController& harvest = harvestObject.AddComponent<SoundPitchController>();
    AudioSource& harvestAudio = harvestObject.AddComponent<AudioSource>();
    harvestAudio.outputGroup = AudioGroup::Sound;
    harvest.audioSource = &harvestAudio;
    harvest.soundClip = sounds.harvest;

    GameObject::Create("Analytics").AddComponent<FirebaseAnalyticsManager>();

    // The world and the player in it.
    const Places places = BuildWorld();
    gm.seedsPosition = places.seedsStand;
    gm.sellPosition = places.sellStand;
    gm.gardenPosition = places.gardenGate;

    PlayerBuilder builder;
    PlayerOptions playerOptions;
    playerOptions.groundLayer = GameLayers::Standable();
    playerOptions.playerLayer = GameLayers::kPlayer;
    GameObject& player = builder.BuildPlayer(kPlayerStart, playerOptions);
    CameraOptions cameraOptions;
    cameraOptions.collisionLayers = GameLayers::CameraBlockers();
    cameraOptions.triggerCollisionLayers = GameLayers::CameraOnly();
    cameraOptions.offset = Vec3(0.0f, 3.0f, -6.5f);  // about 7 m: close enough for crops to read
    Camera& camera = builder.BuildCamera(cameraOptions);
    gm.player = &player;
    gm.playerCamera = &camera;
    SeedCollector& collector = player.AddComponent<SeedCollector>();
    collector.gm = &gm;
    SkyContent::Build(camera.transform());
    BotPopulation::Build({.seedsStand = places.seedsStand.Get(), .sellStand = places.sellStand.Get(), .player = &player.transform()});
    world.EndBuild();

    // The screen, wired to the player and the camera.
    GameScreenOptions screenOptions;
    screenOptions.gameManager = &gm;
    screenOptions.seedCollector = &collector;
    screenOptions.onJump = [] {
        if (PlayerController::Instance) PlayerController::Instance->OnClickJump();
    };
    screenOptions.onFirstPerson = [] {
        if (CameraController::Instance) CameraController::Instance->SwitchToFirstPerson();
    };
    GameScreen screen = GameScreen::Build(screenOptions);
    if (CameraController* cameraController = camera.gameObject().GetComponent<CameraController>()) {
        cameraController->touchAreaImage = screen.touchArea;
    }
    if (PlayerController* controller = player.GetComponent<PlayerController>(); controller && screen.joystick) {
        controller->joystick = screen.joystick;
    }

    PlayerCustomManager* wardrobe = WardrobeScreen::Build({.gameManager = &gm, .player = &player, .playerCamera = &camera,
                           .gameScreen = screen.canvas ? &screen.canvas->gameObject() : nullptr,
                           .hotbar = screen.inventory ? &screen.inventory->transform().root().gameObject() : nullptr});

    FaceOnTeleport(screen.seedsButton, places.seedsStand);
    FaceOnTeleport(screen.sellButton, places.sellStand);
    FaceOnTeleport(screen.gardenButton, places.gardenGate);

    // The game screen builds every window the scene wires below.
    VERDANT_ASSERT_MSG(screen.seedShop && screen.sellCounter && screen.inventory, "the game screen lacks a window");
    // The shops' approach zones, on the stands in front of their counters.
    if (screen.seedShop) {
        SeedShopManager* shop = screen.seedShop.Get();
        shop->maxSeedToShow = 14.0f;  // every seed kind of the catalogue gets its row
        BuildApproachZone("SeedShopZone", places.seedsStand, shop->shopPanel.Get(), "Seed Shop",
                          [shop] { shop->OpenShop(); });
    }
    if (screen.sellCounter) {
        ShopManager* counter = screen.sellCounter.Get();
        BuildApproachZone("SellZone", places.sellStand, counter->sellShopPanel.Get(), "Sell Fruit",
                          [counter] { counter->OpenSellShop(); });
    }

    // The first-run guide, the settings window, the music and the developer's creator mode.
    GameExtras::Build({.screen = &screen});
    // The guide points at the first plot the player owns from the start.
    GameObject* firstPlot = world.Find(GardenWorld::PlotNames().front());
    VERDANT_ASSERT_MSG(firstPlot, "the garden has no first plot for the first-run guide");
    TutorialManager& guide = TutorialSteps::Build({.screen = &screen, .seedStall = places.seedsStand.Get(), .sellCounter = places.sellStand.Get(),
                          .plot = firstPlot ? &firstPlot->transform() : nullptr, .gardenRoot = saveSystem.root.Get()});
    // The ad placements; a due ad may show where the garden lane meets the market street.
    AdsScreenOptions adsOptions;
    adsOptions.seedShop = screen.seedShop;
    adsOptions.screenControls = screen.controls;
    adsOptions.zonePosition = Vec3(0.0f, 1.0f, -6.5f);
    AdsScreen::Build(adsOptions);
    BuildGoodsShops(screen, places);
    // After time away: what ripened meanwhile.
    WelcomeBack& welcome = WelcomeBack::Build(nullptr);
    if (GameScreenControls* controls = screen.controls.Get()) controls->windows.push_back({welcome.panel, Vec2(560, 220)});
    const GardenScreen gardenScreen =
        GardenScreen::Build(gm, &plantTools, screen.controls.Get(), LayerMask::Of(GameLayers::kPlantable));
    // An open window reads clean and Escape closes it.
    GameObject* wardrobeView = wardrobe && wardrobe->trigger ? wardrobe->trigger->CustomCanvas.Get() : nullptr;
    WindowFocus::Build({.controls = screen.controls.Get(),
                        .guide = &guide,
                        .fullViews = {wardrobeView},
                        .overlays = {world.Find("AdsCanvas"), world.Find("HouseBannerCanvas")},
                        .sidePanels = {gardenScreen.editor ? gardenScreen.editor->editorPanel.Get() : nullptr},
                        .questions = {gardenScreen.plotPanel.Get(), gardenScreen.missingToolPanel.Get(),
                                      gardenScreen.digPanel.Get()},
                        .settingsButton = world.Find("GameScreenCanvas/SettingsButton"),
                        .notice = screen.notice ? screen.notice->panel.Get() : nullptr});
}

}  // namespace verdant::GameScene
