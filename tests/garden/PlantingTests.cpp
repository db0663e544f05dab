// Planting: a tap on plantable ground with a seed selected uses up one seed, places the soil at once
// and the growing seed 2.3 seconds later, then saves; every refusal leaves the inventory alone. Also
// the free-space check shared with decoration placement.
#include "GardenFixture.h"

#include "garden/PendingSeed.h"
#include "garden/PlantSeed.h"
#include "garden/PlantingValidator.h"
#include "items/InventoryUI.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"

namespace verdant::test {
namespace {

// Drives planting from a tap on the screen to a seed in the garden, and checks the scene, the
// inventory, the saves and the tutorial reports on the way. The fixture sets up a camera, one plot
// on a plantable layer and one on another, a planter, and a store with a seed selected. A tap
// projects a world point to the screen and clicks there, so it passes through the same input,
// interface and ground checks as a player's finger. Refusals are tested by waiting past the
// planting delay and finding nothing changed. The last test calls the free-space check directly.
constexpr int kPlantableLayer = 8;
// Left out of the planter's mask, so a tap can hit this ground and still be refused.
constexpr int kLockedLayer = 9;

class PlantingTest : public GardenTest {
protected:
    PlantingTest() {
        // Layer names are shared by the whole process, not held by the world; the destructor
        // resets them so they do not leak into other tests.
        Layers::Define(kPlantableLayer, "Plantable");
        Layers::Define(kLockedLayer, "Locked");
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        cam.transform().SetPosition(Vec3(0, 10, -10));
        cam.transform().LookAt(Vec3(0, 0, 0));
        // The box is 1 high and centred at -0.5, so its top is at y = 0 and taps aim there. It
        // reaches 5 to each side; the locked plot covers z from 7 to 17.
        Ground("Ground", Vec3(0, -0.5f, 0), kPlantableLayer);
        Ground("LockedPlot", Vec3(0, -0.5f, 12), kLockedLayer);
        soil = MakeTemplate("Soil", [](GameObject&) {});

        world().BeginBuild();
        planter = &GameObject::Create("PlantSeed").AddComponent<PlantSeed>();
        planter->plantableLayers = LayerMask::Of(kPlantableLayer);
        planter->plantYOffset = 0.2f;
        planter->soilPref = soil;
        world().EndBuild();

        // Three seeds to count down, followed by entries for the refusals: two that are not seeds,
        // and a seed without a template. The 0.7 Tomato also shows up in the harvest test's count.
        store->AddItem("Tomato Seed", 1.0f, 3);
        store->AddItem("Shovel", 1.0f, 1);
        store->AddItem("Tomato", 0.7f, 1);
        store->AddItem("Bare Seed", 1.0f, 1);
        Select("Tomato Seed");
        Step();
    }
    ~PlantingTest() override { Layers::ResetToDefaults(); }

    void Ground(const char* name, Vec3 at, int layer) {
        GameObject& g = GameObject::Create(name);
        g.SetLayer(layer);
        g.transform().SetPosition(at);
        g.AddComponent<BoxCollider>().SetSize(Vec3(10, 1, 10));
    }
    void Select(const std::string& id) {
        // The loop does not stop at a match, so the last matching entry wins; an id that is not in
        // the store leaves the selection as it was.
        for (int i = 0; i < static_cast<int>(store->items.size()); ++i) {
            if (store->items[i]->GetID() == id) store->SetSelectedIndex(i);
        }
    }
    int SeedsLeft() const {
        const InventoryItemPtr* e = nullptr;
        for (const InventoryItemPtr& item : store->items) {
            if (item->GetID() == "Tomato Seed") e = &item;
        }
        // An entry that has been used up is removed from the store, so finding none means zero
        // seeds. Several stacks would not be added up: the last one alone is counted.
        return e ? (*e)->quantity : 0;
    }
    /// A tap (press and release) on the screen point of a world position.
    void Tap(Vec3 worldPoint) {
        Vec3 s = camera->WorldToScreenPoint(worldPoint);
        input.Click(Vec2(s.x, s.y));
        Step(2);  // the press, then the release
    }
    std::vector<SeedGrowth*> Planted() { return garden->GetComponentsInChildren<SeedGrowth>(); }
    /// A growing seed already in the garden at a position.
    void ExistingSeed(Vec3 at) {
        Instantiate(*tomatoSeed, at, Quat::identity, &garden->transform());
        // No frame may run between placing the seed and the next space check, so physics is told
        // at once where its collider is.
        Physics::SyncTransforms();
    }
    /// Taps and checks that nothing was planted, consumed or saved.
    void ExpectRefused(Vec3 at, const char* why) {
        const int before = SeedsLeft();
        Tap(at);
        // Checked before the wait, because a planting that went through would place its soil
        // immediately.
        EXPECT_EQ(world().Find("Soil(Clone)"), nullptr) << why;
        // Outlasts the delay of 2.3 s, so a seed already on its way would have appeared.
        RunSeconds(2.5);
        EXPECT_EQ(SeedsLeft(), before) << why;
        // Planted seeds, saves and reports are compared with zero, not with an earlier count, so
        // this helper cannot follow a successful planting in the same test.
        EXPECT_EQ(Planted().size(), 0u) << why;
        EXPECT_EQ(saves, 0) << why;
        EXPECT_TRUE(reports.empty()) << why;
    }

    ScriptedInput input{world()};
    Camera* camera = nullptr;
    PlantSeed* planter = nullptr;
    const Template* soil = nullptr;
};

TEST_F(PlantingTest, ATapPlacesTheSoilAtOnceAndTheSeedWithASaveAfterTwoPointThreeSeconds) {
    Tap(Vec3(2, 0, 3));
    EXPECT_EQ(SeedsLeft(), 2);
    GameObject* placedSoil = world().Find("Soil(Clone)");
    ASSERT_NE(placedSoil, nullptr);
    EXPECT_NEAR(Distance(placedSoil->transform().position(), Vec3(2, 0.1f, 3)), 0.0f, 1e-4f) << "0.1 below the spot";
    // The soil stands outside the garden's hierarchy, unlike the seed and its marker.
    EXPECT_EQ(placedSoil->transform().parent(), nullptr);
    EXPECT_EQ(reports, std::vector<int>{1});
    EXPECT_EQ(settings.GetInt("tutor_1_part"), 1);
    EXPECT_TRUE(Planted().empty());
    EXPECT_EQ(saves, 1) << "the seed leaves the inventory and enters the garden save in the same frame";
    // While the seed has not appeared yet, this marker under the garden stands in for it and
    // carries its id, so the save made now does not lose it.
    ASSERT_EQ(garden->transform().gameObject().GetComponentsInChildren<PendingSeed>().size(), 1u);
    EXPECT_EQ(garden->transform().gameObject().GetComponentsInChildren<PendingSeed>()[0]->itemId, "Tomato Seed");

    // 2.25 s and then 0.1 s more bracket the delay of 2.3 s.
    RunSeconds(2.25);
    EXPECT_TRUE(Planted().empty());
    EXPECT_EQ(saves, 1);
    float weightSaved = -1.0f;
    // Reads the weight at the moment of saving; -1 means the save came before the seed was in the
    // garden.
    onSave = [&] { weightSaved = Planted().empty() ? -1.0f : Planted()[0]->SeedWeight(); };
    RunSeconds(0.1);
    ASSERT_EQ(Planted().size(), 1u);
    SeedGrowth& seed = *Planted()[0];
    EXPECT_GT(weightSaved, 0.0f) << "the save already carries the seed's rolled weight";
    EXPECT_EQ(weightSaved, seed.SeedWeight());
    // The hook writes to a local variable, so it is removed before the second planting saves again
    // and before the test ends.
    onSave = nullptr;
    EXPECT_NEAR(Distance(seed.transform().position(), Vec3(2, 0.2f, 3)), 0.0f, 1e-4f) << "the spot: hit point + offset";
    EXPECT_EQ(seed.transform().rotation(), Quat::identity);
    EXPECT_EQ(seed.transform().parent(), &garden->transform());
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(garden->transform().gameObject().GetComponentsInChildren<PendingSeed>().empty())
        << "the marker goes when the seed is there";

    Tap(Vec3(-3, 0, -3));
    RunSeconds(2.5);
    EXPECT_EQ(Planted().size(), 2u);
    EXPECT_EQ(reports, std::vector<int>{1}) << "the first planting alone is reported";
    // Two plantings, each saving once at the tap and once when the seed appears.
    EXPECT_EQ(saves, 4);
}

TEST_F(PlantingTest, ADeviceThatReportedTheFirstPlantingNeverReportsItAgain) {
    // Set before the second planter is built, so that it finds the flag when it starts.
    settings.SetInt("tutor_1_part", 1);
    world().BeginBuild();
    PlantSeed& second = GameObject::Create("PlantSeed2").AddComponent<PlantSeed>();
    second.plantableLayers = LayerMask::Of(kPlantableLayer);
    world().EndBuild();
    // The fixture's planter started before the flag was set, and it would also answer the same
    // tap.
    Destroy(planter->gameObject());
    Step();
    EXPECT_FALSE(second.isCanForTutor);
    Tap(Vec3(1, 0, 1));
    RunSeconds(2.5);
    EXPECT_EQ(Planted().size(), 1u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PlantingTest, TheLastSeedOfAStackCanBePlantedAndItsEntryGoes) {
    // The spots are 3 apart, clear of the spacing rule, and the taps follow within a few frames,
    // so all three delays overlap.
    Tap(Vec3(-3, 0, 0));
    Tap(Vec3(0, 0, 0));
    Tap(Vec3(3, 0, 0));
    EXPECT_EQ(SeedsLeft(), 0);
    EXPECT_TRUE(Entries("Tomato Seed").empty());
    RunSeconds(2.5);
    EXPECT_EQ(Planted().size(), 3u) << "several plantings run at once";
}

TEST_F(PlantingTest, GroundOutsideThePlantableLayersIsRefused) { ExpectRefused(Vec3(0, 0, 12), "locked plot"); }

TEST_F(PlantingTest, ATapThroughTheOpenBackpackIsRefused) {
    LogCapture quiet(true);  // a window without slots says so
    world().BeginBuild();
    GameObject& windowObject = GameObject::Create("InventoryUI");
    InventoryUI& window = windowObject.AddComponent<InventoryUI>();
    GameObject& backpack = GameObject::Create("Backpack");
    window.backpackWindow = &backpack;
    world().EndBuild();
    planter->inventory = &window;
    Step();
    // Slot 0 holds the Tomato Seed, the first item added. With a window assigned, the selection
    // comes from there.
    window.SelectSlot(0);
    backpack.SetActive(true);
    ExpectRefused(Vec3(1, 0, 1), "backpack open");
    // The same spot is tapped again, so the open backpack is the one thing that differs from the
    // refused tap.
    backpack.SetActive(false);
    Tap(Vec3(1, 0, 1));
    EXPECT_EQ(SeedsLeft(), 2) << "the window's selection plants once the backpack is closed";
}

TEST_F(PlantingTest, ATapOnTheUserInterfaceIsRefused) {
    world().BeginBuild();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& cover = canvas.AddChild("Cover");
    // Large enough to lie over the tapped point, which is otherwise good plantable ground.
    cover.AddComponent<RectTransform>().sizeDelta = Vec2(1280, 720);
    cover.AddComponent<Image>();
    world().EndBuild();
    Step();
    ExpectRefused(Vec3(1, 0, 1), "over a UI element");
}

TEST_F(PlantingTest, OnlyASelectedSeedWithASeedTemplateIsPlanted) {
    for (const char* id : {"Shovel", "Tomato"}) {
        Select(id);
        ExpectRefused(Vec3(1, 0, 1), id);
    }
    store->SetSelectedIndex(-1);
    ExpectRefused(Vec3(1, 0, 1), "nothing selected");

    LogCapture log(true);
    // This one passes as a seed but has no template to grow from. The message says that the item
    // has no seed assigned, and the entry stays in the store.
    Select("Bare Seed");
    ExpectRefused(Vec3(1, 0, 1), "no seed template");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlantSeed] У предмета 'Bare Seed' не назначен seed."));
    EXPECT_EQ(Entries("Bare Seed").size(), 1u);
}

TEST_F(PlantingTest, ASpotTooCloseToAGrowingSeedIsRefusedAndOneFarEnoughIsNot) {
    // The existing seed's collider (radius 0.1) is 0.9 from the spot, then 1.5 from the next one.
    ExistingSeed(Vec3(1.0f, 0.2f, 0));
    LogCapture log(true);
    const int before = SeedsLeft();
    Tap(Vec3(0, 0, 0));
    // The message says that another plant is too close and planting is forbidden.
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Слишком близко к другому растению. Посадка запрещена."));
    EXPECT_EQ(SeedsLeft(), before);
    EXPECT_EQ(world().Find("Soil(Clone)"), nullptr);
    Tap(Vec3(-0.6f, 0, 0));
    EXPECT_EQ(SeedsLeft(), before - 1);
}

TEST_F(PlantingTest, ATapOnARipeFruitHarvestsItThroughItsMarkerAndPlantsNothingThere) {
    GameObject* go = Instantiate(*tomatoFruit, Vec3(2, 0.3f, 2), Quat::identity, &garden->transform());
    FruitGrowth& fruit = *go->GetComponent<FruitGrowth>();
    fruit.SetWeight(1.3f);
    fruit.SetGrowDuration(1.0f);
    fruit.SetTimer(1.0f);
    // A Ref, because the harvest destroys the fruit and go would then dangle.
    Ref<GameObject> alive(go);
    Step();
    // Plantable ground lies behind the fruit on the same line of sight and a seed is selected, so
    // this tap would plant if the fruit had not claimed it.
    Tap(Vec3(2, 0.3f, 2));
    EXPECT_FALSE(alive) << "harvested";
    ASSERT_EQ(Entries("Tomato").size(), 2u) << "the one from the start and the harvested one";
    EXPECT_FLOAT_EQ(Entries("Tomato")[1]->weight, 1.3f);
    EXPECT_EQ(reports, std::vector<int>{3});
    EXPECT_EQ(SeedsLeft(), 3) << "the tap was the fruit's, even though the fruit is gone when planting looks";
}

TEST_F(PlantingTest, TheFreeSpaceCheckSeesOnlyMarkedCollidersAndPassesATemplateWithoutAZone) {
    // The bench has a collider but no PlantZone, and the check goes by that marker.
    const Template* bench = MakeTemplate("Bench", [](GameObject& root) { root.AddComponent<BoxCollider>(); });
    Instantiate(*bench, Vec3(5, 0, 5), Quat::identity, nullptr);
    ExistingSeed(Vec3(-5, 0, -5));
    Physics::SyncTransforms();
    EXPECT_TRUE(PlantingValidator::CanPlant(*tomatoSeed, Vec3(5, 0, 5))) << "a decoration does not block";
    // 0.5 away, less the collider's radius of 0.1, leaves 0.4, which is too close. The next spot
    // leaves 1.4 and passes.
    EXPECT_FALSE(PlantingValidator::CanPlant(*tomatoSeed, Vec3(-5.5f, 0, -5)));
    EXPECT_TRUE(PlantingValidator::CanPlant(*tomatoSeed, Vec3(-3.5f, 0, -5)));

    LogCapture log(true);
    // The very spot of the growing seed, yet it passes: without a zone on the template there is
    // nothing to measure, so the check logs that PlantZone is missing and allows the placement.
    EXPECT_TRUE(PlantingValidator::CanPlant(*bench, Vec3(-5, 0, -5)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[PlantingValidator] На префабе Bench отсутствует PlantZone."));
}

}  // namespace
}  // namespace verdant::test
