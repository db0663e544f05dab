#include "WorldFixture.h"

namespace verdant::test {
namespace {

/// A planting zone whose radius a template sets and a caller reads off the prototype.
class Zone : public Component {
public:
    float radius = 0.0f;
    float radiusSeenInAwake = -1.0f;
    int* awakeCount = nullptr;
    void Awake() override {
        radiusSeenInAwake = radius;
        if (awakeCount) ++*awakeCount;
    }
};

/// Holds references to its own slot points, wired by the template's builder.
class Slots : public Component {
public:
    std::vector<Ref<Transform>> points;
};

using TemplateTest = WorldTest;

TEST_F(TemplateTest, CopiesAreNamedCloneAndWakeWithTheBuildersFields) {
    int awakes = 0;
    Template seed("Carrot Seed", [&](GameObject& root) {
        auto& z = root.AddComponent<Zone>();
        z.radius = 0.75f;
        z.awakeCount = &awakes;
        root.AddChild("Model");
    });
    GameObject& garden = GameObject::Create("Garden");
    GameObject* a = Instantiate(seed, Vec3(1, 0, 2), Quat::identity, &garden.transform());
    GameObject* b = Instantiate(&seed, Vec3(3, 0, 2), Euler(0, 90, 0), &garden.transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Carrot Seed(Clone)");
    EXPECT_EQ(a->GetComponent<Zone>()->radiusSeenInAwake, 0.75f) << "fields are set before Awake";
    EXPECT_EQ(awakes, 2);
    EXPECT_NE(a->GetComponent<Zone>(), b->GetComponent<Zone>());
    EXPECT_EQ(a->transform().parent(), &garden.transform());
    EXPECT_NEAR(b->transform().position().x, 3.0f, 1e-6f);
    EXPECT_NEAR(b->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_NE(a->transform().Find("Model"), nullptr);
}

TEST_F(TemplateTest, PrototypeCanBeReadWithoutEnteringTheScene) {
    int awakes = 0;
    Template seed("Seed", [&](GameObject& root) {
        auto& z = root.AddChild("Zone").AddComponent<Zone>();
        z.radius = 1.5f;
        z.awakeCount = &awakes;
    });
    Zone* zone = seed.Prototype().GetComponentInChildren<Zone>(true);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->radius, 1.5f);
    EXPECT_EQ(awakes, 0) << "a prototype never runs";
    EXPECT_EQ(FindObjectOfType<Zone>(true), nullptr) << "and is not in the running world";
    EXPECT_EQ(&seed.Prototype(), &seed.Prototype()) << "built once";
}

TEST_F(TemplateTest, BuilderWiresInternalReferencesPerCopy) {
    Template plant("Plant", [](GameObject& root) {
        auto& slots = root.AddComponent<Slots>();
        for (int i = 0; i < 3; ++i) {
            GameObject& p = root.AddChild("Slot" + std::to_string(i));
            p.transform().SetLocalPosition(Vec3(static_cast<float>(i), 1, 0));
            slots.points.emplace_back(p.transform());
        }
    });
    GameObject* a = Instantiate(plant, Vec3(10, 0, 0), Quat::identity);
    GameObject* b = Instantiate(plant, Vec3(20, 0, 0), Quat::identity);
    auto& pa = a->GetComponent<Slots>()->points;
    auto& pb = b->GetComponent<Slots>()->points;
    ASSERT_EQ(pa.size(), 3u);
    EXPECT_TRUE(pa[2]->IsChildOf(a->transform()));
    EXPECT_TRUE(pb[2]->IsChildOf(b->transform()));
    EXPECT_NEAR(pb[2]->position().x, 22.0f, 1e-5f);
    Destroy(a->transform().Find("Slot1")->gameObject());
    EXPECT_FALSE(pa[1]) << "a removed slot point reads empty";
}

TEST_F(TemplateTest, TemplatesAreFoundByNameOnceRegistered) {
    Template a("Carrot", [](GameObject&) {});
    Template b("Carrot", [](GameObject&) {});
    EXPECT_EQ(Templates::Find("Carrot"), nullptr);
    Templates::Register(a);
    EXPECT_EQ(Templates::Find("Carrot"), &a);
    Templates::Register(b);
    EXPECT_EQ(Templates::Find("Carrot"), &b) << "the later one of a name wins";
    Templates::Clear();
    EXPECT_EQ(Templates::Find("Carrot"), nullptr);
}

TEST_F(TemplateTest, MissingTemplateIsAnErrorNotACrash) {
    LogCapture log(true);
    EXPECT_EQ(Instantiate(static_cast<const Template*>(nullptr), Vec3::zero, Quat::identity), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TemplateTest, TemplateInstantiatedInsideAnotherTemplateWakesInHierarchyOrder) {
    Journal j;
    Template leaf("Leaf", [&](GameObject& root) {
        auto& r = root.AddComponent<Recorder>();
        r.journal = &j;
        r.label = "leaf";
    });
    Template tree("Tree", [&](GameObject& root) {
        auto& r = root.AddComponent<Recorder>();
        r.journal = &j;
        r.label = "tree";
        Instantiate(leaf, &root.transform());
        j.push_back("built");
    });
    Instantiate(tree);
    EXPECT_EQ(j, (Journal{"built", "tree.Awake", "tree.OnEnable", "leaf.Awake", "leaf.OnEnable"}));
}

}  // namespace
}  // namespace verdant::test
