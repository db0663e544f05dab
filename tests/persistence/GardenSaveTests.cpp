// Writing the garden: the exact stored text of a garden built by hand, what the walk leaves out,
// the single live save system and its hook, and saves held back until the garden has been loaded.
#include "PersistenceFixture.h"

namespace verdant::test {
namespace {

class GardenSaveTest : public PersistenceTest {
protected:
    /// The example garden built by hand: seed A, plant B with a 1.2 kg fruit grown 8 s and an empty slot.
    FruitPlantSpawner& BuildExampleGarden() {
        GameObject* seedObject = Instantiate(*seedA, Vec3(1.5f, 0.2f, -3.0f), Quat::identity, Root());
        SeedGrowth* seed = seedObject->GetComponent<SeedGrowth>();
        seed->seedWeight = 0.8f;
        seed->timer = 12.5f;
        GameObject* plantObject = Instantiate(*plantB, Vec3(4.0f, 0.2f, -3.0f), Quat::identity, Root());
        plantObject->transform().SetLocalScale(Vec3(1.1f, 1.1f, 1.1f));
        FruitPlantSpawner& plant = *plantObject->GetComponent<FruitPlantSpawner>();
        plant.ID = "0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60";
        plant.InitStatesIfNeeded();
        FruitGrowth* fruit = plant.SpawnFruit(0, 8.0f, 1.2f);
        EXPECT_NE(fruit, nullptr);
        if (fruit) fruit->timer = 8.0f;
        plant.states[1].timer = 3.5f;
        plant.states[1].plantWeight = 0.9f;
        return plant;
    }
};

TEST_F(GardenSaveTest, TheExampleGardenIsStoredAsItsExactText) {
    MakeSaveSystem();
    Step();  // first start: nothing stored yet, nothing loaded
    ASSERT_TRUE(saveSystem->IsLoaded());
    BuildExampleGarden();

    LogCapture log(true);
    saveSystem->Save();
    EXPECT_EQ(Stored(), kExampleGarden);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[SaveSystem] Saved."));
}

TEST_F(GardenSaveTest, OnlyObjectsStillActiveInTheGardenAreWritten) {
    MakeSaveSystem();
    Step();
    BuildExampleGarden();
    // Removed in this very step, inactive, or outside the garden root: none of these is part of the garden.
    Destroy(Instantiate(*looseFruit, Vec3(1.0f, 0.0f, 1.0f), Quat::identity, Root()));
    Instantiate(*seedA, Vec3(2.0f, 0.0f, 2.0f), Quat::identity, Root())->SetActive(false);
    Instantiate(*seedA, Vec3(3.0f, 0.0f, 3.0f), Quat::identity, nullptr);
    // A loose fruit is kept; a plant that never got its slot states is written to fruitPlants only.
    GameObject* loose = Instantiate(*looseFruit, Vec3(0.0f, 0.5f, 2.0f), Quat::identity, Root());
    loose->GetComponent<FruitGrowth>()->timer = 1.0f;
    loose->GetComponent<FruitGrowth>()->weight = 0.25f;
    Instantiate(*plantB, Vec3(6.0f, 0.0f, 0.0f), Quat::identity, Root());

    saveSystem->Save();
    SaveData data;
    ASSERT_TRUE(Json::Read(Stored(), data));
    EXPECT_EQ(data.timestamp, 5250714242427387904);
    ASSERT_EQ(data.seeds.size(), 1u);
    EXPECT_EQ(data.seeds[0].position, Vec3(1.5f, 0.2f, -3.0f));
    ASSERT_EQ(data.fruits.size(), 1u) << "the slot fruit is stored through its slot";
    EXPECT_EQ(data.fruits[0].itemId, "Cf");
    EXPECT_EQ(data.fruits[0].weight, 0.25f);
    EXPECT_EQ(data.spawners.size(), 1u);
    ASSERT_EQ(data.fruitPlants.size(), 2u);
    EXPECT_EQ(data.fruitPlants[1].position, Vec3(6.0f, 0.0f, 0.0f));
}

TEST_F(GardenSaveTest, ASecondSaveSystemRemovesItselfAndGardenCodeSavesThroughTheFirst) {
    SaveSystem& first = MakeSaveSystem();
    SaveSystem* firstPtr = &first;
    MakeSaveSystem();
    EXPECT_TRUE(saveSystem->gameObject().IsDestroyed());
    EXPECT_EQ(SaveSystem::Instance.Get(), firstPtr);
    saveSystem = firstPtr;
    Step();

    clock.Advance(90.0);
    GardenSaveHook::Save();
    SaveData data;
    ASSERT_TRUE(Json::Read(Stored(), data));
    EXPECT_EQ(data.timestamp, 5250714242427387904 + 90LL * 10'000'000LL);
    EXPECT_EQ(GardenSaveHook::GardenRoot(), Root());

    // The save system goes: the garden then saves nowhere and plants at the top of the scene.
    Destroy(firstPtr->gameObject());
    EXPECT_EQ(GardenSaveHook::GardenRoot(), nullptr);
    settings.DeleteKey(SaveSystem::SAVE_KEY);
    GardenSaveHook::Save();
    EXPECT_FALSE(settings.HasKey(SaveSystem::SAVE_KEY));
}

TEST_F(GardenSaveTest, ASaveAskedForBeforeTheGardenIsLoadedWaitsForTheLoadAndIsMadeOnce) {
    settings.SetString(SaveSystem::SAVE_KEY, kExampleGarden);
    MakeSaveSystem();
    LogCapture log(true);
    GardenSaveHook::Save();
    GardenSaveHook::Save();
    EXPECT_EQ(Stored(), kExampleGarden) << "the garden not yet read is not replaced";
    EXPECT_EQ(log.Count(LogLevel::Debug), 0);

    Step();  // first start: load, then the one save asked for
    std::vector<std::string> lines;
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.text.rfind("[SaveSystem]", 0) == 0) lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"[SaveSystem] Load complete.", "[SaveSystem] Saved."}));
    EXPECT_NE(Stored().find("0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60"), std::string::npos);
}

TEST_F(GardenSaveTest, TheStoredGardenSurvivesARestartAndReloadsToTheSameText) {
    MakeSaveSystem();
    Step();
    Instantiate(*seedA, Vec3(1.5f, 0.2f, -3.0f), Quat::identity, Root());
    GameObject* loose = Instantiate(*looseFruit, Vec3(0.0f, 0.5f, 2.0f), Quat::identity, Root());
    loose->GetComponent<FruitGrowth>()->SetWeight(0.5f);
    loose->GetComponent<FruitGrowth>()->SetGrowDuration(5.0f);
    GameObject* plantObject = Instantiate(*plantB, Vec3(4.0f, 0.2f, -3.0f), Quat::identity, Root());
    plantObject->transform().SetLocalScale(Vec3(1.3f, 1.3f, 1.3f));
    Step();  // everything starts: the seed rolls its weight, the plant gets its ID and slot states
    saveSystem->Save();
    const std::string before = Stored();

    StartRuntime();  // the game closed and opened again, no time away
    ASSERT_EQ(Stored(), before);
    MakeSaveSystem().Load();
    saveSystem->Save();
    EXPECT_EQ(Stored(), before);
}

}  // namespace
}  // namespace verdant::test
