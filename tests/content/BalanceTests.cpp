// The catalogue's economy, worked out here from the garden's own rules rather than read back from
// the code: a seed's weight roll (mostly the lower part of its range, rarely oversized), a slot
// fruit's roll (one in five at the top weight, the rest in the lowest 60 %), growth of weight x
// seconds per kilogram, and the counter paying round(max(weight, 0.1) x price per kilogram).
#include "content/ContentFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace verdant::test {
namespace {

constexpr int kStartCoins = 100;
constexpr float kPlantingDelay = 2.3f;  // seconds from the tap to the growing seed

/// What the sell counter pays for one fruit (ties to the even coin).
int SalePrice(float weight, int pricePerKg) {
    return static_cast<int>(std::nearbyint(std::max(weight, 0.1f) * static_cast<float>(pricePerKg)));
}

/// A weight distribution as weighted samples: an atom or a uniform stretch cut into fine steps.
struct Distribution {
    std::vector<std::pair<float, double>> samples;  // weight, probability
    void Uniform(float from, float to, double probability, int steps = 400) {
        for (int i = 0; i < steps; ++i) {
            const float w = from + (to - from) * (static_cast<float>(i) + 0.5f) / static_cast<float>(steps);
            samples.push_back({w, probability / steps});
        }
    }
    double Mean(auto f) const {
        double sum = 0.0;
        for (auto [w, p] : samples) sum += p * f(w);
        return sum;
    }
    float Min() const {
        float m = samples.front().first;
        for (auto [w, p] : samples) m = std::min(m, w);
        return m;
    }
};

/// A seed's weight roll: r in 0..100 at most rareWeightChance gives max..max x multiplier, otherwise
/// min + (max - min) x a fraction drawn from 0..variance (clamped to 0..1).
Distribution SeedWeights(const ItemDefinition& seed) {
    Distribution d;
    const double rare = std::clamp(seed.rareWeightChance / 100.0, 0.0, 1.0);
    const float span = seed.fruitMaxWeight - seed.fruitMinWeight;
    d.Uniform(seed.fruitMaxWeight, seed.fruitMaxWeight * seed.rareWeightMultiplier, rare);
    d.Uniform(seed.fruitMinWeight, seed.fruitMinWeight + span * std::clamp(seed.fruitWeightVariance, 0.0f, 1.0f),
              1.0 - rare);
    return d;
}

/// A slot fruit's weight roll: the top weight one time in five, else the lowest 60 % of the range.
Distribution SlotFruitWeights(const ItemDefinition& fruit) {
    Distribution d;
    d.samples.push_back({fruit.fruitMaxWeight, 0.2});
    d.Uniform(fruit.fruitMinWeight, fruit.fruitMinWeight + 0.6f * (fruit.fruitMaxWeight - fruit.fruitMinWeight), 0.8);
    return d;
}

/// Slot points a grown plant shows: all of them below 9, otherwise 8.
int ShownSlots(int points) { return points < 9 ? points : 8; }

struct Earnings {
    std::string id;
    ItemRarity rarity;
    int price;
    float growTime;
    bool reusable;
    double perMinute;  // single-use: expected profit per minute of growth; reusable: steady income of the plant
    double payback;    // reusable: minutes from planting until the plant has paid for its seed
    int minimumSale;   // single-use: what the lightest fruit sells for
    double firstHarvest;      // expected sale of the first harvest: the fruit, or every shown slot once
    double firstSeconds;      // seconds from the tap until that harvest is ripe
    double secondSeconds;     // reusable: until the second harvest is ripe, picked as soon as ripe
};

class BalanceTest : public ContentTest {
protected:
    Earnings Of(const ItemDefinition& seed) {
        const ItemDefinition* fruit = FruitOf(seed);
        EXPECT_NE(fruit, nullptr) << seed.id;
        Earnings e{seed.id, seed.rarity, seed.priceToBuy, seed.time, seed.plantType == PlantType::Reusable, 0, 0, 0,
                   0, 0, 0};
        if (!fruit) return e;
        if (!e.reusable) {
            const Distribution w = SeedWeights(seed);
            const double sale = w.Mean([&](float x) { return SalePrice(x, fruit->priceToSell); });
            e.perMinute = (sale - seed.priceToBuy) / (seed.time / 60.0);
            e.minimumSale = SalePrice(w.Min(), fruit->priceToSell);
            e.firstHarvest = sale;
            e.firstSeconds = kPlantingDelay + seed.time;
            return e;
        }
        const Distribution w = SlotFruitWeights(*fruit);
        const double sale = w.Mean([&](float x) { return SalePrice(x, fruit->priceToSell); });
        const double cycle = w.Mean([&](float x) { return fruit->respawnInterval + std::max(x * fruit->time, 0.1f); });
        const int slots = ShownSlots(static_cast<int>(seed.plant->Prototype().GetComponent<FruitPlantSpawner>()->slots.size()));
        e.perMinute = 60.0 * slots * sale / cycle;
        e.payback = (kPlantingDelay + seed.time) / 60.0 + seed.priceToBuy / e.perMinute;
        // A grown plant's empty slots wait the respawn interval before their first fruit, as after a pick.
        e.firstHarvest = slots * sale;
        e.firstSeconds = kPlantingDelay + seed.time + cycle;
        e.secondSeconds = e.firstSeconds + cycle;
        return e;
    }
    std::vector<Earnings> All() {
        std::vector<Earnings> out;
        for (const ItemDefinition* seed : Records(ItemCategory::Seed)) out.push_back(Of(*seed));
        return out;
    }
};

TEST_F(BalanceTest, WeightRollsMatchTheWorkedExamples) {
    ItemDefinition defaults;  // 0.1 to 2.0 kg, chance 5, multiplier 1.5, variance 0.6
    const Distribution seed = SeedWeights(defaults);
    double rare = 0.0, ordinaryTop = 0.0;
    for (auto [w, p] : seed.samples) {
        if (w >= 2.0f) rare += p;
        if (w < 2.0f) ordinaryTop = std::max<double>(ordinaryTop, w);
    }
    EXPECT_NEAR(rare, 0.05, 1e-9);
    EXPECT_NEAR(ordinaryTop, 1.24, 0.01);
    ItemDefinition fruit;
    fruit.fruitMinWeight = 0.5f;
    fruit.fruitMaxWeight = 1.5f;
    const Distribution slot = SlotFruitWeights(fruit);
    EXPECT_FLOAT_EQ(slot.samples.front().first, 1.5f);
    EXPECT_NEAR(slot.Mean([](float x) { return x < 1.5f ? x : 0.0f; }) / 0.8, 0.8, 0.001);  // u2 = 0.5 gives 0.8 kg
    EXPECT_EQ(SalePrice(2.5f, 5), 12);
    EXPECT_EQ(SalePrice(3.5f, 5), 18);
    EXPECT_EQ(SalePrice(0.05f, 30), 3);
}

TEST_F(BalanceTest, CheapestSeedTurnsTheStartCoinsIntoAProfitWithinAFewMinutes) {
    std::vector<const ItemDefinition*> seeds = Records(ItemCategory::Seed);
    const ItemDefinition& cheapest =
        **std::min_element(seeds.begin(), seeds.end(), [](auto* a, auto* b) { return a->priceToBuy < b->priceToBuy; });
    ASSERT_EQ(cheapest.plantType, PlantType::SingleUse);
    const ItemDefinition* fruit = FruitOf(cheapest);
    ASSERT_NE(fruit, nullptr);

    EXPECT_GE(kStartCoins / cheapest.priceToBuy, 5) << "affordable several times over";
    EXPECT_GE(cheapest.spawnChance, 95.0f) << "nearly always in stock";
    const int bought = std::min(kStartCoins / cheapest.priceToBuy, cheapest.maxStock);
    EXPECT_GE(bought, 4);
    EXPECT_GE(cheapest.time, 10.0f);
    EXPECT_LE(cheapest.time, 20.0f);

    // Even the lightest possible fruit pays for its seed, and an average one pays clearly more.
    const Distribution w = SeedWeights(cheapest);
    const int lightest = SalePrice(w.Min(), fruit->priceToSell);
    EXPECT_GT(lightest, cheapest.priceToBuy);
    EXPECT_GE(w.Mean([&](float x) { return SalePrice(x, fruit->priceToSell); }), 1.8 * cheapest.priceToBuy);
    const int coinsAfter = kStartCoins - bought * cheapest.priceToBuy + bought * lightest;
    EXPECT_GT(coinsAfter, kStartCoins);
    // Buying, planting one by one, growing and walking to the counter fit in three minutes.
    const float plantingRun = kPlantingDelay + cheapest.time + 2.0f * static_cast<float>(bought) + 60.0f;
    EXPECT_LE(plantingRun, 180.0f);
}

TEST_F(BalanceTest, CheapestSeedGrowsAndSellsAtAProfitInTheRealGarden) {
    std::vector<const ItemDefinition*> seeds = Records(ItemCategory::Seed);
    const ItemDefinition& cheapest =
        **std::min_element(seeds.begin(), seeds.end(), [](auto* a, auto* b) { return a->priceToBuy < b->priceToBuy; });
    const ItemDefinition* fruit = FruitOf(cheapest);
    ASSERT_NE(fruit, nullptr);
    const int bought = std::min(kStartCoins / cheapest.priceToBuy, cheapest.maxStock);
    GameObject& garden = GameObject::Create("Garden");
    GardenSaveHook::gardenRoot = [&garden] { return &garden.transform(); };
    for (int i = 0; i < bought; ++i) {
        Instantiate(*cheapest.seed, Vec3(2.0f * static_cast<float>(i), 0, 0), Quat::identity, &garden.transform());
    }
    rt->Step(static_cast<int>(cheapest.time * 60.0f) + 2);  // growth by the game clock alone
    std::vector<FruitGrowth*> fruits = garden.GetComponentsInChildren<FruitGrowth>();
    ASSERT_EQ(static_cast<int>(fruits.size()), bought);
    for (FruitGrowth* f : fruits) {
        ASSERT_TRUE(f->Matured());
        f->MouseDownEvent();
    }
    Step(1);
    int coins = kStartCoins - bought * cheapest.priceToBuy;
    for (const InventoryItemPtr& entry : store->items) {
        if (entry->GetID() == fruit->id) coins += SalePrice(entry->weight, fruit->priceToSell);
    }
    EXPECT_GT(coins, kStartCoins + bought * cheapest.priceToBuy / 2);
}

TEST_F(BalanceTest, RarerSeedsPayMorePerMinuteButCostMuchMore) {
    const std::vector<Earnings> all = All();
    std::map<int, std::vector<const Earnings*>> byRarity;
    for (const Earnings& e : all) byRarity[static_cast<int>(e.rarity)].push_back(&e);
    ASSERT_EQ(byRarity.size(), 7u) << "every rarity from Common to Prismatic has seeds";
    for (int g = 0; g < 6; ++g) {
        double bestRate = 0, worstNextRate = 1e18;
        int dearest = 0, cheapestNext = 1 << 30;
        for (const Earnings* e : byRarity[g]) {
            bestRate = std::max(bestRate, e->perMinute);
            dearest = std::max(dearest, e->price);
        }
        for (const Earnings* e : byRarity[g + 1]) {
            worstNextRate = std::min(worstNextRate, e->perMinute);
            cheapestNext = std::min(cheapestNext, e->price);
        }
        EXPECT_GT(worstNextRate, bestRate) << "rarity " << g + 1 << " pays less per minute than rarity " << g;
        EXPECT_GE(cheapestNext, 3 * dearest / 2) << "rarity " << g + 1 << " is not much dearer";
    }
    double lastPayback = 0.0;
    for (const Earnings& e : all) {
        SCOPED_TRACE(e.id);
        EXPECT_GT(e.perMinute, 0.0);
        if (e.reusable) {
            EXPECT_GT(e.payback, lastPayback) << "rarer plants take longer to pay for themselves";
            EXPECT_LE(e.payback, 45.0);
            lastPayback = e.payback;
        } else {
            EXPECT_GT(e.minimumSale, e.price) << "the lightest fruit still pays for its seed";
        }
    }
}

TEST_F(BalanceTest, EveryFirstHarvestPaysForItsSeedAndReusablePlantsBeatCarrots) {
    const std::vector<Earnings> all = All();
    const Earnings* carrot = nullptr;
    for (const Earnings& e : all) {
        if (e.id == "Carrot Seed") carrot = &e;
    }
    ASSERT_NE(carrot, nullptr);
    // The carrot grown over and over in one plot: bought, planted, grown and sold each time.
    const double carrotProfit = carrot->firstHarvest - carrot->price;
    ASSERT_GT(carrotProfit, 0.0);
    auto carrotsIn = [&](double seconds) { return std::floor(seconds / carrot->firstSeconds) * carrotProfit; };

    for (const Earnings& e : all) {
        SCOPED_TRACE(e.id);
        EXPECT_GE(e.firstHarvest, e.price) << "the first harvest pays the seed back";
        if (e.rarity == ItemRarity::Common) {
            EXPECT_GE(e.firstHarvest, 1.25 * e.price) << "the cheapest kinds pay a clear profit at once";
        }
        if (!e.reusable) continue;
        const double twoHarvests = 2.0 * e.firstHarvest - e.price;
        EXPECT_GT(twoHarvests, carrotsIn(e.secondSeconds)) << "a dearer plant must not feel like a loss";
    }
}

TEST_F(BalanceTest, GrowthTimesStockAndKindsSpreadOverTheRarities) {
    std::vector<const ItemDefinition*> seeds = Records(ItemCategory::Seed);
    bool reusable = false, singleUse = false;
    float longest = 0.0f;
    for (size_t i = 0; i < seeds.size(); ++i) {
        const ItemDefinition& s = *seeds[i];
        SCOPED_TRACE(s.id);
        (s.plantType == PlantType::Reusable ? reusable : singleUse) = true;
        longest = std::max(longest, s.time);
        EXPECT_LE(s.minStock, s.maxStock);
        EXPECT_GE(s.minStock, 1);
        EXPECT_GE(s.spawnChance, 0.0f);
        EXPECT_LE(s.spawnChance, 100.0f);
        if (s.rarity == ItemRarity::Common) {
            EXPECT_GE(s.spawnChance, 90.0f) << "common seeds are nearly always in stock";
        }
        if (s.rarity == ItemRarity::Prismatic) {
            EXPECT_LE(s.spawnChance, 5.0f) << "the rarest seeds seldom are";
        }
        if (i > 0) {
            const ItemDefinition& before = *seeds[i - 1];
            EXPECT_GE(s.priceToBuy, before.priceToBuy) << "the seed list runs from cheap to dear";
            EXPECT_GE(s.time, before.time);
            EXPECT_LE(s.spawnChance, before.spawnChance) << "dearer seeds come up more rarely";
        }
    }
    EXPECT_TRUE(reusable && singleUse);
    EXPECT_GE(longest, 600.0f);
}

TEST_F(BalanceTest, ALooseFruitStaysRipeAfterTheGardenIsReloaded) {
    // A reloaded loose fruit grows for weight x its item's time, starting from the 1 second it had when
    // its seed matured; at most 1 second for the heaviest possible fruit keeps it ripe.
    for (const ItemDefinition* seed : Records(ItemCategory::Seed)) {
        if (seed->plantType != PlantType::SingleUse) continue;
        const ItemDefinition* fruit = FruitOf(*seed);
        ASSERT_NE(fruit, nullptr);
        EXPECT_LE(seed->fruitMaxWeight * seed->rareWeightMultiplier * fruit->time, 1.0f) << fruit->id;
    }
}

}  // namespace
}  // namespace verdant::test
