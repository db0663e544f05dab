// The shipped catalogue against what the game's code relies on: it loads without a single report,
// every template and icon it names exists and carries what its garden role needs, every template
// instantiates headless, and every seed kind really grows into something the player can harvest.
#include "content/ContentFixture.h"

#include "items/CatalogueValidation.h"

#include <algorithm>
#include <set>

namespace verdant::test {
namespace {

// True when at least one collider found under root sits on an object the probe accepts. The probe
// sees the collider's own object, so a marker on a parent or sibling without a collider does not
// count.
bool HasMarkerCollider(const GameObject& root, auto markerProbe) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        if (markerProbe(c->gameObject())) return true;
    }
    return false;
}

TEST_F(ContentTest, ShippedCatalogueLoadsAndValidatesWithoutAnyReport) {
    // The fixture's constructor loaded the catalogue before this body ran and kept the log lines,
    // so they are judged here; the capture below covers validation alone.
    for (const LogCapture::Line& line : loadLines) {
        EXPECT_EQ(line.level, LogLevel::Debug) << "reported while loading: " << line.text;
    }
    LogCapture log(true);
    EXPECT_TRUE(ValidateCatalogue(*catalogue).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // Seeds and decorations have lower bounds, so adding more keeps the test passing, while the
    // pet count is exact and has to change here together with the catalogue.
    EXPECT_GE(catalogue->seedDatabase.size(), 12u);
    EXPECT_GE(catalogue->decorationDefinitions.size(), 8u);
    EXPECT_EQ(catalogue->petDefinitions.size(), 3u);
    std::set<std::string> ids;
    // Combined spans the categories, so a seed and a decoration sharing an id fail too: the second
    // insert returns false.
    for (const Item* item : catalogue->Combined()) {
        EXPECT_TRUE(ids.insert(item->def.id).second) << "id used twice: " << item->def.id;
    }
    for (const char* tool : {"Shovel", "Pickaxe", "Watering", "Axe"}) {
        ASSERT_NE(catalogue->Find(tool), nullptr) << tool;
        EXPECT_EQ(catalogue->Find(tool)->def.category, ItemCategory::Tool);
    }
}

TEST_F(ContentTest, IdsAreShownNamesAndSeedsNameTheirFruit) {
    for (const Item* item : catalogue->Combined()) {
        const std::string& id = item->def.id;
        EXPECT_EQ(id.find('_'), std::string::npos) << id;
        // Starts true so that the first letter is checked, then turns true again after each space.
        // In "Carrot Seed" the C and the S are tested. Two spaces in a row fail, because the
        // second one stands where a word should start.
        bool wordStart = true;
        for (char ch : id) {
            if (wordStart) {
                EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << "each word of a shown name starts upper case: " << id;
            }
            wordStart = ch == ' ';
        }
        EXPECT_FALSE(item->def.aboutItem.empty()) << id;
        EXPECT_LE(item->def.aboutItem.size(), 80u) << id;
    }
    for (const ItemDefinition* seed : Records(ItemCategory::Seed)) {
        ASSERT_TRUE(seed->id.ends_with(" Seed")) << seed->id;
        // FruitOf takes the fruit's id from the templates and not from the seed's name, so the
        // comparison below ties the two together: "Carrot Seed" must grow the item "Carrot".
        const ItemDefinition* fruit = FruitOf(*seed);
        ASSERT_NE(fruit, nullptr) << seed->id;
        EXPECT_EQ(fruit->id + " Seed", seed->id);
        EXPECT_EQ(fruit->rarity, seed->rarity) << seed->id;
    }
}

TEST_F(ContentTest, EveryTemplateAndIconTheCatalogueNeedsIsThere) {
    for (const Item* item : catalogue->Combined()) {
        const ItemDefinition& d = item->def;
        SCOPED_TRACE(d.id);
        EXPECT_NE(d.slotPrefab, nullptr) << "no hand model";
        EXPECT_NE(d.icon, nullptr) << "icon " << d.iconName;
        EXPECT_NE(ItemContent::IconTemplate(d.iconName), nullptr) << "icon " << d.iconName;
        switch (d.category) {
            case ItemCategory::Seed:
                EXPECT_NE(d.seed, nullptr);
                // A reusable seed needs the plant it turns into; any other seed turns straight
                // into a fruit and needs that template instead.
                EXPECT_NE(d.plantType == PlantType::Reusable ? d.plant : d.fruit, nullptr);
                break;
            case ItemCategory::Fruit:
                EXPECT_NE(d.fruit, nullptr);
                break;
            case ItemCategory::Decoration:
                EXPECT_NE(d.decorPref, nullptr);
                // The pointers are compared, so it must be the very same template, not a similar
                // one.
                EXPECT_EQ(d.seed, d.decorPref) << "placed and restored decorations must look the same";
                EXPECT_TRUE(d.isShowShop);
                break;
            case ItemCategory::Pet:
                // Nothing more is asked of pets, but the hand model and icon checks above the
                // switch still apply to them.
                break;
            case ItemCategory::Tool:
                EXPECT_TRUE(d.isShowShop);
                break;
        }
    }
}

TEST_F(ContentTest, TemplatesCarryWhatTheirGardenRoleNeeds) {
    for (const ItemDefinition* seed : Records(ItemCategory::Seed)) {
        SCOPED_TRACE(seed->id);
        ASSERT_NE(seed->seed, nullptr);
        // The prototype is inspected directly, so no instance is created and no frame has to run.
        const GameObject& s = seed->seed->Prototype();
        ASSERT_NE(s.GetComponent<SeedGrowth>(), nullptr);
        EXPECT_EQ(s.GetComponent<SeedGrowth>()->itemId, seed->id) << "the garden save recreates the seed by this id";
        ASSERT_NE(s.GetComponent<PlantZone>(), nullptr);
        EXPECT_GT(s.GetComponent<PlantZone>()->radius, 0.2f);
        EXPECT_NE(s.GetComponentInChildren<GrowVisual>(true), nullptr);
        EXPECT_TRUE(HasMarkerCollider(s, [](const GameObject& g) { return g.GetComponent<SeedInfo>() != nullptr; }));

        const ItemDefinition* fruit = FruitOf(*seed);
        ASSERT_NE(fruit, nullptr);
        if (seed->plantType == PlantType::Reusable) {
            const GameObject& p = seed->plant->Prototype();
            const FruitPlantSpawner* spawner = p.GetComponent<FruitPlantSpawner>();
            ASSERT_NE(spawner, nullptr);
            // The growing test below also wants one fruit per slot and at most eight fruits, so a
            // plant that passes both has six to eight slots.
            EXPECT_GE(spawner->slots.size(), 6u);
            EXPECT_LE(spawner->slots.size(), 12u);
            for (const Ref<Transform>& slot : spawner->slots) EXPECT_TRUE(slot);
            EXPECT_TRUE(HasMarkerCollider(p, [](const GameObject& g) { return g.GetComponent<PlantInfo>() != nullptr; }));
            EXPECT_EQ(fruit->plant, seed->plant) << "the garden save recreates a plant from its fruit item";
        } else {
            // The same fruit can come from its seed or from its own item, so template and both
            // scales must agree or it would look different depending on where it came from.
            EXPECT_EQ(fruit->fruit, seed->fruit) << "a loose fruit is restored from its own item";
            EXPECT_EQ(fruit->startScale, seed->startScale);
            EXPECT_EQ(fruit->endScale, seed->endScale);
        }
    }
    for (const ItemDefinition* fruit : Records(ItemCategory::Fruit)) {
        SCOPED_TRACE(fruit->id);
        const GameObject& f = fruit->fruit->Prototype();
        ASSERT_NE(f.GetComponent<FruitGrowth>(), nullptr);
        // FruitOf looks up a single-use seed's fruit by this name, so a mismatch here would also
        // break the link from seed to fruit.
        EXPECT_EQ(f.GetComponent<FruitGrowth>()->plantName, fruit->id);
        const GrowVisual* visual = f.GetComponentInChildren<GrowVisual>(true);
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->mode, GrowMode::Scale);
        EXPECT_TRUE(HasMarkerCollider(f, [](const GameObject& g) { return g.GetComponent<FruitInfo>() != nullptr; }));
    }
    for (const ItemDefinition* decor : Records(ItemCategory::Decoration)) {
        SCOPED_TRACE(decor->id);
        const GameObject& d = decor->decorPref->Prototype();
        ASSERT_NE(d.GetComponent<PlantZone>(), nullptr);
        EXPECT_NE(d.GetComponentInChildren<Collider>(true), nullptr);
    }
}

TEST_F(ContentTest, EveryTemplateInstantiatesHeadlessAndDrawsSomething) {
    LogCapture log(true);
    std::vector<const Template*> all = ItemContent::AllTemplates();
    ASSERT_FALSE(all.empty());
    std::vector<Ref<GameObject>> made;
    float x = 0.0f;
    for (const Template* t : all) {
        // Templates stand 4 units apart along x, and made[i] stays the instance of all[i], which
        // the second loop relies on for its messages.
        made.push_back(Instantiate(*t, Vec3(x, 0, 50), Quat::identity));
        x += 4.0f;
        ASSERT_TRUE(made.back()) << t->name();
        // Looking the name up must give back this same template, so two templates sharing a name
        // cannot both pass.
        ASSERT_EQ(Templates::Find(t->name()), t) << t->name();
    }
    Step(3);
    for (size_t i = 0; i < made.size(); ++i) {
        // Checked again after the three frames, to catch an instance that removed itself while
        // running.
        ASSERT_TRUE(made[i]) << all[i]->name();
        bool draws = false;
        for (MeshRenderer* r : made[i]->GetComponentsInChildren<MeshRenderer>(true)) {
            // One renderer with a valid mesh, at least one triangle and a material is enough. The
            // mesh pointer is tested first because the calls after it need it.
            draws = draws || (r->mesh && r->mesh->Validate() && r->mesh->triangleCount() > 0 && r->sharedMaterial());
        }
        EXPECT_TRUE(draws) << all[i]->name();
    }
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Debug) << line.text;
    }
}

// Plants a seed of every kind, grows it, ripens what it turns into and harvests one fruit by a tap.
TEST_F(ContentTest, EverySeedKindGrowsIntoSomethingHarvestable) {
    for (const ItemDefinition* seed : Records(ItemCategory::Seed)) {
        SCOPED_TRACE(seed->id);
        const ItemDefinition* fruit = FruitOf(*seed);
        ASSERT_NE(fruit, nullptr);
        GameObject& garden = GameObject::Create("Garden " + seed->id);
        // The searches below look under this garden alone, so whatever the seed turns into has to
        // be parented there. The hook is set anew for each seed because the garden is destroyed at
        // the end of the round.
        GardenSaveHook::gardenRoot = [&garden] { return &garden.transform(); };
        GameObject* planted = Instantiate(*seed->seed, Vec3(0, 0, 0), Quat::identity, &garden.transform());
        ASSERT_NE(planted, nullptr);
        Step(1);
        SeedGrowth* growth = planted->GetComponent<SeedGrowth>();
        ASSERT_NE(growth, nullptr);
        const float weight = growth->SeedWeight();
        EXPECT_GE(weight, seed->fruitMinWeight);
        // The upper bound leaves room for the rare multiplier: with a range of 1 to 2 and a
        // multiplier of 3, any weight from 1 to 6 would pass.
        EXPECT_LE(weight, seed->fruitMaxWeight * seed->rareWeightMultiplier);
        growth->SetTimer(seed->time);  // the growth time reached: matures now
        Step(2);                       // a new plant fills its slots one frame after it appears

        std::vector<FruitGrowth*> fruits = garden.GetComponentsInChildren<FruitGrowth>();
        if (seed->plantType == PlantType::Reusable) {
            std::vector<FruitPlantSpawner*> plants = garden.GetComponentsInChildren<FruitPlantSpawner>();
            ASSERT_EQ(plants.size(), 1u);
            EXPECT_EQ(fruits.size(), plants[0]->slots.size());
            EXPECT_LE(fruits.size(), 8u);
        } else {
            ASSERT_EQ(fruits.size(), 1u);
            EXPECT_TRUE(fruits[0]->Matured()) << "a single-use seed leaves one ripe fruit";
        }
        ASSERT_FALSE(fruits.empty());
        FruitGrowth* picked = fruits.front();
        EXPECT_EQ(picked->PlantName(), fruit->id);
        // Fruits on a plant may still be growing, while a single-use fruit is already ripe;
        // setting the full duration brings both to the same state before the tap.
        picked->SetTimer(picked->GrowDuration());
        ASSERT_TRUE(picked->Matured());
        // Weight and item count are read before the tap, since the fruit may be gone afterwards.
        // The store keeps the harvests of earlier seeds, so the growth by one is what counts.
        const float fruitWeight = picked->Weight();
        const size_t before = store->items.size();
        picked->MouseDownEvent();
        Step(1);
        ASSERT_EQ(store->items.size(), before + 1);
        EXPECT_EQ(store->items.back()->GetID(), fruit->id);
        EXPECT_FLOAT_EQ(store->items.back()->weight, fruitWeight);
        // The garden goes, and a frame passes, before the next seed is planted at the same spot.
        Destroy(garden);
        Step(1);
    }
}

}  // namespace
}  // namespace verdant::test
