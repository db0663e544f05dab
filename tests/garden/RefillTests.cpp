// Slot refills spread over frames: when more slots come due at once than the garden's refill budget
// allows in one frame (a long absence, a garden just loaded), the rest wait for later frames, and the
// garden it ends with is the one it would have had with
// every fruit made in that first frame: the same fruits in the same slots, the weights of the same
// rolls, the same growth.
#include "GardenFixture.h"

#include "garden/RefillBudget.h"

#include <algorithm>
#include <vector>

namespace verdant::test {
namespace {

class RefillTest : public GardenTest {
protected:
    struct SlotSeen {
        bool hasFruit = false;
        float weight = 0.0f;
        float timer = 0.0f;
    };

    /// How many of the plants' slots hold a fruit.
    static int Filled(const std::vector<FruitPlantSpawner*>& plants) {
        int filled = 0;
        for (const FruitPlantSpawner* plant : plants) {
            for (const SlotState& s : plant->states) filled += s.instance ? 1 : 0;
        }
        return filled;
    }

    /// Every slot's fruit of the plants, which are then taken out of the garden.
    std::vector<SlotSeen> SeeAndClear(const std::vector<FruitPlantSpawner*>& plants) {
        std::vector<SlotSeen> seen;
        for (FruitPlantSpawner* plant : plants) {
            for (const SlotState& s : plant->states) {
                SlotSeen slot;
                if (const FruitGrowth* f = s.instance.Get()) slot = {true, f->Weight(), f->Timer()};
                seen.push_back(slot);
            }
            Destroy(plant->gameObject());
        }
        Step();
        return seen;
    }

    /// Three 8-slot plants whose slots all come due in one frame, two of them with a fruit restored by
    /// the loader (stored weight and growth) and the rest rolling theirs; run for a fixed number of
    /// frames with the given refill budget. Returns every slot's fruit; worstFrame gets the most fruits
    /// the garden made in one frame.
    std::vector<SlotSeen> Run(int budget, int& worstFrame) {
        Random::InitState(11);
        const Template* plantTemplate = PlantTemplate(8);
        std::vector<FruitPlantSpawner*> plants;
        for (int p = 0; p < 3; ++p) {
            GameObject* go = Instantiate(*plantTemplate, Vec3(3.0f * static_cast<float>(p), 0, 0), Quat::identity,
                                         &garden->transform());
            FruitPlantSpawner& plant = *go->GetComponent<FruitPlantSpawner>();
            plant.InitStatesIfNeeded();
            plants.push_back(&plant);
        }
        plants[0]->states[5].preloadWeight = 0.9f;
        plants[0]->states[5].preloadTimer = 4.0f;
        plants[2]->states[0].preloadWeight = 1.4f;
        plants[2]->states[0].preloadTimer = 40.0f;  // ripe when it comes
        RefillBudget::For(&garden->transform())->fruitsPerFrame = budget;
        int before = 0;
        worstFrame = 0;
        for (int frame = 0; frame < 60 * 10 + 40; ++frame) {
            Step();
            Random::Value();  // the rest of the game rolls too, between the frames
            const int now = Filled(plants);
            worstFrame = std::max(worstFrame, now - before);
            before = now;
        }
        return SeeAndClear(plants);
    }
};

TEST_F(RefillTest, SlotsDueBeyondTheBudgetFillInLaterFramesAndEndAsIfAllWereMadeAtOnce) {
    int worstAtOnce = 0, worstSpread = 0;
    const std::vector<SlotSeen> atOnce = Run(1000, worstAtOnce);
    const std::vector<SlotSeen> spread = Run(5, worstSpread);
    EXPECT_EQ(worstAtOnce, 24) << "the reference makes every fruit in one frame";
    EXPECT_EQ(worstSpread, 5);
    ASSERT_EQ(spread.size(), atOnce.size());
    for (size_t i = 0; i < spread.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(atOnce[i].hasFruit);
        ASSERT_TRUE(spread[i].hasFruit);
        EXPECT_EQ(spread[i].weight, atOnce[i].weight) << "the same roll";
        EXPECT_NEAR(spread[i].timer, atOnce[i].timer, 1e-3f) << "the same growth";
    }
    EXPECT_EQ(spread[5].weight, 0.9f) << "a restored fruit keeps its stored weight";
    EXPECT_NEAR(spread[16].timer, 28.0f, 1e-4f) << "and one ripe when restored stays ripe (1.4 kg x 20 s)";
}

// Seeds coming up into plants together (a long absence) fill the new plants' slots within the budget
// too, with the same end.
TEST_F(RefillTest, PlantsComingUpTogetherFillWithinTheBudgetAndEndTheSame) {
    auto run = [&](int budget, int& worst) {
        Random::InitState(5);
        RefillBudget::For(&garden->transform())->fruitsPerFrame = budget;
        std::vector<SeedGrowth*> seeds;
        for (int i = 0; i < 4; ++i) {
            GameObject* go = Instantiate(*tomatoSeed, Vec3(2.0f * static_cast<float>(i), 0, 5), Quat::identity,
                                         &garden->transform());
            seeds.push_back(go->GetComponent<SeedGrowth>());
        }
        Step();  // started: weights rolled
        for (SeedGrowth* seed : seeds) seed->SetTimer(1000.0f);  // all come up in this frame
        int before = 0;
        worst = 0;
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            Random::Value();
            const int now = Filled(world().FindObjectsOfType<FruitPlantSpawner>());
            worst = std::max(worst, now - before);
            before = now;
        }
        return SeeAndClear(world().FindObjectsOfType<FruitPlantSpawner>());
    };
    int worstAtOnce = 0, worstSpread = 0;
    const std::vector<SlotSeen> atOnce = run(1000, worstAtOnce);
    const std::vector<SlotSeen> spread = run(2, worstSpread);
    EXPECT_EQ(worstAtOnce, 12);
    EXPECT_EQ(worstSpread, 2);
    ASSERT_EQ(spread.size(), 12u);
    ASSERT_EQ(atOnce.size(), 12u);
    for (size_t i = 0; i < spread.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(spread[i].hasFruit && atOnce[i].hasFruit);
        EXPECT_EQ(spread[i].weight, atOnce[i].weight);
        EXPECT_NEAR(spread[i].timer, atOnce[i].timer, 1e-3f);
    }
}

}  // namespace
}  // namespace verdant::test
