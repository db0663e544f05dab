// The shipped content through the real garden save: a garden with every crop as a growing seed and
// as what it grows into, written, the game closed and opened again, and read back: every seed,
// plant and loose fruit comes back as the same kind, which holds only when each fruit item names
// its plant and fruit templates the way the loader looks them up.
#include "content/ContentFixture.h"

#include "persistence/SaveSystem.h"
#include "platform/device/Device.h"
#include "platform/device/UtcClock.h"

#include <chrono>
#include <map>

namespace verdant::test {
namespace {

class GardenRoundTripTest : public ContentTest {
protected:
    GardenRoundTripTest() : clock(std::chrono::system_clock::time_point{} + std::chrono::seconds{1767225600}) {
        Device::SetUtcClock(&clock);
    }
    ~GardenRoundTripTest() override {
        rt.reset();
        Device::SetUtcClock(nullptr);
    }

    SaveSystem& MakeSaveSystem() {
        world().BeginBuild();
        GameObject& go = GameObject::Create("SaveSystem");
        SaveSystem& s = go.AddComponent<SaveSystem>();
        s.root = &go.AddChild("Garden").transform();
        s.decor = &go.AddChild("Decor").transform();
        s.inventoryManager = store;
        world().EndBuild();
        return s;
    }

    /// What grows in the garden, by kind: "seed:<id>", "plant:<fruit id>", "fruit:<id>" (loose fruits).
    static std::map<std::string, int> Census(Transform& root) {
        std::map<std::string, int> out;
        for (SeedGrowth* s : root.gameObject().GetComponentsInChildren<SeedGrowth>()) ++out["seed:" + s->itemId];
        for (FruitPlantSpawner* p : root.gameObject().GetComponentsInChildren<FruitPlantSpawner>()) {
            ++out["plant:" + p->itemId];
        }
        for (FruitGrowth* f : root.gameObject().GetComponentsInChildren<FruitGrowth>()) {
            if (!f->transform().parent() || !f->transform().parent()->gameObject().GetComponent<FruitPlantSpawner>()) {
                ++out["fruit:" + f->plantName + (f->Matured() ? " ripe" : "")];
            }
        }
        return out;
    }

    ManualUtcClock clock;
};

TEST_F(GardenRoundTripTest, EveryCropComesBackAfterTheGameIsClosedAndOpened) {
    SaveSystem* save = &MakeSaveSystem();
    Step(1);
    float x = 0.0f;
    std::vector<std::pair<SeedGrowth*, float>> toGrow;
    for (const ItemDefinition* seed : Records(ItemCategory::Seed)) {
        for (bool grown : {false, true}) {
            GameObject* s = Instantiate(*seed->seed, Vec3(x, 0, grown ? 5.0f : 0.0f), Quat::identity, save->root.Get());
            ASSERT_NE(s, nullptr);
            if (grown) toGrow.push_back({s->GetComponent<SeedGrowth>(), seed->time});
        }
        x += 3.0f;
    }
    Step(1);
    for (auto [seed, time] : toGrow) seed->SetTimer(time);
    Step(2);
    const std::map<std::string, int> before = Census(*save->root);
    for (const ItemDefinition* seed : Records(ItemCategory::Seed)) {
        SCOPED_TRACE(seed->id);
        EXPECT_EQ(before.count("seed:" + seed->id), 1u);
        const ItemDefinition* fruit = FruitOf(*seed);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(before.count((seed->plantType == PlantType::Reusable ? "plant:" : "fruit:") + fruit->id +
                               (seed->plantType == PlantType::Reusable ? "" : " ripe")),
                  1u);
    }
    save->Save();

    clock.Advance(2.0);  // reopened two seconds later: nothing has finished growing meanwhile
    StartRuntime();
    save = &MakeSaveSystem();
    Step(2);
    EXPECT_EQ(Census(*save->root), before) << "seeds, plants and ripe loose fruits all come back as they were";
}

}  // namespace
}  // namespace verdant::test
