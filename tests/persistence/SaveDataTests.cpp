// The stored garden's exact text: the records read the example garden and write it back byte for
// byte, moments are stored in the 64-bit UTC tick form, and missing keys take their defaults.
#include "PersistenceFixture.h"


namespace verdant::test {
namespace {

// The fields are compared before the text is written back, so a misread key shows up by name and
// not only as a difference between two long strings.
TEST(SaveDataText, TheExampleGardenReadsIntoRecordsAndWritesBackByteForByte) {
    SaveData data;
    ASSERT_TRUE(Json::Read(kExampleGarden, data));
    EXPECT_EQ(data.timestamp, 5250714242427387904);
    ASSERT_EQ(data.seeds.size(), 1u);
    EXPECT_EQ(data.seeds[0].itemId, "A");
    EXPECT_EQ(data.seeds[0].position, Vec3(1.5f, 0.2f, -3.0f));
    EXPECT_EQ(data.seeds[0].timer, 12.5f);
    EXPECT_EQ(data.seeds[0].weight, 0.8f);
    EXPECT_TRUE(data.fruits.empty());
    ASSERT_EQ(data.spawners.size(), 1u);
    EXPECT_EQ(data.spawners[0].spawnerID, "0c9e8a52-6d1b-4b8e-9f3a-2d7c5e4b1a60");
    ASSERT_EQ(data.spawners[0].slots.size(), 2u);
    // In a full slot, weight and timerInFruit belong to the hanging fruit. In the empty slot
    // below, the slot's own timer holds 3.5 and the stored timerInFruit is 0.0.
    const SlotStateData& full = data.spawners[0].slots[0];
    EXPECT_EQ(full.slotIndex, 0);
    EXPECT_TRUE(full.hasFruit);
    EXPECT_EQ(full.weight, 1.2f);
    EXPECT_EQ(full.timerInFruit, 8.0f);
    const SlotStateData& empty = data.spawners[0].slots[1];
    EXPECT_EQ(empty.slotIndex, 1);
    EXPECT_FALSE(empty.hasFruit);
    EXPECT_EQ(empty.timer, 3.5f);
    EXPECT_EQ(empty.weight, 0.9f);
    ASSERT_EQ(data.fruitPlants.size(), 1u);
    EXPECT_EQ(data.fruitPlants[0].itemId, "B");
    EXPECT_EQ(data.fruitPlants[0].scaleFactor, 1.1f);
    EXPECT_TRUE(data.decors.empty());

    // Equality needs each float printed in a short form that reads back to the same value: 0.2f
    // must come out as 0.2, not 0.200000003, and -3.0 must keep its .0.
    EXPECT_EQ(Json::Write(data), kExampleGarden);
}

TEST(SaveDataText, EveryRecordWritesItsKeysInOrderWithoutWhiteSpace) {
    SaveData data;
    data.timestamp = ToUtcTicks(NewYear2026());
    data.fruits.push_back({"Cf", Vec3(0.0f, 0.5f, 2.0f), 1.0f, 0.1f});
    // Quat takes w first, while the stored order is x, y, z, w, so this 45 degree turn about y
    // must come out as y 0.38268343 and w 0.9238795. The quotes in the name must be stored with a
    // backslash, or they would end the JSON string early.
    data.decors.push_back({"Bench \"Oak\"", Vec3(1.0f, 0.0f, -1.0f), Quat(0.9238795f, 0.0f, 0.38268343f, 0.0f), 1.5f});
    EXPECT_EQ(Json::Write(data),
              R"({"timestamp":5250714242427387904,"seeds":[],)"
              R"("fruits":[{"itemId":"Cf","position":{"x":0.0,"y":0.5,"z":2.0},"timer":1.0,"weight":0.1}],)"
              R"("spawners":[],"fruitPlants":[],)"
              R"("decors":[{"itemId":"Bench \"Oak\"","position":{"x":1.0,"y":0.0,"z":-1.0},)"
              R"("rotation":{"x":0.0,"y":0.38268343,"z":0.0,"w":0.9238795},"scale":1.5}]})");
}

TEST(SaveDataText, MissingKeysTakeTheirTypesDefaults) {
    SaveData data;
    // Absent keys do not make the read fail. The seed and the slot are incomplete too, so defaults
    // are checked inside nested records as well as at the top level.
    ASSERT_TRUE(Json::Read(R"({"seeds":[{"itemId":"A"}],"spawners":[{"slots":[{"hasFruit":true}]}]})", data));
    EXPECT_EQ(data.timestamp, 0);
    ASSERT_EQ(data.seeds.size(), 1u);
    EXPECT_EQ(data.seeds[0].position, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(data.seeds[0].timer, 0.0f);
    EXPECT_EQ(data.seeds[0].weight, 0.0f);
    ASSERT_EQ(data.spawners.size(), 1u);
    EXPECT_EQ(data.spawners[0].spawnerID, "");
    ASSERT_EQ(data.spawners[0].slots.size(), 1u);
    EXPECT_EQ(data.spawners[0].slots[0].slotIndex, 0);
    EXPECT_EQ(data.spawners[0].slots[0].weight, 0.0f);
    EXPECT_TRUE(data.fruits.empty());
    EXPECT_TRUE(data.fruitPlants.empty());
    EXPECT_TRUE(data.decors.empty());
}

}  // namespace
}  // namespace verdant::test
