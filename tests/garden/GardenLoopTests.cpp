// The garden loop from the first coin to the reopened game: buy seeds, plant one by a tap, watch it
// grow into a fruit-bearing plant, harvest a ripe fruit by a tap, sell it, then kill the game, let
// ten minutes pass on the wall clock and find the garden, the inventory and the coins again.
#include "GardenLoopFixture.h"

#include <cmath>

namespace verdant::test {
namespace {

TEST_F(GardenLoopTest, BuyPlantGrowHarvestSellThenReopenTenMinutesLater) {
    StartRuntime();
    BuildScene();
    Step();  // everything starts; the save system finds nothing stored
    ASSERT_TRUE(saveSystem->IsLoaded());
    EXPECT_EQ(Money::Coins(), 100) << "a new player's purse";

    // The seed shop: two clicks on the row's buy-one button.
    seedShop->OpenShop();
    Button* buy = BuyOneButton("Tomato Seed");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->Click());
    ASSERT_TRUE(buy->Click());
    EXPECT_EQ(Money::Coins(), 100 - 2 * kSeedPrice);
    ASSERT_NE(Entry("Tomato Seed"), nullptr);
    EXPECT_EQ(Entry("Tomato Seed")->quantity, 2) << "both seeds in one stack";
    seedShop->CloseShop();
    Step();

    // Select the seed in the inventory window and tap the ground: soil at once, the seed 2.3 s later.
    ASSERT_NE(window.Get(), nullptr);
    window->SelectSlot(IndexOf("Tomato Seed"));
    Step();
    const Vec3 spot(2.0f, 0.0f, 1.0f);
    Tap(spot);
    EXPECT_EQ(Entry("Tomato Seed")->quantity, 1);
    ASSERT_NE(world().Find("Soil(Clone)"), nullptr);
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    RunSeconds(2.2);
    EXPECT_TRUE(InGarden<SeedGrowth>().empty()) << "not before 2.3 s";
    RunSeconds(0.2);
    ASSERT_EQ(InGarden<SeedGrowth>().size(), 1u);
    SeedGrowth* growing = InGarden<SeedGrowth>()[0];
    EXPECT_NEAR(Distance(growing->transform().position(), Vec3(2.0f, 0.2f, 1.0f)), 0.0f, 1e-3f);
    EXPECT_NE(settings.GetString(SaveSystem::SAVE_KEY).find("\"Tomato Seed\""), std::string::npos)
        << "the planting was saved";

    // 60 s of game time, ten times faster: short of it the seed still grows, then the plant stands.
    Time::SetTimeScale(10.0f);
    RunSeconds(5.5);  // 55 s of game time
    ASSERT_EQ(InGarden<SeedGrowth>().size(), 1u);
    EXPECT_TRUE(InGarden<FruitPlantSpawner>().empty());
    RunSeconds(1.0);
    EXPECT_TRUE(InGarden<SeedGrowth>().empty()) << "the reusable seed became its plant";
    ASSERT_EQ(InGarden<FruitPlantSpawner>().size(), 1u);
    FruitPlantSpawner* spawner = InGarden<FruitPlantSpawner>()[0];
    const std::string plantId = spawner->ID;
    EXPECT_FALSE(plantId.empty());

    // Slots refill 10 s after the plant appears; a fruit of at most 1.5 kg ripens within 15 s more.
    RunSeconds(3.0);
    Time::SetTimeScale(1.0f);
    ASSERT_EQ(spawner->states.size(), 2u);
    for (const SlotState& s : spawner->states) {
        ASSERT_NE(s.instance.Get(), nullptr);
        EXPECT_TRUE(s.instance->Matured());
    }

    // Harvest slot 0 by a tap on the fruit itself.
    FruitGrowth* picked = spawner->states[0].instance.Get();
    const float pickedWeight = picked->weight;
    const float keptWeight = spawner->states[1].instance->weight;
    Physics::SyncTransforms();
    Tap(picked->transform().position());
    EXPECT_EQ(spawner->states[0].instance.Get(), nullptr) << "the tapped fruit left its slot";
    ASSERT_NE(spawner->states[1].instance.Get(), nullptr) << "only one fruit was taken";
    ASSERT_NE(Entry("Tomato"), nullptr);
    EXPECT_FLOAT_EQ(Entry("Tomato")->weight, pickedWeight);
    EXPECT_EQ(Entry("Tomato Seed")->quantity, 1) << "a harvest tap plants nothing";
    EXPECT_EQ(InGarden<SeedGrowth>().size(), 0u);

    // The sell counter pays weight times price per kilogram, rounded half to even.
    const int beforeSale = Money::Coins();
    counter->OpenSellShop();
    ASSERT_TRUE(counter->sellAllButton->Click());
    const int paid = static_cast<int>(std::nearbyint(pickedWeight * static_cast<float>(kFruitPricePerKg)));
    EXPECT_EQ(Money::Coins(), beforeSale + paid);
    EXPECT_GT(Money::Coins(), beforeSale);
    EXPECT_EQ(Entry("Tomato"), nullptr);
    counter->CloseShop();
    Step();  // the store writes its list at the end of the frame
    const int coinsAtKill = Money::Coins();

    // Killed: no quit, no last save. Ten minutes pass on the wall clock.
    clock.Advance(600.0);
    StartRuntime();
    BuildScene();
    EXPECT_EQ(Money::Coins(), coinsAtKill);
    Step();
    ASSERT_TRUE(saveSystem->IsLoaded());
    ASSERT_EQ(store->items.size(), 1u) << "the inventory as it was: the one seed left, no fruit";
    EXPECT_EQ(store->items[0]->GetID(), "Tomato Seed");
    EXPECT_EQ(store->items[0]->quantity, 1);
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    ASSERT_EQ(InGarden<FruitPlantSpawner>().size(), 1u);
    FruitPlantSpawner* reopened = InGarden<FruitPlantSpawner>()[0];
    EXPECT_EQ(reopened->ID, plantId);
    EXPECT_NEAR(Distance(reopened->transform().position(), Vec3(2.0f, 0.2f, 1.0f)), 0.0f, 1e-3f);
    ASSERT_EQ(reopened->states.size(), 2u);
    EXPECT_NE(reopened->states[0].instance.Get(), nullptr)
        << "the emptied slot's countdown ran out while the game was closed: refilled at once";

    // A slot that held a fruit shows it again after the refill countdown, ripe and with its weight.
    RunSeconds(10.2);
    for (const SlotState& s : reopened->states) ASSERT_NE(s.instance.Get(), nullptr);
    FruitGrowth* kept = reopened->states[1].instance.Get();
    EXPECT_TRUE(kept->Matured());
    EXPECT_FLOAT_EQ(kept->weight, keptWeight);
    EXPECT_EQ(Money::Coins(), coinsAtKill);
}

}  // namespace
}  // namespace verdant::test
