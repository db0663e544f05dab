#include "WorldFixture.h"

namespace verdant::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using TransformTest = WorldTest;

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    GameObject& parent = GameObject::Create("p");
    parent.transform().SetLocalPosition(Vec3(1, 0, 0));
    parent.transform().SetLocalRotation(Euler(0, 90, 0));
    parent.transform().SetLocalScale(Vec3(2, 2, 2));
    GameObject& child = parent.AddChild("c");
    child.transform().SetLocalPosition(Vec3(0, 0, 1));
    // Forward of a parent turned right is world right; scale 2 doubles the offset.
    ExpectNear(child.transform().position(), Vec3(3, 0, 0));
    ExpectNear(child.transform().forward(), Vec3::right);
    ExpectNear(child.transform().lossyScale(), Vec3(2, 2, 2));
    ExpectNear(child.transform().InverseTransformPoint(Vec3(3, 0, 0)), Vec3::zero);

    parent.transform().SetPosition(Vec3(0, 5, 0));  // moving the parent moves the cached child
    ExpectNear(child.transform().position(), Vec3(2, 5, 0));
}

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPose) {
    GameObject& parent = GameObject::Create("p");
    parent.transform().SetPositionAndRotation(Vec3(10, 0, 0), Euler(0, 180, 0));
    parent.transform().SetLocalScale(Vec3(2, 2, 2));
    GameObject& a = GameObject::Create("a");
    a.transform().SetPositionAndRotation(Vec3(1, 2, 3), Euler(0, 30, 0));

    a.transform().SetParent(&parent.transform(), true);
    ExpectNear(a.transform().position(), Vec3(1, 2, 3));
    EXPECT_LT(Angle(a.transform().rotation(), Euler(0, 30, 0)), 0.01f);
    ExpectNear(a.transform().lossyScale(), Vec3(1, 1, 1));

    GameObject& b = GameObject::Create("b");
    b.transform().SetLocalPosition(Vec3(1, 0, 0));
    b.transform().SetParent(&parent.transform(), false);
    ExpectNear(b.transform().localPosition(), Vec3(1, 0, 0));
    ExpectNear(b.transform().position(), Vec3(8, 0, 0));  // turned around and stretched by the parent

    a.transform().SetParent(nullptr, true);
    ExpectNear(a.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(world.Roots().back(), &a.transform());
}

TEST_F(TransformTest, HierarchyQueriesAndSiblingOrder) {
    GameObject& root = GameObject::Create("Root");
    GameObject& body = root.AddChild("Body");
    GameObject& hand = body.AddChild("Hand");
    root.AddChild("Tail");
    EXPECT_EQ(root.transform().Find("Body/Hand"), &hand.transform());
    EXPECT_EQ(root.transform().Find("Body/Foot"), nullptr);
    EXPECT_EQ(world.Find("Root/Body/Hand"), &hand);
    EXPECT_EQ(world.Find("Hand"), &hand);
    EXPECT_EQ(&hand.transform().root(), &root.transform());

    body.transform().SetSiblingIndex(5);
    EXPECT_EQ(root.transform().GetChild(1), &body.transform());
    EXPECT_EQ(body.transform().GetSiblingIndex(), 1);
    body.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &body.transform());

    // A parent cannot become a child of its own descendant.
    root.transform().SetParent(&hand.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& a = GameObject::Create("a");
    a.transform().SetParent(&off.transform());
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(a.activeInHierarchy());
    a.transform().SetParent(nullptr);
    EXPECT_TRUE(a.activeInHierarchy());
}

TEST_F(TransformTest, ChildrenQueriesFollowHierarchyOrderAndActiveState) {
    struct Tagged : Component {
        int id = 0;
    };
    GameObject& root = GameObject::Create("r");
    GameObject& a = root.AddChild("a");
    GameObject& a1 = a.AddChild("a1");
    GameObject& b = root.AddChild("b");
    root.AddComponent<Tagged>().id = 0;
    a1.AddComponent<Tagged>().id = 2;
    a.AddComponent<Tagged>().id = 1;
    b.AddComponent<Tagged>().id = 3;
    std::vector<int> ids;
    for (auto* t : root.GetComponentsInChildren<Tagged>()) ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3})) << "depth first, parent before children";

    a.SetActive(false);
    ids.clear();
    for (auto* t : root.GetComponentsInChildren<Tagged>()) ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 3}));
    EXPECT_EQ(root.GetComponentsInChildren<Tagged>(true).size(), 4u);
    EXPECT_EQ(a1.GetComponentInParent<Tagged>(true)->id, 2);
    EXPECT_EQ(b.GetComponentInParent<Tagged>()->id, 3);
    EXPECT_EQ(FindObjectOfType<Tagged>()->id, 0);
}

}  // namespace
}  // namespace verdant::test
