// The tools in the player's hand: the shovel digs up, the watering can speeds growth, the pickaxe
// breaks stones (used up), the axe fells trees; stones and trees stay gone after a restart; tapping
// one without its tool shows the missing-tool panel, and a camera drag over it shows nothing.
#include "GardenToolsFixture.h"

#include "platform/json/Json.h"

namespace verdant::test {
namespace {

// Plays the garden tools against a live scene: a test puts a tool in the inventory, selects it,
// taps a world position and then checks what is left. The constructor starts the first run, so
// each test body begins with the scene built and two frames stepped. Results are read from the
// live objects under the garden root, from the stored garden, or from the settings flags of felled
// or broken obstacles. Restart builds a second world on the same profile, and object pointers a
// test took from the first one must not be used after it.
class ToolsTest : public GardenToolsTest {
protected:
    // A new profile holds 100 coins, so the purse is emptied here; Restart does not repeat that
    // step.
    ToolsTest() {
        StartRuntime();
        BuildToolsScene();
        Step(2);
        Money::SetCoins(0);
    }
    // Puts a seed straight into the garden, bypassing the inventory and the 2.3 s planting delay.
    // The sync lets the next tap's ray find the new collider, and the frame lets the seed start.
    // The reference is good only until the seed is dug up or grows into its plant.
    SeedGrowth& GrowingSeed(Vec3 at) {
        GameObject* go = Instantiate(*seed, at, Quat::identity, saveSystem->root.Get());
        Physics::SyncTransforms();
        Step();
        return *go->GetComponent<SeedGrowth>();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // read the caller still gets a SaveData to inspect.
    SaveData StoredGarden() {
        SaveData data;
        EXPECT_TRUE(Json::Read(settings.GetString(SaveSystem::SAVE_KEY), data));
        return data;
    }
};

TEST_F(ToolsTest, TheShovelDigsUpASeedAtOnceAndAPlantBearingFruitOnlyWhenConfirmed) {
    store->AddItem("Shovel", 1.0f, 1);
    Select("Shovel");
    GrowingSeed(Vec3(-2.0f, 0.0f, -2.0f));
    Tap(Vec3(-2.0f, 0.0f, -2.0f));
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    EXPECT_TRUE(StoredGarden().seeds.empty()) << "the garden is saved without it";

    GrownPlant(Vec3(2.0f, 0.0f, -2.0f));
    RunSeconds(11.0);  // the slot's fruit appears after its 10 s
    ASSERT_EQ(InGarden<FruitGrowth>().size(), 1u);
    // Height 0.3 is the top face of the bush's 0.6 box; the fruit's slot sits higher, at 1.2, so
    // the tap meets the plant and not the fruit.
    Tap(Vec3(2.0f, 0.3f, -2.0f));
    EXPECT_TRUE(digPanel->activeSelf()) << "a plant bearing fruit is dug up only when confirmed";
    tools->digCancelButton->onClick.Invoke();
    EXPECT_FALSE(digPanel->activeSelf());
    EXPECT_EQ(InGarden<FruitPlantSpawner>().size(), 1u);

    Tap(Vec3(2.0f, 0.3f, -2.0f));
    tools->digConfirmButton->onClick.Invoke();
    Step();
    EXPECT_TRUE(InGarden<FruitPlantSpawner>().empty());
    EXPECT_TRUE(InGarden<FruitGrowth>().empty()) << "its fruit went with it";
    EXPECT_NE(Entry("Shovel"), nullptr) << "the shovel is not used up";

    // The run is dropped without quitting, so the garden stays empty only if the digging had
    // already been stored.
    Restart();
    EXPECT_TRUE(InGarden<FruitPlantSpawner>().empty());
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
}

TEST_F(ToolsTest, TheWateringCanAddsThreeMinutesToASeedOrAFruitAndIsNotUsedUp) {
    store->AddItem("Watering", 1.0f, 1);
    Select("Watering");
    SeedGrowth& sprout = GrowingSeed(Vec3(-2.0f, 0.0f, -2.0f));
    // With 180 s added the timer would reach 190, well past the 60 s the seed needs. The sprout
    // reference is dead after the tap.
    sprout.SetTimer(10.0f);  // 50 s of its 60 s still to grow
    Tap(Vec3(-2.0f, 0.0f, -2.0f));
    Step();
    EXPECT_TRUE(InGarden<SeedGrowth>().empty()) << "one splash grew it up";
    ASSERT_EQ(InGarden<FruitPlantSpawner>().size(), 1u);
    EXPECT_EQ(StoredGarden().fruitPlants.size(), 1u);
    // This plant has two slots of its own; left standing, its fruits would spoil the count of one
    // below.
    for (FruitPlantSpawner* grown : InGarden<FruitPlantSpawner>()) Destroy(grown->gameObject());
    Step();

    GrownPlant(Vec3(2.0f, 0.0f, -2.0f));
    RunSeconds(11.0);
    std::vector<FruitGrowth*> fruits = InGarden<FruitGrowth>();
    ASSERT_EQ(fruits.size(), 1u);
    FruitGrowth& fruit = *fruits[0];
    const float before = fruit.timer;
    Tap(fruit.transform().position());
    // A fruit of 0.5 to 1.5 kg at 10 s per kilogram needs 5 to 15 s, so the smaller bound is its
    // own duration, whether or not the timer stops there.
    EXPECT_GE(fruit.timer, std::min(before + PlantTools::kWaterSeconds, fruit.growDuration));
    EXPECT_TRUE(fruit.timer >= fruit.growDuration) << "a fruit 180 s or less from ripe is ripe";
    EXPECT_NE(Entry("Watering"), nullptr);
}

TEST_F(ToolsTest, ThePickaxeBreaksAStoneForOnePickaxeAndTheStoneStaysGoneAfterARestart) {
    store->AddItem("Pickaxe", 1.0f, 2);
    Select("Pickaxe");
    Tap(Vec3(0.0f, 0.0f, -3.0f));  // the ground
    EXPECT_EQ(Entry("Pickaxe")->quantity, 2) << "nothing but a stone uses a pickaxe up";
    Tap(kStoneAt + Vec3(0.0f, 0.5f, 0.0f));
    Step();
    EXPECT_FALSE(stone) << "broken";
    EXPECT_EQ(Entry("Pickaxe")->quantity, 1);
    EXPECT_EQ(settings.GetInt("stoneYardStone"), 1);
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"Destroy stone"});
    EXPECT_FALSE(toolPanel->activeSelf());

    // The scene builder creates the stone again and points the Ref at the new one, so the check
    // below tests the stored flag, not the old object.
    Restart();
    EXPECT_FALSE(stone) << "gone for good";
    EXPECT_TRUE(tree) << "the tree was not touched";
}

TEST_F(ToolsTest, TheAxeFellsATreeForGoodAndIsNotUsedUp) {
    store->AddItem("Axe", 1.0f, 1);
    Select("Axe");
    Tap(kStoneAt + Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(stone) << "the axe does not break stones";
    Tap(kTreeAt + Vec3(0.0f, 0.5f, 0.0f));
    Step();
    EXPECT_FALSE(tree);
    // The key is "stone" plus the object's name for trees as well, so a stone and a tree sharing a
    // name would share one flag.
    EXPECT_EQ(settings.GetInt("stoneYardTree"), 1);
    EXPECT_NE(Entry("Axe"), nullptr);
    Restart();
    EXPECT_FALSE(tree);
}

TEST_F(ToolsTest, AnObstacleTappedWithoutItsToolShowsTheToolsIconButADragOverItShowsNothing) {
    Drag(kStoneAt + Vec3(0.0f, 0.5f, 0.0f) + Vec3(3.0f, 0.0f, 0.0f), kStoneAt + Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(toolPanel->activeSelf()) << "the end of a camera drag is no tap";
    Tap(kStoneAt + Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(toolPanel->activeSelf());
    // Hidden by hand so that the next check sees only what the next tap does.
    toolPanel->SetActive(false);

    store->AddItem("Pickaxe", 1.0f, 1);
    // IndexOf returns -1 here, and that is the slot passed on.
    Select("Shovel");  // not in the inventory: nothing selected
    Tap(kStoneAt + Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(toolPanel->activeSelf()) << "the player owns the stone's tool";
    EXPECT_TRUE(stone) << "owning a pickaxe is not using it";
    Tap(kTreeAt + Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(toolPanel->activeSelf()) << "the tree wants the axe";
}

// The pickaxe is entry 0 and the shovel entry 1. Using up the last pickaxe moves the shovel to 0,
// so a selection kept as a bare index would now hold the shovel.
TEST_F(ToolsTest, AUsedUpPickaxeLeavesNothingSelectedRatherThanTheEntryThatSlidIntoItsPlace) {
    store->AddItem("Pickaxe", 1.0f, 1);
    store->AddItem("Shovel", 1.0f, 1);
    Select("Pickaxe");
    Tap(kStoneAt + Vec3(0.0f, 0.5f, 0.0f));
    ASSERT_EQ(Entry("Pickaxe"), nullptr);
    ASSERT_EQ(IndexOf("Shovel"), 0) << "the shovel slid into the pickaxe's place";
    EXPECT_EQ(store->GetSelectedItem(), nullptr) << "nothing in the hand either";

    // A seed is what a shovel digs up without asking, so its survival shows that no tool acted.
    GrowingSeed(Vec3(-2.0f, 0.0f, -2.0f));
    Tap(Vec3(-2.0f, 0.0f, -2.0f));
    EXPECT_EQ(InGarden<SeedGrowth>().size(), 1u) << "the hotbar shows nothing selected, so nothing is dug up";
}

}  // namespace
}  // namespace verdant::test
