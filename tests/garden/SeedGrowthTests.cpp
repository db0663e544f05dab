// Seed growth: the weight roll, growth on the game clock, the tap information, watering through
// SetTimer, and maturing into a plant (with a fruit in every slot) or a ripe loose fruit.
#include "GardenFixture.h"

#include "platform/log/Log.h"

namespace verdant::test {
namespace {

// Follows seeds from planting to their end: a seed gets its weight when it starts, its timer
// advances with the frames, and reaching full growth replaces it with a plant or a loose fruit
// under the garden. Tests either let time run or jump ahead with SetTimer, which matures a
// finished seed inside the call. Plants fill their slots in a later frame, so the number of saves
// depends on how many steps have run. Queued rolls make the random weights exact and must be
// queued before the step that uses them.
class SeedGrowthTest : public GardenTest {
protected:
    /// A seed planted in the garden, with a preset weight (0: rolled when it starts).
    SeedGrowth& Seed(const Template* t, float weight, Vec3 at = Vec3(1, 0, 2)) {
        GameObject* go = Instantiate(*t, at, Quat::identity, &garden->transform());
        SeedGrowth& seed = *go->GetComponent<SeedGrowth>();
        // Set before the first Step, because starting is when a weight of 0 is replaced by a roll.
        // The seed is parented to the garden, where Plants() and the other searches look.
        seed.seedWeight = weight;
        return seed;
    }
    std::vector<FruitPlantSpawner*> Plants() { return garden->GetComponentsInChildren<FruitPlantSpawner>(); }
};

// The first roll times 100 is compared with the rare chance, and the second places the weight in
// the chosen range. A rare seed runs from the maximum to the maximum times the multiplier; an
// ordinary one scales the second roll by the variance first. So 0.06 gives 6, above 5, and 0.5 x
// 0.6 = 0.3 lands at 0.67 kg.
TEST_F(SeedGrowthTest, TheWeightRollIsUsuallyLowAndRarelyOversized) {
    SeedGrowth& seed = Seed(tomatoSeed, 1.0f);
    Step();
    struct Case {
        float r, t, weight;
    };
    // Catalogue defaults: 0.1 to 2.0 kg, rare chance 5, multiplier 1.5, variance 0.6.
    const Case cases[] = {
        {0.05f, 0.5f, 2.5f},   // r = 5 <= 5: from 2.0 to 3.0
        {0.0f, 1.0f, 3.0f},    // r = 0: the largest rare seed
        {0.06f, 0.5f, 0.67f},  // t = 0.3: 0.1 + 1.9 x 0.3
        {0.5f, 1.0f, 1.24f},   // t = 0.6, the most an ordinary roll gives
        {1.0f, 0.0f, 0.1f},    // t = 0
    };
    for (const Case& c : cases) {
        Random::QueueRolls({c.r, c.t});
        EXPECT_NEAR(seed.GenerateSeedWeight(), c.weight, 1e-5f) << c.r;
    }
}

TEST_F(SeedGrowthTest, AnUnweighedSeedRollsWhenStartedAndARestoredOneDoesNot) {
    SeedGrowth& fresh = Seed(tomatoSeed, 0.0f);
    SeedGrowth& restored = Seed(tomatoSeed, 0.0f, Vec3(5, 0, 5));
    // The setter raises 0.02 to 0.1. The weight is then no longer 0, so starting leaves it alone.
    restored.SetSeedWeight(0.02f);
    restored.SetTimer(12.0f);
    EXPECT_FLOAT_EQ(restored.SeedWeight(), 0.1f) << "restored weights never go below 0.1";
    // One seed's worth of rolls. The fresh seed reaching 0.67 with the queue empty shows that both
    // rolls went to it and none to the restored seed.
    Random::QueueRolls({0.06f, 0.5f});
    Step();
    EXPECT_NEAR(fresh.SeedWeight(), 0.67f, 1e-5f);
    EXPECT_EQ(Random::QueuedRollCount(), 0);
    EXPECT_NEAR(restored.Timer(), 12.0f + 1.0f / 60.0f, 1e-4f) << "the loader's timer stays and grows on";
}

TEST_F(SeedGrowthTest, ASixtySecondSeedShowsHalfItsGrowthAtThirtySecondsAndMaturesAtSixty) {
    GameManager& gm = MakeGameManager();
    SeedGrowth& seed = Seed(tomatoSeed, 1.5f);
    Step();
    GrowVisual& visual = *seed.GetComponentInChildren<GrowVisual>();
    // The visual's scales carry the weight: at 1.5 kg the seed grows from 0.15 to 1.5.
    EXPECT_FLOAT_EQ(visual.startScale.x, 0.15f);
    EXPECT_FLOAT_EQ(visual.endScale.x, 1.5f);
    EXPECT_EQ(seed.transform().localScale(), Vec3(1.5f, 1.5f, 1.5f)) << "stage displays scale the seed object";
    // The Step above already grew the seed by one frame, so one frame less brings it to exactly 30
    // seconds.
    RunSeconds(30.0 - 1.0 / 60.0);
    EXPECT_NEAR(seed.Progress(), 0.5f, 1e-3f);
    seed.MouseDownEvent();
    EXPECT_EQ(gm.plantNameText->text, "Tomato Seed");
    EXPECT_EQ(gm.plantProgressText->text, "50%");
    EXPECT_EQ(saves, 0);

    Ref<SeedGrowth> alive(seed);
    // Stops at 59.9 seconds. The 0.2 seconds after that cross the 60 second mark and leave enough
    // frames for the plant to fill its slots, which brings the second save.
    RunSeconds(29.9);
    EXPECT_TRUE(alive) << "not yet grown";
    EXPECT_TRUE(Plants().empty());
    RunSeconds(0.2);
    EXPECT_FALSE(alive);
    ASSERT_EQ(Plants().size(), 1u);
    EXPECT_EQ(saves, 2) << "the plant in its frame, its first fruits in the next";
}

TEST_F(SeedGrowthTest, AReusableSeedGrowsIntoAPlantOfItsWeightWithAYoungFruitInEverySlot) {
    // The save the maturing seed asks for sees the plant and no longer the seed.
    int seedsAtSave = -1, plantsAtSave = -1;
    // Runs inside each save and overwrites both counts. They are checked before the next Step, so
    // they still describe the save made by the maturing seed.
    onSave = [&] {
        seedsAtSave = static_cast<int>(garden->GetComponentsInChildren<SeedGrowth>().size());
        plantsAtSave = static_cast<int>(garden->GetComponentsInChildren<FruitPlantSpawner>().size());
    };
    SeedGrowth& seed = Seed(tomatoSeed, 1.5f, Vec3(4, 0, -3));
    Step();
    seed.SetTimer(seed.Timer() + 180.0f);  // watering
    EXPECT_TRUE(seed.gameObject().IsDestroyed()) << "matured at once";
    EXPECT_EQ(seedsAtSave, 0);
    EXPECT_EQ(plantsAtSave, 1);
    ASSERT_EQ(Plants().size(), 1u);
    FruitPlantSpawner& plant = *Plants()[0];
    EXPECT_EQ(plant.transform().position(), Vec3(4, 0, -3));
    EXPECT_EQ(plant.transform().localScale(), Vec3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(plant.transform().rotation(), Quat::identity);

    // Queued only after the seed has matured, so these six rolls go to the fruits in the plant's
    // three slots. The weights below are listed in slot order.
    Random::QueueRolls({0.1f, 0.0f, 0.7f, 0.5f, 0.9f, 0.0f});
    Step(2);  // the plant starts, then fills its slots
    ASSERT_EQ(plant.states.size(), 3u);
    const float weights[] = {1.5f, 0.8f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        FruitGrowth* fruit = plant.states[i].instance;
        ASSERT_NE(fruit, nullptr) << i;
        EXPECT_FLOAT_EQ(fruit->Weight(), weights[i]);
        EXPECT_FALSE(fruit->Matured());
        EXPECT_FLOAT_EQ(plant.states[i].plantWeight, weights[i]);
    }
    EXPECT_EQ(saves, 2) << "the plant, then its three new fruits in one save";
}

TEST_F(SeedGrowthTest, ASingleUseSeedBecomesOneRipeFruitWithTheWeightFloor) {
    // Writing the weight field directly bypasses the floor in SetSeedWeight, so the seed really
    // weighs 0.05. The fruit reports 0.1, yet its object and visual are still scaled by 0.05.
    SeedGrowth& seed = Seed(carrotSeed, 0.05f, Vec3(-2, 0, 1));
    Step();
    seed.SetTimer(30.0f);
    std::vector<FruitGrowth*> fruits = garden->GetComponentsInChildren<FruitGrowth>();
    ASSERT_EQ(fruits.size(), 1u);
    FruitGrowth& fruit = *fruits[0];
    EXPECT_TRUE(fruit.Matured());
    EXPECT_FLOAT_EQ(fruit.Weight(), 0.1f);
    EXPECT_FLOAT_EQ(fruit.GrowDuration(), 1.0f);
    EXPECT_EQ(fruit.PlantName(), "Carrot");
    EXPECT_EQ(fruit.transform().position(), Vec3(-2, 0, 1));
    EXPECT_FLOAT_EQ(fruit.transform().localScale().x, 0.05f);
    GrowVisual& visual = *fruit.GetComponentInChildren<GrowVisual>();
    EXPECT_FLOAT_EQ(visual.startScale.x, 0.3f * 0.05f) << "the seed record's scales times the weight";
    EXPECT_FLOAT_EQ(visual.endScale.x, 2.0f * 0.05f);
    EXPECT_EQ(saves, 1);

    fruit.MouseDownEvent();
    ASSERT_EQ(Entries("Carrot").size(), 1u);
    EXPECT_FLOAT_EQ(Entries("Carrot")[0]->weight, 0.1f);
}

TEST_F(SeedGrowthTest, SeedsThatCannotGrowSayWhy) {
    LogCapture log(true);
    GameObject& blank = *Instantiate(*tomatoSeed, Vec3::zero, Quat::identity, &garden->transform());
    SeedGrowth& unnamed = *blank.GetComponent<SeedGrowth>();
    // Cleared before the first Step, since the empty id is noticed at start, where the component
    // logs an error and disables itself.
    unnamed.itemId.clear();
    SeedGrowth& unknown = Seed(tomatoSeed, 1.0f);
    unknown.itemId = "Nothing";
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[SeedGrowth] itemId пуст при старте"));
    EXPECT_FALSE(unnamed.enabled());
    // Longer than the 60 seconds in which a known tomato seed of 1.5 kg matures. The unknown
    // item's duration is 0, which must not count as already grown.
    RunSeconds(70);
    EXPECT_FALSE(unknown.gameObject().IsDestroyed()) << "an unknown item never grows";
    EXPECT_EQ(unknown.PlantName(), "Unknown");
    EXPECT_FLOAT_EQ(unknown.GrowDuration(), 0.0f);

    // A seed whose record has no plant template disappears when grown, with a warning and no save.
    GameObject* bare = Instantiate(*tomatoSeed, Vec3::zero, Quat::identity, &garden->transform());
    bare->GetComponent<SeedGrowth>()->itemId = "Bare Seed";
    Step();
    // Enough growth to finish this seed, so the missing template is met inside the call and the
    // object is destroyed without a Step.
    bare->GetComponent<SeedGrowth>()->SetTimer(5.0f);
    EXPECT_TRUE(bare->IsDestroyed());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[SeedGrowth] У растения Bare Seed не назначен plant."));
    EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace verdant::test
