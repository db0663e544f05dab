// Fruit-bearing plants: slot trimming, weight rolls and growth times, respawn after a harvest, the
// tap harvest with its one-time tutorial report, and the weight and duration floors.
#include "GardenFixture.h"

#include <algorithm>
#include <regex>
#include <set>

namespace verdant::test {
namespace {

class FruitPlantTest : public GardenTest {
protected:
    // Creates the plant under the garden root and returns it before its first frame, so a test can
    // still change its fields or queue rolls that its start will use.
    FruitPlantSpawner& Plant(const Template* t, Vec3 at = Vec3::zero) {
        GameObject* go = Instantiate(*t, at, Quat::identity, &garden->transform());
        return *go->GetComponent<FruitPlantSpawner>();
    }
    // Counts through the refs, so a slot whose fruit was harvested or destroyed counts as empty.
    static int Fruits(const FruitPlantSpawner& plant) {
        return static_cast<int>(std::count_if(plant.states.begin(), plant.states.end(),
                                              [](const SlotState& s) { return s.instance.Get() != nullptr; }));
    }
};

TEST_F(FruitPlantTest, APlantWithNineOrMoreSlotPointsShowsEightOfThemAndSmallerOnesKeepAll) {
    struct Case {
        int points, kept;
    };
    // Nine is the smallest number that gets trimmed and eight the largest that is left whole, so
    // both sides of the limit are covered.
    for (const Case c : {Case{12, 8}, Case{9, 8}, Case{8, 8}, Case{6, 6}}) {
        FruitPlantSpawner& plant = Plant(PlantTemplate(c.points));
        std::vector<Transform*> before;
        for (const Ref<Transform>& s : plant.slots) before.push_back(s.Get());
        Step();
        ASSERT_EQ(static_cast<int>(plant.slots.size()), c.kept) << c.points;
        EXPECT_EQ(static_cast<int>(plant.states.size()), c.kept);
        std::set<Transform*> distinct;
        for (const Ref<Transform>& s : plant.slots) {
            distinct.insert(s.Get());
            EXPECT_NE(std::find(before.begin(), before.end(), s.Get()), before.end());
        }
        EXPECT_EQ(static_cast<int>(distinct.size()), c.kept) << "no point taken twice";
        // Every kept slot fills once its countdown reaches the respawn interval.
        RunSeconds(10.1);
        EXPECT_EQ(Fruits(plant), c.kept) << c.points;
    }
}

TEST_F(FruitPlantTest, StatesMadeBeforeTheFirstStartMatchTheKeptSlots) {
    // The garden loader asks for the states right after creating the plant, before it starts.
    FruitPlantSpawner& plant = Plant(PlantTemplate(12));
    // This call already trims the slots, because states are matched to slots by index. Trimming
    // again at the start could pair a stored state with another point.
    plant.InitStatesIfNeeded();
    EXPECT_EQ(plant.slots.size(), 8u);
    EXPECT_EQ(plant.states.size(), 8u);
    std::vector<Transform*> kept;
    for (const Ref<Transform>& s : plant.slots) kept.push_back(s.Get());
    Step();
    std::vector<Transform*> after;
    for (const Ref<Transform>& s : plant.slots) after.push_back(s.Get());
    EXPECT_EQ(after, kept) << "the start does not choose again";
    EXPECT_EQ(plant.states.size(), 8u);
}

TEST_F(FruitPlantTest, TrimmingKeepsTheDrawnPointsInDrawingOrder) {
    FruitPlantSpawner& plant = Plant(PlantTemplate(12));
    std::vector<Transform*> before;
    for (const Ref<Transform>& s : plant.slots) before.push_back(s.Get());
    // Each roll picks from the points not yet taken: 0 -> first, 1 -> last of what is left.
    Random::QueueRolls({0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f});
    Step();
    // Candidates 0..11: take 0; 1..11 take 11; 1..10 take 1; 2..10 take 10; 2..9 (8 left) pick 4 -> 6;
    // then 2, 3, 4.
    std::vector<Transform*> expected = {before[0], before[11], before[1], before[10],
                                        before[6], before[2], before[3], before[4]};
    std::vector<Transform*> kept;
    for (const Ref<Transform>& s : plant.slots) kept.push_back(s.Get());
    // Compared as ordered lists: after trimming, a slot's index follows the order of drawing and
    // no longer the order of the points on the plant.
    EXPECT_EQ(kept, expected);
}

TEST_F(FruitPlantTest, WeightRollsGiveTheTopWeightOrTheLowerRangeAndGrowthTimeFollowsTheWeight) {
    // u1 chooses the kind of weight and u2 places it. At 0.1 the fruit gets the top weight of 1.5;
    // from 0.2 on, u2 runs from 0.5 to 1.1 kg. For 0.7 and 0.5 that is 0.5 + 0.5 x 0.6 = 0.8 kg,
    // and 0.8 x 20 = 16 s.
    struct Case {
        float u1, u2, weight, duration;
    };
    // Tomato: 0.5 to 1.5 kg, 20 s per kilogram.
    const Case cases[] = {{0.1f, 0.9f, 1.5f, 30.0f}, {0.7f, 0.5f, 0.8f, 16.0f}, {0.2f, 0.0f, 0.5f, 10.0f},
                          {0.99f, 1.0f, 1.1f, 22.0f}};
    FruitPlantSpawner& plant = Plant(tomatoPlant);
    Step();
    for (const Case& c : cases) {
        // Takes away the fruit of the case before, so that fruits do not pile up on slot 0. The
        // first pass finds none.
        if (FruitGrowth* old = plant.states[0].instance) Destroy(old->gameObject());
        Random::QueueRolls({c.u1, c.u2});
        FruitGrowth* fruit = plant.SpawnFruit(0);
        ASSERT_NE(fruit, nullptr);
        EXPECT_FLOAT_EQ(fruit->Weight(), c.weight) << c.u1;
        EXPECT_FLOAT_EQ(fruit->GrowDuration(), c.duration) << c.u1;
        EXPECT_EQ(fruit->PlantName(), "Tomato");
        EXPECT_FLOAT_EQ(plant.states[0].plantWeight, c.weight);
        EXPECT_EQ(fruit->transform().parent(), &plant.transform());
        // The display grows from the record's scales times the weight.
        EXPECT_NEAR(fruit->GetComponentInChildren<GrowVisual>()->endScale.y, 2.0f * c.weight, 1e-5f);
    }
}

TEST_F(FruitPlantTest, A0Point8KgFruitRipensSixteenSecondsAfterItIsPlaced) {
    FruitPlantSpawner& plant = Plant(tomatoPlant, Vec3(2, 0, 3));
    Step();
    // These rolls give 0.8 kg, and at 20 s per kilogram the fruit needs 16 s.
    Random::QueueRolls({0.7f, 0.5f});
    FruitGrowth* fruit = plant.SpawnFruit(1);
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->transform().position(), plant.slots[1]->position());
    Step();  // the fruit starts, and its timer is set to 0 one frame after it was placed
    EXPECT_FLOAT_EQ(fruit->Timer(), 0.0f);
    // The two steps end at 950 and 970 frames, on either side of frame 960, where the 16 s are up.
    Step(950);  // 15.83 s
    EXPECT_FALSE(fruit->Matured());
    Step(20);  // 16.17 s
    EXPECT_TRUE(fruit->Matured());
    EXPECT_FLOAT_EQ(fruit->GetComponentInChildren<GrowVisual>()->transform().lossyScale().y, 1.6f);
}

TEST_F(FruitPlantTest, ATappedFruitIsReplacedByAYoungOneAfterTheRespawnInterval) {
    FruitPlantSpawner& plant = Plant(tomatoPlant);
    Step();
    FruitGrowth* fruit = plant.SpawnFruit(0, 100.0f, 1.2f);  // ripe at once (clamped to its 24 s)
    EXPECT_EQ(saves, 1) << "a new fruit's weight and growth are saved";
    // A spawned fruit takes up its starting timer when it starts, so ripeness is checked only
    // after a frame.
    Step();
    ASSERT_TRUE(fruit->Matured());
    int harvested = 0;
    fruit->OnHarvest.AddListener([&] { ++harvested; });
    fruit->MouseDownEvent();
    EXPECT_EQ(harvested, 1);
    EXPECT_EQ(plant.states[0].instance.Get(), nullptr);
    ASSERT_EQ(Entries("Tomato").size(), 1u);
    EXPECT_FLOAT_EQ(Entries("Tomato")[0]->weight, 1.2f);
    // The spawn gave the first save and the harvest the second. Both happen between frames, where
    // the fixture counts each request, so the harvest must ask just once.
    EXPECT_EQ(saves, 2);

    // The countdown begins at the harvest and counts up to the tomato's respawn interval of 10 s,
    // so the slot is still empty at 9.9 s and filled at 10.1 s.
    RunSeconds(9.9);
    EXPECT_EQ(plant.states[0].instance.Get(), nullptr);
    EXPECT_NEAR(plant.states[0].timer, 9.9f, 0.02f);
    RunSeconds(0.2);
    FruitGrowth* next = plant.states[0].instance;
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->Matured());
    // The new fruit starts from zero, so its timer cannot exceed the 0.2 s just run, and the
    // slot's own countdown is back at 0.
    EXPECT_LT(next->Timer(), 0.2f);
    EXPECT_FLOAT_EQ(plant.states[0].timer, 0.0f);
}

TEST_F(FruitPlantTest, OnlyTheFirstTapHarvestEverReportsTheTutorialStep) {
    FruitPlantSpawner& plant = Plant(tomatoPlant);
    Step();
    for (int i = 0; i < 2; ++i) plant.SpawnFruit(i, 100.0f, 1.0f);
    Step();
    plant.states[0].instance->MouseDownEvent();
    EXPECT_EQ(reports, std::vector<int>{3});
    // The mark in the settings store is what keeps the next harvest from reporting the step again.
    EXPECT_EQ(settings.GetInt("tutor_step_3"), 1);
    plant.states[1].instance->MouseDownEvent();
    EXPECT_EQ(reports, std::vector<int>{3}) << "reported once";
    EXPECT_EQ(Entries("Tomato").size(), 2u);

    // A device that already reported it never reports again.
    settings.SetInt("tutor_step_3", 1);
    plant.SpawnFruit(2, 100.0f, 1.0f);
    Step();
    plant.states[2].instance->MouseDownEvent();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(FruitPlantTest, TappingAnUnripeFruitShowsItsProgressAndTakesNothing) {
    GameManager& gm = MakeGameManager();
    FruitPlantSpawner& plant = Plant(tomatoPlant);
    Step();
    // A fruit of 1.2 kg takes 1.2 x 20 = 24 s, so a timer of 6 s is a quarter of its growth. The
    // one frame that follows adds too little to change the shown 25%.
    FruitGrowth* fruit = plant.SpawnFruit(0, 6.0f, 1.2f);  // 6 of 24 s
    Step();
    // Taken after the spawn, which saves by itself, so that only a save caused by the tap would
    // show.
    const int savesBefore = saves;
    fruit->MouseDownEvent();
    EXPECT_EQ(gm.currentPlant.Get(), static_cast<IPlantInfoProvider*>(fruit));
    EXPECT_EQ(gm.plantProgressText->text, "25%");
    EXPECT_FALSE(fruit->gameObject().IsDestroyed());
    EXPECT_TRUE(Entries("Tomato").empty());
    EXPECT_EQ(saves, savesBefore);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FruitPlantTest, WeightAndDurationFloorsAndSetTimerGoingBack) {
    FruitPlantSpawner& plant = Plant(tomatoPlant);
    Step();
    FruitGrowth* light = plant.SpawnFruit(0, std::nullopt, 0.02f);
    EXPECT_FLOAT_EQ(light->Weight(), 0.1f);
    // The floor of 0.1 kg applies to the weight but not to the time, which comes from the
    // requested 0.02 kg; the floored weight would give 2 s.
    EXPECT_FLOAT_EQ(light->GrowDuration(), 0.4f) << "0.02 x 20 s";
    // 0.001 x 20 is 0.02 s, which is below the shortest duration, so 0.1 s is used.
    plant.states[1].preloadWeight = 0.001f;
    FruitGrowth* tiny = plant.SpawnFruit(1);
    EXPECT_FLOAT_EQ(tiny->GrowDuration(), 0.1f) << "never below 0.1 s";
    // A stored weight is good for one fruit: it is cleared when used, so the slot's next fruit
    // does not inherit it.
    EXPECT_FALSE(plant.states[1].preloadWeight.has_value());

    FruitGrowth* fruit = plant.SpawnFruit(2, 0.0f, 1.0f);
    Step();
    fruit->SetTimer(5.0f);
    // The timer may also go back, not just forward: after 5 s it has to accept 0 again.
    fruit->SetTimer(0.0f);
    EXPECT_FALSE(fruit->Matured());
    EXPECT_FLOAT_EQ(fruit->Timer(), 0.0f);
    fruit->SetTimer(25.0f);
    EXPECT_TRUE(fruit->Matured());
    EXPECT_FLOAT_EQ(fruit->Timer(), 20.0f) << "clamped to its duration";
}

TEST_F(FruitPlantTest, AGrowingFruitsSizeTrailsItsGrowthByLessThanAStepAndFollowsSetTimerAtOnce) {
    FruitPlantSpawner& plant = Plant(tomatoPlant);
    Step();
    FruitGrowth* fruit = plant.SpawnFruit(0, 0.0f, 1.0f);  // 20 s, world height 0.2 -> 2.0
    ASSERT_NE(fruit, nullptr);
    Step();
    Transform& shown = fruit->GetComponentInChildren<GrowVisual>()->transform();
    // The height runs from 0.2 to 2.0, a span of 1.8, in line with the timer: at 10 of 20 s it is
    // 0.2 + 0.9 = 1.1.
    auto exactHeight = [&] { return 0.2f + 1.8f * fruit->Timer() / 20.0f; };
    // The display moves in kScaleSteps equal steps instead of a little each frame, so one step is
    // the most it may lag behind.
    const float step = 1.8f / static_cast<float>(GrowVisual::kScaleSteps);
    int moves = 0;
    for (int frame = 0; frame < 600; ++frame) {  // the first 10 s
        // Cleared before each frame, so that the flag read afterwards tells of a move made in that
        // frame alone.
        shown.hasChanged = false;
        Step();
        moves += shown.hasChanged ? 1 : 0;
        const float height = shown.lossyScale().y;
        // Steps are rounded down, so apart from float error the display may lag behind the growth
        // but not run ahead of it.
        ASSERT_LE(height, exactHeight() + 1e-4f) << "frame " << frame;
        ASSERT_GE(height, exactHeight() - step - 1e-4f) << "frame " << frame;
    }
    // 600 frames are 10 of the 20 s. The tolerance of one step covers the frame already run before
    // the loop.
    EXPECT_NEAR(moves, GrowVisual::kScaleSteps / 2, 1) << "half the growth, half the steps";
    // Set back (a loaded garden) or forward (watered): the display shows the new size in the same call.
    for (float timer : {2.0f, 15.0f, 20.0f}) {
        SCOPED_TRACE(timer);
        fruit->SetTimer(timer);
        // Checked before any frame runs, and against the exact height: SetTimer itself updates the
        // display and does not wait for the next step.
        EXPECT_NEAR(shown.lossyScale().y, exactHeight(), 1e-4f);
        Step();
        EXPECT_NEAR(shown.lossyScale().y, exactHeight(), step);
    }
    EXPECT_TRUE(fruit->Matured());
    EXPECT_NEAR(shown.lossyScale().y, 2.0f, 1e-5f);
    // A new duration counts from the same timer: the next frame shows the growth it means.
    FruitGrowth* other = plant.SpawnFruit(1, 10.0f, 1.0f);
    Step(2);
    Transform& otherShown = other->GetComponentInChildren<GrowVisual>()->transform();
    // The timer of about 10 s was half of 20 s but is a quarter of 40 s, so the height has to
    // shrink from about 1.1 to about 0.65.
    other->SetGrowDuration(40.0f);
    Step();
    EXPECT_NEAR(otherShown.lossyScale().y, 0.2f + 1.8f * other->Timer() / 40.0f, step);
    EXPECT_FALSE(other->Matured());
}

TEST_F(FruitPlantTest, APreloadedSlotShowsItsStoredFruitAfterTheCountdown) {
    FruitPlantSpawner& plant = Plant(tomatoPlant);
    Step();
    // Far beyond the 24 s that 1.2 kg takes, so the fruit is ripe as soon as it has started.
    plant.states[0].preloadTimer = 8.0f + 300.0f;
    plant.states[0].preloadWeight = 1.2f;
    // A stored fruit does not shorten the wait: the slot stays empty until the respawn interval of
    // 10 s has passed.
    RunSeconds(9.9);
    EXPECT_EQ(plant.states[0].instance.Get(), nullptr);
    RunSeconds(0.2);
    FruitGrowth* fruit = plant.states[0].instance;
    ASSERT_NE(fruit, nullptr);
    EXPECT_FLOAT_EQ(fruit->Weight(), 1.2f);
    Step();
    EXPECT_TRUE(fruit->Matured());
}

TEST_F(FruitPlantTest, ANewPlantGetsAGuidAndKeepsAStoredOne) {
    FruitPlantSpawner& fresh = Plant(tomatoPlant);
    GameObject* restoredObject = Instantiate(*tomatoPlant, Vec3::zero, Quat::identity, nullptr);
    FruitPlantSpawner& restored = *restoredObject->GetComponent<FruitPlantSpawner>();
    // Set before the first frame, as for a plant read from a save; the start may fill in an ID
    // only where there is none.
    restored.ID = "0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60";
    Step();
    EXPECT_TRUE(std::regex_match(fresh.ID, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << fresh.ID;
    EXPECT_EQ(restored.ID, "0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60");
    EXPECT_NE(FruitPlantSpawner::NewGuid(), FruitPlantSpawner::NewGuid());
    EXPECT_EQ(fresh.FruitItemId(), "Tomato");
}

TEST_F(FruitPlantTest, AnUnknownItemNeverCountsDownAndAMissingPointNeverFills) {
    FruitPlantSpawner& unknown = Plant(tomatoPlant);
    // The catalogue has no such item, so there is no respawn interval to count towards and the
    // timer has to stay at 0.
    unknown.itemId = "Nothing";
    FruitPlantSpawner& gap = Plant(tomatoPlant);
    // One of the plant's three points is destroyed before the start, so two fruits are the most it
    // can bear.
    Destroy(gap.slots[1]->gameObject());
    Step();
    RunSeconds(10.5);
    EXPECT_FLOAT_EQ(unknown.states[0].timer, 0.0f);
    EXPECT_EQ(Fruits(unknown), 0);
    EXPECT_EQ(Fruits(gap), 2);
    // Slot 1 has lost its point and index 7 lies beyond the three slots; both give null instead of
    // a fruit.
    EXPECT_EQ(gap.SpawnFruit(1), nullptr);
    EXPECT_EQ(gap.SpawnFruit(7), nullptr);
}

}  // namespace
}  // namespace verdant::test
