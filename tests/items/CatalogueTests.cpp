// The item catalogue: record defaults, look-up order, the catalogue file and its checks, entry helpers.
#include "ItemsFixture.h"

#include <fstream>

namespace verdant::test {
namespace {

using CatalogueTest = ItemsTest;

// Pins what a record holds before anything is read into it. The loader's fallbacks depend on these
// values: a record with a missing or unknown category ends up as a Seed, and one with an unknown
// rarity as Common. The weight figures are also the ones the seed weight roll is worked out from,
// so changing a default here changes how seeds without their own figures grow.
TEST_F(CatalogueTest, AFreshRecordHasTheCatalogueDefaults) {
    const ItemDefinition d;
    EXPECT_TRUE(d.isActive);
    EXPECT_TRUE(d.isShowShop);
    EXPECT_FALSE(d.IsStack);
    EXPECT_EQ(d.category, ItemCategory::Seed);
    EXPECT_EQ(d.rarity, ItemRarity::Common);
    EXPECT_EQ(d.plantType, PlantType::Reusable);
    EXPECT_EQ(d.spawnChance, 100.0f);
    EXPECT_EQ(d.time, 15.0f);
    EXPECT_EQ(d.fruitMinWeight, 0.1f);
    EXPECT_EQ(d.fruitMaxWeight, 2.0f);
    EXPECT_EQ(d.rareWeightChance, 5.0f);
    EXPECT_EQ(d.rareWeightMultiplier, 1.5f);
    EXPECT_EQ(d.fruitWeightVariance, 0.6f);
    EXPECT_EQ(d.weight, 1.0f);
    EXPECT_EQ(glm::vec3(d.startScale), glm::vec3(0.1f));
    EXPECT_EQ(glm::vec3(d.endScale), glm::vec3(1.0f));
    EXPECT_EQ(d.priceToBuy + d.minStock + d.maxStock + d.priceToSell, 0);
    EXPECT_EQ(d.respawnInterval, 0.0f);
    EXPECT_TRUE(d.id.empty() && d.aboutItem.empty() && !d.icon);
    EXPECT_TRUE(!d.seed && !d.plant && !d.fruit && !d.slotPrefab && !d.decorPref);
}

TEST_F(CatalogueTest, TheFirstRecordOfAnIdWinsAcrossAndWithinLists) {
    ItemCategoryDatabase db;
    // Goes through Append, which accepts a repeated id. The price serves as a marker that tells
    // records with the same id apart.
    auto add = [](ItemCategoryDatabase::List& list, const char* id, int price) {
        ItemDefinition d;
        d.id = id;
        d.priceToBuy = price;
        ItemCategoryDatabase::Append(list, d);
    };
    // Filled out of order on purpose: tools go in first and seeds last, so the order read back can
    // only come from the lists' own ranking. Seeds come first, then fruits, pets and tools, and
    // within a list the earlier record leads. Find("Twin") therefore returns price 2, the first
    // fruit, although the tool was added before it.
    add(db.toolDefinitions, "Twin", 5);
    add(db.fruitDefinitions, "Twin", 2);
    add(db.fruitDefinitions, "Twin", 3);
    add(db.petDefinitions, "Twin", 4);
    add(db.seedDatabase, "Other", 1);
    ASSERT_NE(db.Find("Twin"), nullptr);
    EXPECT_EQ(db.Find("Twin")->def.priceToBuy, 2);
    EXPECT_EQ(db.Find("twin"), nullptr);  // ids compare exactly
    std::vector<int> order;
    for (const Item* item : db.Combined()) order.push_back(item->def.priceToBuy);
    // Combined keeps the duplicates that Find passes over, so all five records appear.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(CatalogueTest, TheTestCatalogueFileLoadsEveryFieldAndPassesItsChecks) {
    // Installed before Load, because icons are resolved while the file is read. The added "icons/"
    // prefix proves that the sprite came from this resolver and that it was given the bare name
    // from the file.
    ItemIcons::SetResolver([](std::string_view name) {
        auto sprite = Sprite::Create(Texture::Solid(Color::white));
        sprite->name = "icons/" + std::string(name);
        return sprite;
    });
    LogCapture log(true);
    auto db = ItemCatalogueFile::Load(DataFile("test_catalogue.json"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log in a passing run.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Lines().front().text;
    EXPECT_EQ(db->seedDatabase.size(), 2u);
    EXPECT_EQ(db->fruitDefinitions.size(), 2u);
    EXPECT_EQ(db->decorationDefinitions.size(), 2u);
    EXPECT_EQ(db->petDefinitions.size(), 1u);
    EXPECT_EQ(db->toolDefinitions.size(), 5u);

    const ItemDefinition& tomatoSeed = db->Find("Tomato Seed")->def;
    EXPECT_EQ(tomatoSeed.category, ItemCategory::Seed);
    EXPECT_EQ(tomatoSeed.rarity, ItemRarity::Rare);
    EXPECT_EQ(tomatoSeed.plantType, PlantType::Reusable);
    // Template names in the file become pointers to the registered templates, so comparing
    // addresses is enough.
    EXPECT_EQ(tomatoSeed.plant, Templates::Find("Tomato Plant"));
    EXPECT_EQ(tomatoSeed.seed, Templates::Find("Tomato Seedling"));
    EXPECT_EQ(tomatoSeed.spawnChance, 60.0f);
    EXPECT_EQ(tomatoSeed.rareWeightMultiplier, 2.0f);
    EXPECT_EQ(glm::vec3(tomatoSeed.endScale), glm::vec3(1.2f));
    ASSERT_TRUE(tomatoSeed.icon);
    EXPECT_EQ(tomatoSeed.icon->name, "icons/tomato_seed");
    const ItemDefinition& fertilizer = db->Find("Fertilizer")->def;
    EXPECT_TRUE(fertilizer.IsStack);
    EXPECT_EQ(fertilizer.rarity, ItemRarity::Mythical);
    EXPECT_EQ(fertilizer.spawnChance, 35.5f);
    EXPECT_FALSE(db->Find("Lantern")->def.isShowShop);
    EXPECT_EQ(db->Find("Bench")->def.aboutItem, "A place to sit among the beds.");
    EXPECT_EQ(db->Find("Tomato")->def.respawnInterval, 25.0f);

    // Written back and read again, every field survives: the file form misses none.
    const std::string text = ItemCatalogueFile::Write(*db);
    // Comparing the two texts catches a field that Write puts out but Parse drops or changes. The
    // carrot's fruit below shows that template names are resolved again on the second reading.
    auto again = ItemCatalogueFile::Parse(text);
    EXPECT_EQ(ItemCatalogueFile::Write(*again), text);
    EXPECT_EQ(again->Find("Carrot Seed")->def.fruit, Templates::Find("Carrot Fruit"));
}

// A record keeps the icon's name even when no resolver could turn it into a sprite. That is what
// lets ResolveIcons fill in the sprites later without reading the catalogue again.
TEST_F(CatalogueTest, IconsStayEmptyUntilAResolverIsInstalled) {
    auto db = TestCatalogue();
    EXPECT_FALSE(db->Find("Carrot")->def.icon);
    EXPECT_EQ(db->Find("Carrot")->def.iconName, "carrot");
    ItemIcons::SetResolver([](std::string_view name) {
        auto sprite = Sprite::Create(Texture::Solid(Color::white));
        sprite->name = std::string(name);
        return sprite;
    });
    db->ResolveIcons();
    ASSERT_TRUE(db->Find("Carrot")->def.icon);
    EXPECT_EQ(db->Find("Carrot")->def.icon->name, "carrot");
}

TEST_F(CatalogueTest, AMissingOrUnreadableFileLogsAnErrorAndLeavesTheCatalogueEmpty) {
    // Cut off in the middle of a record, so the JSON cannot be parsed. The temporary stream is
    // closed at the end of its statement, which puts the text on disk before Load opens the file.
    const std::string broken = folder / "broken.json";
    { std::ofstream(broken) << R"({"seedDatabase":[{"id":"Carrot Seed",)"; }
    const std::string empty = folder / "empty.json";
    { std::ofstream out(empty); }
    // Four different failures: no such file, broken JSON, a file of zero bytes and a path that is
    // a folder. Each must still return a usable, empty catalogue, so callers need no null check.
    for (const std::string& path : {folder / "missing.json", broken, empty, folder.Path()}) {
        // A new capture for each path, so the count of exactly one error belongs to that path
        // alone.
        LogCapture log(true);
        auto db = ItemCatalogueFile::Load(path);
        ASSERT_NE(db, nullptr) << path;
        EXPECT_EQ(db->Count(), 0u) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, path)) << path;
    }
}

TEST_F(CatalogueTest, ValidationReportsEveryBrokenRecordByItsId) {
    // Both templates have to be registered before Parse, which looks template names up as it
    // reads. Empty Plant has no slots that could name a fruit; Carrot Plant's slots name a real
    // item of the wrong category.
    AddTemplate("Empty Plant", [](GameObject&) {});
    AddTemplate("Carrot Plant", [](GameObject& root) { root.AddComponent<FakeFruitSlots>().itemId = "Carrot Seed"; });
    // Good Seed, Carrot Seed, Tomato, Shovel and Axe are sound and must stay out of the report.
    // Carrot Seed also has to exist so that Seedy Plant fails for naming a seed and not for naming
    // an unknown item. Watering is left out altogether.
    const char* text = R"({
      "seedDatabase": [
        {"id": "Good Seed", "category": "Seed", "plantType": "Reusable", "plant": "Tomato Plant"},
        {"id": "No Plant", "category": "Seed", "plantType": "Reusable"},
        {"id": "Mute Plant", "category": "Seed", "plantType": "Reusable", "plant": "Empty Plant"},
        {"id": "Seedy Plant", "category": "Seed", "plantType": "Reusable", "plant": "Carrot Plant"},
        {"id": "No Fruit", "category": "Seed", "plantType": "SingleUse"},
        {"id": "Carrot Seed", "category": "Seed", "plantType": "SingleUse", "fruit": "Carrot Fruit"}
      ],
      "fruitDefinitions": [
        {"id": "Tomato", "category": "Fruit", "fruit": "Tomato Fruit"},
        {"id": "Bare Fruit", "category": "Fruit"},
        {"id": "Listed Seed", "category": "Seed", "plantType": "SingleUse"}
      ],
      "decorationDefinitions": [
        {"id": "Half Bench", "category": "Decoration", "decorPref": "Bench"},
        {"id": "Ghost", "category": "Decoration", "seed": "Lantern", "decorPref": "Unknown Template"}
      ],
      "toolDefinitions": [
        {"id": "Shovel", "category": "Tool"},
        {"id": "Axe", "category": "Tool"},
        {"id": "Pickaxe", "category": "Decoration", "decorPref": "Bench", "seed": "Bench"}
      ]
    })";
    LogCapture log(true);
    auto db = ItemCatalogueFile::Parse(text, "test");
    // An unknown template name is reported twice, at two stages: Parse warns about the name and
    // leaves the pointer empty, and validation then finds the decoration without its decorPref.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[ItemCatalogue] Ghost: no template named \"Unknown Template\" for decorPref"));
    const std::vector<CatalogueProblem> problems = ValidateCatalogue(*db);
    // The order is part of the check: problems follow the lists and the records within them, and
    // tools absent from the catalogue come last. Pickaxe has both decoration templates, so only
    // its category is wrong, and because its id is present it is not also reported as missing.
    const std::vector<CatalogueProblem> expected = {
        {"No Plant", "reusable seed without a plant template"},
        {"Mute Plant", "reusable seed whose plant template \"Empty Plant\" names no fruit item"},
        {"Seedy Plant", "reusable seed whose plant grows \"Carrot Seed\", which is not a Fruit item"},
        {"No Fruit", "single-use seed without a fruit template"},
        {"Bare Fruit", "fruit without a fruit template"},
        {"Listed Seed", "single-use seed without a fruit template"},  // judged by its category, not its list
        {"Half Bench", "decoration without a seed template (restoring it from the garden save)"},
        {"Ghost", "decoration without a decorPref template (placing it)"},
        {"Pickaxe", "tool id whose record is a Decoration, not a Tool"},
        {"Watering", "tool missing from the catalogue"},
    };
    EXPECT_EQ(problems, expected);
    // Validation logs its findings as well as returning them; one entry stands for the rest.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ItemCatalogue] Watering: tool missing from the catalogue"));
}

// All four tools are present, so no missing tool gets mixed into the result. Shovel has equal
// minimum and maximum stock, which is a valid range; Axe, with 3 above 1, is not.
TEST_F(CatalogueTest, ValidationReportsNegativePricesAndAStockRangeUpsideDown) {
    const char* text = R"({
      "toolDefinitions": [
        {"id": "Shovel", "category": "Tool", "priceToBuy": 25, "minStock": 1, "maxStock": 1},
        {"id": "Pickaxe", "category": "Tool", "priceToBuy": -40},
        {"id": "Axe", "category": "Tool", "minStock": 3, "maxStock": 1},
        {"id": "Watering", "category": "Tool", "priceToSell": -1}
      ]
    })";
    LogCapture log(true);
    auto db = ItemCatalogueFile::Parse(text, "test");
    const std::vector<CatalogueProblem> expected = {
        {"Pickaxe", "negative priceToBuy -40"},
        {"Axe", "minStock 3 above maxStock 1"},
        {"Watering", "negative priceToSell -1"},
    };
    EXPECT_EQ(ValidateCatalogue(*db), expected);
}

// A bad name costs a record only that field: Cat is still loaded and can be found by its id. A
// category that is left out, as in Dog, gets its own warning, different from the one for an
// unknown name.
TEST_F(CatalogueTest, UnknownNamesInARecordAreLoggedAndFallBackToDefaults) {
    LogCapture log(true);
    auto db = ItemCatalogueFile::Parse(
        R"({"petDefinitions":[{"id":"Cat","category":"Kitten","rarity":"Epic","plantType":"Tree"},{"id":"Dog"}]})");
    const ItemDefinition& cat = db->Find("Cat")->def;
    EXPECT_EQ(cat.category, ItemCategory::Seed);
    EXPECT_EQ(cat.rarity, ItemRarity::Common);
    EXPECT_EQ(cat.plantType, PlantType::Reusable);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ItemCatalogue] Cat: unknown category \"Kitten\", taken as Seed"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ItemCatalogue] Cat: unknown rarity \"Epic\", taken as Common"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ItemCatalogue] Dog: no category, taken as Seed"));
}

TEST_F(CatalogueTest, EntryHelpersFollowTheRecord) {
    ItemDefinition fruit;
    fruit.id = "Tomato";
    fruit.category = ItemCategory::Fruit;
    struct Case {
        float weight;
        const char* shown;
    };
    // Weights are shown with two decimals. 1.125 is exact in binary and so a true tie: it must
    // round up to 1.13, where rounding half to even would give 1.12. Negative weights are shown as
    // they are, not clamped to zero.
    for (const Case& c : {Case{1.5f, "1.50 kg"}, Case{1.25f, "1.25 kg"}, Case{0.0f, "0.00 kg"},
                          Case{1.125f, "1.13 kg"}, Case{12.3456f, "12.35 kg"}, Case{-0.5f, "-0.50 kg"}}) {
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced initializer at its commas into several macro arguments.
        EXPECT_EQ((InventoryItem{&fruit, 1, c.weight}.GetFormattedWeight()), c.shown) << c.weight;
    }
    const InventoryItem entry{&fruit, 1, 1.0f};
    EXPECT_TRUE(entry.IsFruit());
    EXPECT_FALSE(entry.IsSeed());
    EXPECT_EQ(entry.GetID(), "Tomato");
    // An entry without a record must answer no to both questions instead of reaching through a
    // null pointer.
    const InventoryItem none;
    EXPECT_FALSE(none.IsFruit() || none.IsSeed());
}

}  // namespace
}  // namespace verdant::test
