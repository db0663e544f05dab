// Decorations in the garden save: what the player placed, turned and sized comes back after a
// restart, a record whose item left the catalogue survives later saves unchanged, and damaged or
// older records are read safely.
#include "PersistenceFixture.h"

#include "garden/Decor.h"
#include "garden/GardenSaveHook.h"
#include "persistence/DecorRecords.h"

#include <cmath>
#include <limits>

namespace verdant::test {
namespace {

// Carries decorations through a stored text and back, and compares what stands under the save
// system's decor root with what was placed or stored. The fixture gives the catalogue one
// decoration with two templates and one with only a seed template, so a test can tell which
// template a record was built from. Three tests take the whole path: a text in the settings, a new
// save system, then a frame that loads it; the last hands records straight to
// DecorRecords::Restore. Only the stored text carries the garden across StartRuntime, so
// decorations are fetched again after a restart.
class DecorSaveTest : public PersistenceTest {
protected:
    DecorSaveTest() {
        gnome = Make("Gnome", [](GameObject& root) {
            root.AddComponent<Decor>().ItemId = "Gnome";
            root.transform().SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
        });
        // Both templates carry the id "Gnome", so only the object's name tells them apart, and a
        // Bench built from this one must get its id from the record.
        oldGnome = Make("Old Gnome", [](GameObject& root) { root.AddComponent<Decor>().ItemId = "Gnome"; });
        ItemDefinition g;
        g.id = "Gnome";
        g.category = ItemCategory::Decoration;
        g.decorPref = gnome;
        g.seed = oldGnome;
        ItemDefinition bench;  // an older catalogue's decoration: only the seed template
        bench.id = "Bench";
        bench.category = ItemCategory::Decoration;
        bench.seed = oldGnome;
        ItemCategoryDatabase::Append(catalogue->decorationDefinitions, g);
        ItemCategoryDatabase::Append(catalogue->decorationDefinitions, bench);
        StartRuntime();  // the store builds its catalogue with the decorations
    }

    /// Places a decoration of the gnome template as placement does.
    Decor& Place(Vec3 at, Quat turn, float scale) {
        // Instantiate is given the place and the turn but no size, so the size is set afterwards,
        // equal on all three axes because a record holds a single scale number.
        GameObject* go = Instantiate(*gnome, at, turn, GardenSaveHook::DecorRoot());
        go->transform().SetLocalScale(Vec3(scale, scale, scale));
        return *go->GetComponent<Decor>();
    }
    std::vector<Decor*> Decorations() { return saveSystem->decor->gameObject().GetComponentsInChildren<Decor>(); }
    SaveData StoredData() {
        SaveData data;
        // A failed read is reported but does not end the test here; the callers' ASSERT on the
        // number of records stops them before they index into the list.
        EXPECT_TRUE(Json::Read(Stored(), data));
        return data;
    }

    const Template* gnome = nullptr;
    const Template* oldGnome = nullptr;
};

TEST_F(DecorSaveTest, APlacedTurnedAndSizedDecorationComesBackAsItWasFromItsPlacementTemplate) {
    MakeSaveSystem();
    Step();
    const Quat turn = AngleAxis(135.0f, Vec3::up);
    Place(Vec3(1.5f, 0.05f, -2.0f), turn, 1.75f);
    saveSystem->Save();
    const SaveData saved = StoredData();
    ASSERT_EQ(saved.decors.size(), 1u);
    EXPECT_EQ(saved.decors[0].itemId, "Gnome");
    EXPECT_EQ(saved.decors[0].scale, 1.75f);
    // Checked on the raw text because parsing would hide the field order: the first brace closes
    // the rotation, the last one the record.
    EXPECT_NE(Stored().find(R"(},"scale":1.75})"), std::string::npos) << "the size follows the rotation: " << Stored();

    StartRuntime();
    MakeSaveSystem();
    Step();
    const std::vector<Decor*> back = Decorations();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->ItemId, "Gnome");
    // The prefix test rules out "Old Gnome", which the id check above would let through.
    EXPECT_EQ(back[0]->gameObject().name().rfind("Gnome", 0), 0u) << "made from decorPref, the template placement uses";
    EXPECT_EQ(back[0]->transform().position(), Vec3(1.5f, 0.05f, -2.0f));
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.99999 leaves about half a degree of difference.
    EXPECT_GT(std::abs(glm::dot(glm::quat(back[0]->transform().rotation()), glm::quat(turn))), 0.99999f);
    EXPECT_EQ(back[0]->transform().localScale(), Vec3(1.75f, 1.75f, 1.75f));
}

TEST_F(DecorSaveTest, ARecordWhoseItemLeftTheCatalogueIsWrittenBackUnchangedAtEverySave) {
    const std::string stored =
        R"({"timestamp":5250714242427387904,"seeds":[],"fruits":[],"spawners":[],"fruitPlants":[],"decors":[)"
        R"({"itemId":"Retired Statue","position":{"x":3.0,"y":0.0,"z":4.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"scale":2.0},)"
        R"({"itemId":"Gnome","position":{"x":1.0,"y":0.0,"z":1.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"scale":1.0}]})";
    settings.SetString(SaveSystem::SAVE_KEY, stored);
    MakeSaveSystem();
    Step();
    ASSERT_EQ(Decorations().size(), 1u) << "only the gnome can be built";

    Place(Vec3(-1.0f, 0.0f, 0.0f), Quat::identity, 1.0f);
    saveSystem->Save();
    const SaveData once = StoredData();
    // Three records: the restored gnome, the one just placed, and the statue that has no object in
    // the garden.
    ASSERT_EQ(once.decors.size(), 3u);
    const DecorSaveData retired{"Retired Statue", Vec3(3.0f, 0.0f, 4.0f), Quat::identity, 2.0f};
    // The statue stood first in the stored text but is written after the decorations that exist,
    // so it is looked for at the back.
    EXPECT_EQ(once.decors.back(), retired);

    StartRuntime();  // and again: still kept
    MakeSaveSystem();
    Step();
    saveSystem->Save();
    // This round starts from the text the first save wrote, so it fails if a kept record survives
    // just one load and save.
    const SaveData twice = StoredData();
    ASSERT_EQ(twice.decors.size(), 3u);
    EXPECT_EQ(twice.decors.back(), retired);
}

TEST_F(DecorSaveTest, OlderAndOddRecordsAreReadSafely) {
    // An unnormalised rotation, an all-zero rotation, a text from before sizes were kept, bad sizes,
    // and an item whose catalogue record has only the seed template.
    const std::string stored =
        R"({"timestamp":5250714242427387904,"decors":[)"
        R"({"itemId":"Gnome","position":{"x":1.0,"y":0.0,"z":0.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":2.0}},)"
        R"({"itemId":"Gnome","position":{"x":2.0,"y":0.0,"z":0.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0}},)"
        R"({"itemId":"Bench","position":{"x":3.0,"y":0.0,"z":0.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"scale":-3.0},)"
        R"({"itemId":"Gnome","position":{"x":4.0,"y":0.0,"z":0.0},"rotation":{"x":0.0,"y":3.0,"z":0.0,"w":4.0},"scale":0.0}]})";
    settings.SetString(SaveSystem::SAVE_KEY, stored);
    MakeSaveSystem();
    Step();
    const std::vector<Decor*> back = Decorations();
    // None of the four is dropped: an odd rotation or size is mended, and the order of the records
    // is kept, which the indexes below rely on.
    ASSERT_EQ(back.size(), 4u);
    for (const Decor* d : back) {
        const Quat q = d->transform().rotation();
        // The all-zero rotation has no length to divide by, so it passes only if a unit rotation
        // takes its place; (0, 0, 0, 2) just shrinks to w = 1.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f) << d->transform().position().x;
        EXPECT_EQ(d->transform().localScale(), Vec3(1.0f, 1.0f, 1.0f)) << "a bad or missing size: the template's";
    }
    // The length is sqrt(9 + 16) = 5, so y = 3 / 5 = 0.6.
    EXPECT_NEAR(back[3]->transform().rotation().y, 0.6f, 1e-5f) << "(0, 3, 0, 4) normalised";
    EXPECT_EQ(back[2]->ItemId, "Bench") << "an item with only a seed template is built from it";
}

TEST_F(DecorSaveTest, ARecordWithoutAFinitePlaceIsDroppedWithAWarning) {
    MakeSaveSystem();
    Step();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Built in memory because JSON has no way to write infinity or NaN. The first two records have
    // a bad position and a bad rotation; the third is bad only in its size.
    const std::vector<DecorSaveData> records = {
        {"Gnome", Vec3(inf, 0.0f, 0.0f), Quat::identity, 1.0f},
        {"Gnome", Vec3(0.0f, 0.0f, 0.0f), Quat(glm::quat(nan, 0.0f, 0.0f, 0.0f)), 1.0f},
        {"Gnome", Vec3(5.0f, 0.0f, 0.0f), Quat::identity, nan},
    };
    std::vector<DecorSaveData> kept;
    LogCapture capture(true);
    DecorRecords::Restore(records, saveSystem->decor.Get(), store, kept);
    // One warning each for the position and the rotation; the bad size adds none and its record is
    // still built.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(kept.empty()) << "there is nowhere to put them, and nothing to keep";
    const std::vector<Decor*> back = Decorations();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->transform().position(), Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(back[0]->transform().localScale(), Vec3(1.0f, 1.0f, 1.0f)) << "a size that is not a number";
}

}  // namespace
}  // namespace verdant::test
