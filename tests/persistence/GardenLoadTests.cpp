// Rebuilding the garden at start: the example garden restored with the time away on every timer,
// seeds that mature while loading, slots that refill on their restored countdowns, the mends for a
// stored text that cannot be read and for plants without slot records, and the time away in the
// background credited the same way.
#include "PersistenceFixture.h"

#include "garden/RefillBudget.h"

#include <algorithm>

namespace verdant::test {
namespace {

class GardenLoadTest : public PersistenceTest {
protected:
    /// Stores text, moves the clock secondsAway past its timestamp and loads it (before any frame).
    void LoadAfter(const std::string& text, double secondsAway) {
        settings.SetString(SaveSystem::SAVE_KEY, text);
        clock.Set(NewYear2026());
        clock.Advance(secondsAway);
        MakeSaveSystem().Load();
    }
    FruitPlantSpawner& OnlyPlant() {
        std::vector<FruitPlantSpawner*> plants = InGarden<FruitPlantSpawner>();
        EXPECT_EQ(plants.size(), 1u);
        return *plants.at(0);
    }
};

TEST_F(GardenLoadTest, TheExampleComesBackWithThirtySecondsAwayOnEveryTimer) {
    LogCapture log(true);
    LoadAfter(kExampleGarden, 30.0);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[SaveSystem] Load complete."));
    EXPECT_FALSE(log.Contains(LogLevel::Debug, "[SaveSystem] Saved.")) << "nothing asked for a save";

    std::vector<SeedGrowth*> seeds = InGarden<SeedGrowth>();
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_EQ(seeds[0]->itemId, "A");
    EXPECT_FLOAT_EQ(seeds[0]->timer, 42.5f);
    EXPECT_FLOAT_EQ(seeds[0]->SeedWeight(), 0.8f);
    EXPECT_EQ(seeds[0]->transform().position(), Vec3(1.5f, 0.2f, -3.0f));
    EXPECT_EQ(seeds[0]->transform().parent(), Root());

    FruitPlantSpawner& plant = OnlyPlant();
    EXPECT_EQ(plant.ID, "0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60");
    EXPECT_EQ(plant.transform().position(), Vec3(4.0f, 0.2f, -3.0f));
    EXPECT_EQ(plant.transform().localScale(), Vec3(1.1f, 1.1f, 1.1f));
    ASSERT_EQ(plant.states.size(), 2u);
    // The slot that held a fruit shows it again on the plant's first update, with its weight and growth
    // plus the time away (its countdown stands at the respawn interval, so it does not wait first).
    EXPECT_EQ(plant.states[0].timer, 10.0f);
    EXPECT_EQ(plant.states[0].preloadTimer, 38.0f);
    EXPECT_EQ(plant.states[0].preloadWeight, 1.2f);
    EXPECT_EQ(plant.states[0].instance.Get(), nullptr);
    // The empty slot counts on from its stored countdown plus the time away.
    EXPECT_FLOAT_EQ(plant.states[1].timer, 33.5f);
    EXPECT_EQ(plant.states[1].plantWeight, 0.9f);
    EXPECT_FALSE(plant.states[1].preloadTimer.has_value());

    // 33.5 s is past the 10 s respawn interval: the empty slot fills in the first frame, and the other
    // slot shows the same 1.2 kg fruit, ripe (38 s of a 24 s growth).
    Step();
    EXPECT_NE(plant.states[1].instance.Get(), nullptr);
    Step();  // the fruit's growth is set one frame after it is placed
    FruitGrowth* fruit = plant.states[0].instance.Get();
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->Weight(), 1.2f);
    EXPECT_FLOAT_EQ(fruit->GrowDuration(), 24.0f);
    EXPECT_TRUE(fruit->Matured());
}

TEST_F(GardenLoadTest, AnEmptySlotWithNoTimeAwayRefillsAfterTheRestOfItsCountdown) {
    LoadAfter(kExampleGarden, 0.0);
    FruitPlantSpawner& plant = OnlyPlant();
    RunSeconds(6.3);
    EXPECT_EQ(plant.states[1].instance.Get(), nullptr) << "3.5 + 6.3 s is short of 10 s";
    RunSeconds(0.4);
    EXPECT_NE(plant.states[1].instance.Get(), nullptr);
}

TEST_F(GardenLoadTest, ASeedGrownDuringTheTimeAwayMaturesWhileLoadingAndOneSaveFollowsTheLoad) {
    LogCapture log(true);
    LoadAfter(kExampleGarden, 120.0);
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    std::vector<std::string> lines;
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.text.rfind("[SaveSystem]", 0) == 0) lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"[SaveSystem] Load complete.", "[SaveSystem] Saved."}));
    SaveData data;
    ASSERT_TRUE(Json::Read(Stored(), data));
    EXPECT_TRUE(data.seeds.empty());
    ASSERT_EQ(data.fruitPlants.size(), 2u) << "the restored plant and the one the seed grew into";
    EXPECT_EQ(data.fruitPlants[1].position, Vec3(1.5f, 0.2f, -3.0f));
    EXPECT_EQ(data.fruitPlants[1].scaleFactor, 0.8f);
    ASSERT_GE(data.spawners.size(), 1u);
    EXPECT_EQ(data.spawners[0].spawnerID, "0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60");
    EXPECT_EQ(data.timestamp, 5250714242427387904 + 120LL * 10'000'000LL);
}

TEST_F(GardenLoadTest, ALooseFruitGetsItsWeightTimesItsItemsTimeAndGrowsOnFromItsTimerPlusTheTimeAway) {
    const std::string text =
        R"({"timestamp":5250714242427387904,"fruits":[{"itemId":"Cf","position":{"x":1.0,"y":0.0,"z":1.0},"timer":1.0,"weight":2.0},)"
        R"({"itemId":"Cf","position":{"x":2.0,"y":0.0,"z":1.0},"timer":1.0,"weight":0.04},)"
        R"({"itemId":"Nowhere","position":{"x":3.0,"y":0.0,"z":1.0},"timer":1.0,"weight":1.0}],)"
        R"("seeds":[{"itemId":"Gone","timer":1.0,"weight":1.0}]})";
    LoadAfter(text, 5.0);
    std::vector<FruitGrowth*> fruits = InGarden<FruitGrowth>();
    ASSERT_EQ(fruits.size(), 2u) << "records of unknown items are skipped";
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    EXPECT_EQ(fruits[0]->GrowDuration(), 20.0f);  // 2 kg x 10 s
    EXPECT_EQ(fruits[0]->Timer(), 6.0f);
    EXPECT_FALSE(fruits[0]->Matured());
    EXPECT_EQ(fruits[1]->Weight(), 0.1f);          // floored
    EXPECT_FLOAT_EQ(fruits[1]->GrowDuration(), 1.0f);
    EXPECT_TRUE(fruits[1]->Matured());
}

TEST_F(GardenLoadTest, ASeedSavedBeforeItRolledItsWeightRollsItWhenRestored) {
    // Planting saves the garden at once, before the new seed's first start rolls its weight, so a
    // game ended right after planting stores weight 0. The restored seed rolls a real weight: an
    // ordinary roll (90 > the 5 % rare chance) at half the variance: 0.1 + 1.9 x 0.3 = 0.67 kg.
    Random::QueueRolls({0.9f, 0.5f, 0.9f, 0.5f});
    const std::string text =
        R"({"timestamp":5250714242427387904,"seeds":[{"itemId":"C","position":{"x":1.0,"y":0.0,"z":1.0},"timer":0.0,"weight":0.0},)"
        R"({"itemId":"C","position":{"x":2.0,"y":0.0,"z":1.0},"timer":0.0,"weight":0.0}]})";
    LoadAfter(text, 0.0);
    std::vector<SeedGrowth*> seeds = InGarden<SeedGrowth>();
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_NEAR(seeds[0]->SeedWeight(), 0.67f, 1e-5f) << "not the 0.1 kg floor";
    EXPECT_NEAR(seeds[1]->SeedWeight(), 0.67f, 1e-5f);

    // Restored after the growing time, it matures during loading into a fruit of its rolled weight.
    Random::QueueRolls({0.9f, 0.5f});
    StartRuntime();
    LoadAfter(R"({"timestamp":5250714242427387904,"seeds":[{"itemId":"C","position":{"x":1.0,"y":0.0,"z":1.0},"timer":0.0,"weight":0.0}]})",
              60.0);
    std::vector<FruitGrowth*> fruits = InGarden<FruitGrowth>();
    ASSERT_EQ(fruits.size(), 1u);
    EXPECT_NEAR(fruits[0]->Weight(), 0.67f, 1e-5f);
}

TEST_F(GardenLoadTest, AStoredGardenThatCannotBeReadIsKeptAsideBeforeAnySaveReplacesIt) {
    for (const std::string broken : {R"({"timestamp":5250714242427387904,"seeds":[{"itemId":"A",)",
                                     R"([{"itemId":"A"}])", R"({"timestamp":1,"seeds":{"itemId":"A"}})"}) {
        StartRuntime();
        settings.SetString(SaveSystem::SAVE_KEY, broken);
        LogCapture log(true);
        MakeSaveSystem();
        GardenSaveHook::Save();  // asked for before the load: it must not replace the text first
        Step();
        EXPECT_EQ(settings.GetString(SaveSystem::UNREADABLE_KEY), broken);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "[SaveSystem] The stored garden cannot be read")) << broken;
        EXPECT_FALSE(log.Contains(LogLevel::Debug, "[SaveSystem] Load complete."));
        EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    }
    const std::string broken = R"({"timestamp":1,"seeds":{"itemId":"A"}})";

    // The garden goes on from the scene; its next save replaces the text, the kept copy stays.
    Instantiate(*seedA, Vec3(1.0f, 0.0f, 0.0f), Quat::identity, Root());
    GardenSaveHook::Save();
    SaveData data;
    ASSERT_TRUE(Json::Read(Stored(), data));
    EXPECT_EQ(data.seeds.size(), 1u);
    StartRuntime();
    EXPECT_EQ(settings.GetString(SaveSystem::UNREADABLE_KEY), broken);
}

TEST_F(GardenLoadTest, WithoutAGardenRootTheStoredGardenIsKeptAndNeverOverwritten) {
    settings.SetString(SaveSystem::SAVE_KEY, kExampleGarden);
    LogCapture log(true);
    MakeSaveSystem().root = nullptr;
    Step();
    GardenSaveHook::Save();
    EXPECT_EQ(Stored(), kExampleGarden);
    EXPECT_EQ(settings.GetString(SaveSystem::UNREADABLE_KEY), kExampleGarden);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "(no garden root)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SaveSystem] No garden root: the garden is not saved."));
    EXPECT_FALSE(log.Contains(LogLevel::Debug, "[SaveSystem] Saved."));
}

TEST_F(GardenLoadTest, PlantsBeyondTheSlotRecordsKeepAFreshIdAndFreshSlots) {
    const std::string text =
        R"({"timestamp":5250714242427387904,"spawners":[{"spawnerID":"first","slots":[{"slotIndex":0,"timer":4.0,"hasFruit":false,"weight":0.7},)"
        R"({"slotIndex":5,"timer":1.0},{"slotIndex":-1,"timer":1.0}]}],)"
        R"("fruitPlants":[{"itemId":"B","position":{"x":1.0,"y":0.0,"z":0.0},"scaleFactor":1.0},)"
        R"({"itemId":"B","position":{"x":2.0,"y":0.0,"z":0.0},"scaleFactor":1.0},)"
        R"({"itemId":"B","position":{"x":3.0,"y":0.0,"z":0.0},"scaleFactor":1.0}]})";
    LoadAfter(text, 0.0);
    Step();
    std::vector<FruitPlantSpawner*> plants = InGarden<FruitPlantSpawner>();
    ASSERT_EQ(plants.size(), 3u);
    EXPECT_EQ(plants[0]->ID, "first");
    ASSERT_EQ(plants[0]->states.size(), 2u);
    EXPECT_EQ(plants[0]->states[0].plantWeight, 0.7f);
    EXPECT_NEAR(plants[0]->states[0].timer, 4.0f + 1.0f / 60.0f, 1e-4f);
    for (int i : {1, 2}) {
        EXPECT_EQ(plants[i]->ID.size(), 36u);
        ASSERT_EQ(plants[i]->states.size(), 2u);
        EXPECT_EQ(plants[i]->states[0].plantWeight, 1.0f);
        EXPECT_NEAR(plants[i]->states[0].timer, 1.0f / 60.0f, 1e-4f);
    }
    EXPECT_NE(plants[1]->ID, plants[2]->ID);
}

TEST_F(GardenLoadTest, TimeInTheBackgroundIsCreditedToTheGardenLikeTimeAway) {
    LoadAfter(kExampleGarden, 0.0);
    RunSeconds(7.0);  // the empty slot (3.5 s of 10) has its young fruit, the other its restored one
    FruitPlantSpawner& plant = OnlyPlant();
    ASSERT_NE(plant.states[0].instance.Get(), nullptr);
    Destroy(plant.states[0].instance->gameObject());  // gone: that slot waits for its next fruit
    RunSeconds(1.0);
    SeedGrowth* seed = InGarden<SeedGrowth>().at(0);
    const float seedTimer = seed->timer;
    FruitGrowth* young = plant.states[1].instance.Get();
    ASSERT_NE(young, nullptr);
    const float youngTimer = young->Timer();

    rt->Resume(3.0);  // a short trip away is left alone
    EXPECT_EQ(seed->timer, seedTimer);

    rt->Resume(30.0);
    EXPECT_FLOAT_EQ(seed->timer, seedTimer + 30.0f);
    EXPECT_FLOAT_EQ(young->Timer(), std::min(youngTimer + 30.0f, young->GrowDuration()));
    EXPECT_GT(plant.states[0].timer, 30.0f) << "the slot waiting for its fruit counts the time too";

    rt->Resume(600.0);  // the seed matures on the way and saves the garden
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    SaveData data;
    ASSERT_TRUE(Json::Read(Stored(), data));
    EXPECT_TRUE(data.seeds.empty());
}

// Seeds that come up while the garden loads fill their plants' slots in the load itself: past the
// refill budget the waiting fruits' weights are rolled there, so the load's one save keeps them and
// no second save of the whole garden follows on the next frame. The garden ends as with every fruit
// made at once.
TEST_F(GardenLoadTest, SeedsComingUpWhileLoadingRollTheirWaitingFruitsIntoTheLoadsOneSave) {
    struct Seen {
        std::vector<float> stored;  // the slot weights of the save that followed the load
        std::vector<float> weights;
        std::vector<float> timers;
        int saves = 0;
    };
    std::string text = R"({"timestamp":5250714242427387904,"seeds":[)";
    for (int i = 0; i < 4; ++i) {
        if (i > 0) text += ",";
        text += R"({"itemId":"A","position":{"x":)" + std::to_string(2 * i) + R"(.0,"y":0.2,"z":1.0},"timer":10.0,"weight":0.8})";
    }
    text += "]}";
    auto run = [&](int budget) {
        StartRuntime();
        Random::InitState(3);
        LogCapture log(true);
        settings.SetString(SaveSystem::SAVE_KEY, text);
        clock.Set(NewYear2026());
        clock.Advance(600.0);
        SaveSystem& save = MakeSaveSystem();
        RefillBudget::For(save.root.Get())->fruitsPerFrame = budget;
        save.Load();
        Step();  // the load's frame, and its save
        Seen seen;
        SaveData data;
        EXPECT_TRUE(Json::Read(Stored(), data));
        for (const SpawnerSaveData& plant : data.spawners) {
            for (const SlotStateData& slot : plant.slots) {
                EXPECT_TRUE(slot.hasFruit) << "placed, or rolled and waiting";
                seen.stored.push_back(slot.weight);
            }
        }
        Step(20);
        for (const FruitPlantSpawner* plant : InGarden<FruitPlantSpawner>()) {
            for (const SlotState& slot : plant->states) {
                const FruitGrowth* fruit = slot.instance.Get();
                EXPECT_NE(fruit, nullptr);
                if (!fruit) continue;
                seen.weights.push_back(fruit->Weight());
                seen.timers.push_back(fruit->Timer());
            }
        }
        for (const LogCapture::Line& line : log.Lines()) seen.saves += line.text == "[SaveSystem] Saved." ? 1 : 0;
        return seen;
    };
    const Seen atOnce = run(1000);
    const Seen spread = run(1);
    EXPECT_EQ(spread.saves, 1);
    EXPECT_EQ(atOnce.saves, 1);
    ASSERT_EQ(spread.weights.size(), 8u);
    EXPECT_EQ(spread.weights, atOnce.weights);
    EXPECT_EQ(spread.stored, spread.weights) << "the waiting fruits' rolls are in the stored garden";
    EXPECT_EQ(atOnce.stored, atOnce.weights);
    for (size_t i = 0; i < spread.timers.size(); ++i) EXPECT_NEAR(spread.timers[i], atOnce.timers[i], 1e-3f) << i;
}

}  // namespace
}  // namespace verdant::test
