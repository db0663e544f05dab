// The saved text is written straight from the walk over the garden; it must be exactly the text of
// the garden's record (Collect) as the JSON writer writes it, on a garden with every odd corner the
// walk has to get right: nesting, removed and inactive objects, plants written to one list only,
// fruits that are not in a slot although they hang below a plant, and long runs of siblings.
#include "PersistenceFixture.h"

namespace verdant::test {
namespace {

class GardenSaveTextTest : public PersistenceTest {};

TEST_F(GardenSaveTextTest, TheSavedTextIsTheGardensRecordAsJson) {
    MakeSaveSystem();
    Step();
    // Twenty seeds and plants side by side, some plants still without slot states.
    for (int i = 0; i < 20; ++i) {
        const Vec3 at(static_cast<float>(i), 0.1f * static_cast<float>(i), -0.5f);
        if (i % 3 == 0) {
            GameObject* plant = Instantiate(*plantB, at, Quat::identity, Root());
            plant->GetComponent<FruitPlantSpawner>()->ID = "plant-" + std::to_string(i);
            if (i % 2 == 0) {
                FruitPlantSpawner& spawner = *plant->GetComponent<FruitPlantSpawner>();
                spawner.InitStatesIfNeeded();
                FruitGrowth* fruit = spawner.SpawnFruit(0, 1.5f + static_cast<float>(i), 0.7f);
                ASSERT_NE(fruit, nullptr);
                fruit->timer = 1.5f + static_cast<float>(i);
                spawner.states[1].timer = 0.25f * static_cast<float>(i);
            }
        } else {
            GameObject* seed = Instantiate(*seedA, at, Quat::identity, Root());
            seed->GetComponent<SeedGrowth>()->timer = 1.0f / static_cast<float>(i);
            seed->GetComponent<SeedGrowth>()->seedWeight = 0.3f * static_cast<float>(i);
        }
    }
    // A plant without an item id is written to spawners only.
    GameObject* anonymous = Instantiate(*plantB, Vec3(50.0f, 0.0f, 0.0f), Quat::identity, Root());
    FruitPlantSpawner& nameless = *anonymous->GetComponent<FruitPlantSpawner>();
    nameless.itemId.clear();
    nameless.ID = "nameless";
    nameless.InitStatesIfNeeded();
    // A fruit below a plant's slot point is not in a slot: it is a loose fruit.
    Transform* point = nameless.slots[1].Get();
    ASSERT_NE(point, nullptr);
    Instantiate(*looseFruit, Vec3(50.5f, 1.0f, 0.0f), Quat::identity, point)->GetComponent<FruitGrowth>()->timer = 2.0f;
    // Nested below a plain container, in hierarchy order with what comes after it.
    GameObject& bed = Root()->gameObject().AddChild("Bed");
    Instantiate(*seedC, Vec3(-1.0f, 0.0f, 7.0f), Quat::identity, &bed.transform());
    GameObject& inner = bed.AddChild("Inner");
    Instantiate(*plantB, Vec3(-2.0f, 0.0f, 7.0f), Quat::identity, &inner.transform());
    Instantiate(*looseFruit, Vec3(-3.0f, 0.0f, 7.0f), Quat::identity, &bed.transform());
    // Left out: a removed seed, an inactive bed, a seed whose growth component alone was removed.
    Destroy(Instantiate(*seedA, Vec3(9.0f, 0.0f, 9.0f), Quat::identity, Root()));
    GameObject& off = Root()->gameObject().AddChild("Off");
    Instantiate(*seedA, Vec3(8.0f, 0.0f, 8.0f), Quat::identity, &off.transform());
    off.SetActive(false);
    Destroy(Instantiate(*seedA, Vec3(7.0f, 0.0f, 7.0f), Quat::identity, Root())->GetComponent<SeedGrowth>());
    GameObject* last = Instantiate(*looseFruit, Vec3(0.0f, 0.5f, 2.0f), Quat::identity, Root());
    last->GetComponent<FruitGrowth>()->weight = 0.123456789f;

    std::string text = "left over from before";
    saveSystem->WriteText(NewYear2026(), text);
    const SaveData record = saveSystem->Collect(NewYear2026());
    EXPECT_EQ(text, Json::Write(record));

    // The record itself, so that both cannot be wrong the same way.
    ASSERT_EQ(record.seeds.size(), 13u + 1u);  // 13 of the 20, and the nested single-use seed
    EXPECT_EQ(record.seeds.back().itemId, "C");
    ASSERT_EQ(record.fruits.size(), 3u);
    EXPECT_EQ(record.fruits[0].timer, 2.0f);
    EXPECT_EQ(record.fruits[1].position, Vec3(-3.0f, 0.0f, 7.0f));
    EXPECT_EQ(record.fruits[2].weight, 0.123456789f);
    ASSERT_EQ(record.spawners.size(), 4u + 1u);  // the plants at 0, 6, 12, 18, and the nameless one
    EXPECT_EQ(record.spawners[1].spawnerID, "plant-6");
    ASSERT_EQ(record.spawners[1].slots.size(), 2u);
    EXPECT_TRUE(record.spawners[1].slots[0].hasFruit);
    EXPECT_EQ(record.spawners[1].slots[0].timerInFruit, 7.5f);
    EXPECT_EQ(record.spawners[1].slots[1].timer, 1.5f);
    EXPECT_EQ(record.spawners[4].spawnerID, "nameless");
    ASSERT_EQ(record.fruitPlants.size(), 7u + 1u);  // 7 of the 20, and the nested one
    EXPECT_EQ(record.fruitPlants.back().position, Vec3(-2.0f, 0.0f, 7.0f));

    // Saved for real: the same text reaches the store, and a second save with nothing changed
    // writes it again byte for byte.
    saveSystem->Save();
    EXPECT_EQ(Stored(), text);
    saveSystem->Save();
    EXPECT_EQ(Stored(), text);
}

TEST_F(GardenSaveTextTest, WhatMovedAfterWakingIsFoundWhereItIsNow) {
    // Reordered, moved deeper, brought in from outside, or left without its plant: the save follows
    // the hierarchy as it is at the moment of the save, not as things were made.
    MakeSaveSystem();
    Step();
    Instantiate(*seedA, Vec3(1.0f, 0.0f, 0.0f), Quat::identity, Root());
    GameObject* second = Instantiate(*seedA, Vec3(2.0f, 0.0f, 0.0f), Quat::identity, Root());
    GameObject* moved = Instantiate(*seedA, Vec3(3.0f, 0.0f, 0.0f), Quat::identity, Root());
    GameObject* outside = Instantiate(*seedA, Vec3(4.0f, 0.0f, 0.0f), Quat::identity, nullptr);
    GameObject* plant = Instantiate(*plantB, Vec3(5.0f, 0.0f, 0.0f), Quat::identity, Root());
    FruitPlantSpawner& spawner = *plant->GetComponent<FruitPlantSpawner>();
    spawner.InitStatesIfNeeded();
    ASSERT_NE(spawner.SpawnFruit(0, 1.0f, 0.5f), nullptr);
    Step();

    second->transform().SetAsFirstSibling();                      // now before the first
    GameObject& box = Root()->gameObject().AddChild("Box");
    moved->transform().SetParent(&box.transform(), true);          // now one level deeper, after the plant
    outside->transform().SetParent(Root(), true);                  // brought into the garden, last
    Destroy(plant->GetComponent<FruitPlantSpawner>());             // its fruit is now a loose fruit

    const SaveData record = saveSystem->Collect(NewYear2026());
    ASSERT_EQ(record.seeds.size(), 4u);
    EXPECT_EQ(record.seeds[0].position.x, 2.0f);
    EXPECT_EQ(record.seeds[1].position.x, 1.0f);
    EXPECT_EQ(record.seeds[2].position.x, 3.0f);
    EXPECT_EQ(record.seeds[3].position.x, 4.0f);
    EXPECT_TRUE(record.spawners.empty());
    ASSERT_EQ(record.fruits.size(), 1u) << "a fruit whose plant lost its spawner hangs loose";

    // A garden component on the root itself is part of the garden too.
    Root()->gameObject().AddComponent<SeedGrowth>().itemId = "A";
    EXPECT_EQ(saveSystem->Collect(NewYear2026()).seeds.size(), 5u);
    std::string text;
    saveSystem->WriteText(NewYear2026(), text);
    EXPECT_EQ(text, Json::Write(saveSystem->Collect(NewYear2026())));
}

}  // namespace
}  // namespace verdant::test
