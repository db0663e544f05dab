// The stored garden as an outside edit or an older build may leave it: every bad value of every
// stored list comes back within bounds (with a warning), records of items the catalogue does not
// know are logged once and written back unchanged, and a clock set back counts as no time away.
#include "PersistenceFixture.h"

#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/SeedGrowth.h"
#include "items/StoredValues.h"

#include <cmath>

namespace verdant::test {
namespace {

// Feeds the save system garden texts with bad numbers, unknown items or a clock set back, then
// checks the restored objects and, in two of the tests, the text the next save writes. Garden()
// joins record fragments into a whole text, and Load() stores it, sets the clock and loads it at
// once. No frame runs in between, so timers can be compared with the stored numbers directly. The
// two table tests put each row into a fresh runtime, so that objects and warnings of one row
// cannot pass for those of the next.
class GardenBadValueTest : public PersistenceTest {
protected:
    // Loads text as the stored garden, saved secondsAway ago (negative: the clock was set back since).
    void Load(const std::string& text, double secondsAway = 0.0) {
        settings.SetString(SaveSystem::SAVE_KEY, text);
        // The clock starts at the moment the texts give as their timestamp, so secondsAway alone
        // decides the time away; at 0 the stored timers come back with nothing added.
        clock.Set(NewYear2026());
        clock.Advance(secondsAway);
        MakeSaveSystem().Load();
    }
    // Each argument is the inside of a JSON list: records joined by commas, without the brackets.
    // An empty string gives an empty list.
    static std::string Garden(const std::string& seeds, const std::string& fruits, const std::string& spawners = "",
                              const std::string& plants = "") {
        return R"({"timestamp":5250714242427387904,"seeds":[)" + seeds + R"(],"fruits":[)" + fruits +
               R"(],"spawners":[)" + spawners + R"(],"fruitPlants":[)" + plants + R"(],"decors":[]})";
    }
};

bool Within(Vec3 p) {
    for (float v : {p.x, p.y, p.z}) {
        // The finite check has to be there for NaN, which compares false with everything and would
        // pass the limit test alone.
        if (!std::isfinite(v) || std::abs(v) > StoredValues::kMaxCoordinate) return false;
    }
    return true;
}

TEST_F(GardenBadValueTest, EveryBadNumberOfASeedOrLooseFruitComesBackWithinBounds) {
    struct Case {
        const char* what;
        const char* position;
        const char* timer;
        const char* weight;
    };
    // 1e39 does not fit a float: the reader takes it as the field's default, with a warning.
    const Case cases[] = {
        {"huge position", R"({"x":1e30,"y":-1e30,"z":3.0})", "1.0", "0.8"},
        {"infinite position", R"({"x":1e39,"y":0.0,"z":-1e39})", "1.0", "0.8"},
        {"negative timer", R"({"x":1.0,"y":0.0,"z":1.0})", "-500.0", "0.8"},
        {"infinite timer", R"({"x":1.0,"y":0.0,"z":1.0})", "1e39", "0.8"},
        {"huge weight", R"({"x":1.0,"y":0.0,"z":1.0})", "1.0", "1e30"},
        {"infinite weight", R"({"x":1.0,"y":0.0,"z":1.0})", "1.0", "1e39"},
        {"negative weight", R"({"x":1.0,"y":0.0,"z":1.0})", "1.0", "-3.0"},
    };
    // The rows reach the bounds by two routes: 1e30 still fits a float and arrives as a real
    // number that must be limited, while 1e39 is already replaced when the text is read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRuntime();
        // The same three values go into a seed and a loose fruit, so each row tests both kinds of
        // record.
        const std::string record = std::string(R"("position":)") + c.position + R"(,"timer":)" + c.timer +
                                   R"(,"weight":)" + c.weight;
        LogCapture log(true);
        Load(Garden(R"({"itemId":"A",)" + record + "}", R"({"itemId":"Cf",)" + record + "}"));
        EXPECT_GE(log.Count(LogLevel::Warning), 1) << "named in a warning";
        const std::vector<SeedGrowth*> seeds = InGarden<SeedGrowth>();
        // A bad number must not cost the player the seed: the record is mended, not dropped. The
        // ASSERT also guards the index below, and a failure here ends the remaining rows too.
        ASSERT_EQ(seeds.size(), 1u);
        EXPECT_TRUE(Within(seeds[0]->transform().position()));
        EXPECT_TRUE(std::isfinite(seeds[0]->timer) && seeds[0]->timer >= 0.0f) << seeds[0]->timer;
        EXPECT_TRUE(seeds[0]->SeedWeight() >= SeedGrowth::kMinWeight && seeds[0]->SeedWeight() <= StoredValues::kMaxWeight);
        const std::vector<FruitGrowth*> fruits = InGarden<FruitGrowth>();
        ASSERT_EQ(fruits.size(), 1u);
        EXPECT_TRUE(Within(fruits[0]->transform().position()));
        EXPECT_TRUE(fruits[0]->Weight() >= FruitGrowth::kMinWeight && fruits[0]->Weight() <= StoredValues::kMaxWeight);
        EXPECT_TRUE(std::isfinite(fruits[0]->Timer()) && fruits[0]->Timer() >= 0.0f);
        // What is saved next is within bounds too.
        saveSystem->Save();
        // Read back from the text, since a value could be mended on the object and still be
        // written wrongly.
        SaveData saved;
        ASSERT_TRUE(Json::Read(Stored(), saved));
        ASSERT_EQ(saved.seeds.size(), 1u);
        EXPECT_TRUE(Within(saved.seeds[0].position));
        EXPECT_TRUE(std::isfinite(saved.fruits.at(0).weight) && saved.fruits.at(0).weight <= StoredValues::kMaxWeight);
    }
}

TEST_F(GardenBadValueTest, EveryBadNumberOfAPlantOrItsSlotsComesBackWithinBounds) {
    struct Case {
        const char* what;
        const char* slot;
        const char* plant;
    };
    // Each row spoils either the slot or the plant and leaves the other ordinary, so a failure
    // points to one of them. The negative countdown row also has a negative weight.
    const Case cases[] = {
        {"slot fruit weighing 1e30", R"({"slotIndex":0,"timer":0.0,"hasFruit":true,"weight":1e30,"timerInFruit":1.0})",
         R"({"itemId":"B","position":{"x":4.0,"y":0.0,"z":-3.0},"scaleFactor":1.0})"},
        {"slot with an infinite countdown", R"({"slotIndex":0,"timer":1e39,"hasFruit":false,"weight":0.9,"timerInFruit":0.0})",
         R"({"itemId":"B","position":{"x":4.0,"y":0.0,"z":-3.0},"scaleFactor":1.0})"},
        {"slot with a negative countdown", R"({"slotIndex":0,"timer":-90.0,"hasFruit":false,"weight":-1.0,"timerInFruit":0.0})",
         R"({"itemId":"B","position":{"x":4.0,"y":0.0,"z":-3.0},"scaleFactor":1.0})"},
        {"plant far away and huge", R"({"slotIndex":0,"timer":1.0,"hasFruit":false,"weight":0.9,"timerInFruit":0.0})",
         R"({"itemId":"B","position":{"x":1e30,"y":0.0,"z":1e39},"scaleFactor":1e30})"},
        {"plant of no size", R"({"slotIndex":0,"timer":1.0,"hasFruit":false,"weight":0.9,"timerInFruit":0.0})",
         R"({"itemId":"B","position":{"x":4.0,"y":0.0,"z":-3.0},"scaleFactor":-2.0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRuntime();
        LogCapture log(true);
        // The slot record names no plant: slot records and plants are matched by their order in
        // the two lists, so p1 belongs to the one plant here.
        Load(Garden("", "", std::string(R"({"spawnerID":"p1","slots":[)") + c.slot + "]}", c.plant));
        EXPECT_GE(log.Count(LogLevel::Warning), 1);
        const std::vector<FruitPlantSpawner*> plants = InGarden<FruitPlantSpawner>();
        ASSERT_EQ(plants.size(), 1u);
        const FruitPlantSpawner& plant = *plants[0];
        EXPECT_TRUE(Within(plant.transform().position()));
        // Zero is excluded as well, so the stored -2 may not simply be raised to 0, which would
        // leave a plant nobody can see.
        EXPECT_TRUE(plant.transform().localScale().x > 0.0f && plant.transform().localScale().x <= 100.0f);
        ASSERT_FALSE(plant.states.empty());
        const SlotState& slot = plant.states[0];
        EXPECT_TRUE(std::isfinite(slot.timer) && slot.timer >= 0.0f) << slot.timer;
        EXPECT_TRUE(slot.plantWeight > 0.0f && slot.plantWeight <= StoredValues::kMaxWeight);
        // The weight is optional, so it is tested before it is read; the first row, whose slot
        // holds a fruit of 1e30, is the one aimed at this limit.
        if (slot.preloadWeight) {
            EXPECT_LE(*slot.preloadWeight, StoredValues::kMaxWeight);
        }
    }
}

TEST_F(GardenBadValueTest, RecordsOfUnknownItemsAreLoggedOnceAndWrittenBackAsTheyWere) {
    // These four texts are compared letter by letter after the save, so they must keep the
    // writer's own form: its field order and numbers such as 1.0, not 1.
    const std::string ghostSeed = R"({"itemId":"Ghost Seed","position":{"x":1.0,"y":0.0,"z":1.0},"timer":4.0,"weight":0.5})";
    const std::string ghostFruit = R"({"itemId":"Ghost","position":{"x":2.0,"y":0.0,"z":1.0},"timer":1.0,"weight":0.7})";
    const std::string ghostSlots = R"({"spawnerID":"g1","slots":[{"slotIndex":0,"timer":2.0,"hasFruit":false,"weight":0.9,"timerInFruit":0.0}]})";
    const std::string ghostPlant = R"({"itemId":"Ghost","position":{"x":3.0,"y":0.0,"z":1.0},"scaleFactor":1.0})";
    LogCapture log(true);
    // The seed appears twice to show two things: a single log line for both, and two records
    // written back, not merged into one.
    Load(Garden(ghostSeed + "," + ghostSeed, ghostFruit, ghostSlots, ghostPlant));
    EXPECT_TRUE(InGarden<SeedGrowth>().empty());
    EXPECT_TRUE(InGarden<FruitPlantSpawner>().empty());
    int ghostSeedLines = 0;
    for (const LogCapture::Line& line : log.Lines()) {
        // The opening quote and the full name keep lines about the other unknown item, "Ghost",
        // out of the count.
        if (line.text.find("\"Ghost Seed\", which the catalogue does not know") != std::string::npos) ++ghostSeedLines;
    }
    EXPECT_EQ(ghostSeedLines, 1) << "logged once, however many records name it";
    saveSystem->Save();
    const std::string text = Stored();
    // Both brackets are part of the search, so it also fails if a record was added, lost or
    // reordered in the list.
    EXPECT_NE(text.find(R"("seeds":[)" + ghostSeed + "," + ghostSeed + "]"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("fruits":[)" + ghostFruit + "]"), std::string::npos) << text;
    // The slot record names no item itself; it has to be kept along with its unknown plant, or the
    // plant would lose its slots if the item came back.
    EXPECT_NE(text.find(R"("spawners":[)" + ghostSlots + "]"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("fruitPlants":[)" + ghostPlant + "]"), std::string::npos) << text;
}

TEST_F(GardenBadValueTest, AClockSetBackSinceTheSaveGivesNoTimeAwayAndNoNegativeCountdown) {
    // Taken as it is, an hour back would turn the seed's 12.5 into -3587.5 and the empty slot's
    // 3.5 into -3596.5.
    Load(kExampleGarden, -3600.0);
    const std::vector<SeedGrowth*> seeds = InGarden<SeedGrowth>();
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_FLOAT_EQ(seeds[0]->timer, 12.5f) << "as stored: an hour back is no time away";
    const std::vector<FruitPlantSpawner*> plants = InGarden<FruitPlantSpawner>();
    ASSERT_EQ(plants.size(), 1u);
    EXPECT_FLOAT_EQ(plants[0]->states[1].timer, 3.5f);
    // The slot that held a fruit keeps that fruit's growth here until it is shown again, so this
    // value must not be reduced either.
    EXPECT_EQ(plants[0]->states[0].preloadTimer, 8.0f);
    // Calls the credit directly, because the load may already have turned the negative time into
    // zero; 3.5 - 600 would give -596.5.
    saveSystem->CreditTimeAway(-600.0f);
    EXPECT_FLOAT_EQ(plants[0]->states[1].timer, 3.5f) << "a negative credit is none";
}

}  // namespace
}  // namespace verdant::test
