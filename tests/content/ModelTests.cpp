// The models behind the templates: modest triangle counts (a garden holds hundreds of plants and
// fruits), one shared mesh and material per kind, hand models of hand size gripped at their origin,
// the placeholder icons, and where the game finds its catalogue file.
#include "content/ContentFixture.h"

#include "content/ContentArt.h"
#include "items/ItemIcons.h"

#include <algorithm>
#include <filesystem>

namespace verdant::test {
namespace {

int Triangles(const GameObject& root) {
    int n = 0;
    for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->mesh) n += r->mesh->triangleCount();
    }
    return n;
}

/// The box around everything a template draws, in the template's own space.
Bounds DrawnBounds(const GameObject& root) {
    Bounds box{};
    bool any = false;
    for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh) continue;
        const Bounds b = r->bounds();
        if (!any) box = b; else box.Encapsulate(b);
        any = true;
    }
    return box;
}

TEST_F(ContentTest, ModelsKeepToTheirTriangleBudgets) {
    for (const Item* item : catalogue->Combined()) {
        const ItemDefinition& d = item->def;
        SCOPED_TRACE(d.id);
        switch (d.category) {
            case ItemCategory::Seed: {
                // The seedling shows one stage at a time; all four together stay small.
                EXPECT_LT(Triangles(d.seed->Prototype()), 1000);
                if (d.plant) {
                    // A grown plant with a fruit in every slot it shows.
                    const GameObject& plant = d.plant->Prototype();
                    const int shown = std::min<int>(static_cast<int>(plant.GetComponent<FruitPlantSpawner>()->slots.size()), 8);
                    const ItemDefinition& fruit = Record(plant.GetComponent<FruitPlantSpawner>()->itemId);
                    EXPECT_LT(Triangles(plant), 600);
                    EXPECT_LT(Triangles(plant) + shown * Triangles(fruit.fruit->Prototype()), 1800);
                }
                break;
            }
            case ItemCategory::Fruit: EXPECT_LT(Triangles(d.fruit->Prototype()), 300); break;
            case ItemCategory::Decoration: EXPECT_LT(Triangles(d.decorPref->Prototype()), 1500); break;
            case ItemCategory::Pet:
            case ItemCategory::Tool: break;
        }
        EXPECT_LT(Triangles(d.slotPrefab->Prototype()), 800) << "hand model";
    }
}

TEST_F(ContentTest, CopiesOfAKindShareOneMeshAndMaterial) {
    const ItemDefinition& tomato = Record("Tomato");
    GameObject* a = Instantiate(*tomato.fruit, Vec3(0, 0, 0), Quat::identity);
    GameObject* b = Instantiate(*tomato.fruit, Vec3(3, 0, 0), Quat::identity);
    GameObject* plantA = Instantiate(*tomato.plant, Vec3(6, 0, 0), Quat::identity);
    GameObject* plantB = Instantiate(*tomato.plant, Vec3(9, 0, 0), Quat::identity);
    ASSERT_TRUE(a && b && plantA && plantB);
    auto first = [](GameObject* g) { return g->GetComponentInChildren<MeshRenderer>(true); };
    EXPECT_EQ(first(a)->mesh, first(b)->mesh);
    EXPECT_EQ(first(a)->sharedMaterial(), first(b)->sharedMaterial());
    EXPECT_EQ(first(plantA)->mesh, first(plantB)->mesh);
    EXPECT_EQ(first(plantA)->sharedMaterial(), ContentArt::Painted());
    EXPECT_EQ(ContentArt::Glow(Color(1, 0.5f, 0)), ContentArt::Glow(Color(1, 0.5f, 0)));
    EXPECT_NE(ContentArt::Glow(Color(1, 0.5f, 0)), ContentArt::Glow(Color(0, 0.5f, 1)));
    // The held fruit is the garden's fruit model, so the icon and the hand show what grows.
    EXPECT_EQ(first(a)->mesh, tomato.slotPrefab->Prototype().GetComponentInChildren<MeshRenderer>(true)->mesh);
}

TEST_F(ContentTest, HandModelsAreHandSizedAndGrippedAtTheirOrigin) {
    for (const Item* item : catalogue->Combined()) {
        const ItemDefinition& d = item->def;
        SCOPED_TRACE(d.id);
        const Bounds box = DrawnBounds(d.slotPrefab->Prototype());
        // The hand scales a fruit by its weight; judge it at the record's typical weight.
        const float scale = d.category == ItemCategory::Fruit ? d.weight : 1.0f;
        const Vec3 size = box.size() * scale;
        const float longest = std::max({size.x, size.y, size.z});
        EXPECT_GE(longest, 0.08f);
        EXPECT_LE(longest, d.category == ItemCategory::Fruit ? 1.5f : 0.9f);
        const Vec3 nearest = glm::clamp(glm::vec3(0.0f), glm::vec3(box.min()), glm::vec3(box.max()));
        EXPECT_LE(nearest.Magnitude(), 0.05f) << "the grip point lies on the model";
        EXPECT_EQ(d.slotPrefab->Prototype().GetComponentInChildren<Collider>(true), nullptr);
    }
}

TEST_F(ContentTest, SlotFruitsHangFromTheirPointAndPlantsStayTappable) {
    // A hanging fruit's model lies below its slot point; the plant's marker collider covers only its
    // base, so a tap on a fruit reaches the fruit's own collider.
    const ItemDefinition& apple = Record("Apple");
    const Bounds fruit = DrawnBounds(apple.fruit->Prototype());
    EXPECT_LT(fruit.center.y, 0.0f);
    EXPECT_LT(fruit.max().y, 0.1f) << "only the stalk reaches above the point";
    const GameObject& tree = apple.plant->Prototype();
    const BoxCollider* base = tree.GetComponent<BoxCollider>();
    ASSERT_NE(base, nullptr);
    for (const Ref<Transform>& slot : tree.GetComponent<FruitPlantSpawner>()->slots) {
        const Vec3 p = slot->position();
        const Vec3 local = p - base->center();
        const Vec3 half = base->size() * 0.5f;
        const bool inside = std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
        EXPECT_FALSE(inside);
        EXPECT_GT(p.y, 1.0f) << "apples hang in the crown";
    }
}

TEST_F(ContentTest, PlaceholderIconsArePaintedPerItemAndInstalled) {
    std::shared_ptr<Sprite> carrot = ItemContent::PlaceholderIcon("carrot");
    std::shared_ptr<Sprite> seed = ItemContent::PlaceholderIcon("carrot_seed");
    ASSERT_TRUE(carrot && seed);
    EXPECT_EQ(ItemContent::PlaceholderIcon("carrot"), carrot) << "painted once";
    EXPECT_EQ(ItemContent::PlaceholderIcon("no_such_item"), nullptr);
    const Texture& t = *carrot->texture();
    EXPECT_EQ(t.width(), 64);
    EXPECT_EQ(t.GetPixel(0, 0).a, 0) << "rounded corners are see-through";
    EXPECT_EQ(t.GetPixel(32, 32).a, 255);
    EXPECT_NE(t.GetPixel(32, 28), seed->texture()->GetPixel(32, 50)) << "a fruit and a seed packet differ";
    const Color32 orange = t.GetPixel(6, 32);
    EXPECT_GT(orange.r, orange.b + 80) << "the tile has the carrot's colour";

    ItemIcons::SetResolver(nullptr);
    ItemContent::InstallPlaceholderIcons();
    EXPECT_EQ(ItemIcons::Resolve("carrot"), carrot);
}

TEST_F(ContentTest, IconsAreDrawnFromTheTemplateThatShowsTheItem) {
    EXPECT_EQ(ItemContent::IconTemplate("carrot_seed"), Record("Carrot Seed").slotPrefab);
    EXPECT_EQ(ItemContent::IconTemplate("tomato"), Record("Tomato").slotPrefab);
    EXPECT_EQ(ItemContent::IconTemplate("bench"), Record("Bench").decorPref);
    EXPECT_EQ(ItemContent::IconTemplate("watering"), Record("Watering").slotPrefab);
    EXPECT_EQ(ItemContent::IconTemplate("missing"), nullptr);
}

TEST_F(ContentTest, TheCatalogueFileIsFoundAndTemplatesRegisterAgainAfterAClear) {
    const std::string path = ItemContent::CataloguePath();
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_TRUE(path.ends_with("data/catalogue.json")) << path;
    Templates::Clear();
    EXPECT_EQ(Templates::Find("Tomato Plant"), nullptr);
    ItemContent::RegisterTemplates();
    EXPECT_EQ(Templates::Find("Tomato Plant"), Record("Tomato Seed").plant) << "the same template object, made once";
}

}  // namespace
}  // namespace verdant::test
