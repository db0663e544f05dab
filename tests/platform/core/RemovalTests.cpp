/*
 * Shows that removal has two stages. Destroy makes references read empty, hides the object from
 * searches and ends its routines at once, while the memory stays until the end of the frame. The
 * tests therefore look at the state twice, right after Destroy and again after RunFrame, and count
 * destructor calls to tell the two stages apart. Code that removes its own object in the middle of
 * a call depends on this delay.
 */
#include "WorldFixture.h"

namespace verdant::test {
namespace {

/// Counts its own destructions, so a test can see when memory is released.
class Counted : public Component {
public:
    int* destroyed = nullptr;
    ~Counted() override {
        // The pointer stays null in tests that do not count, so the destructor has to allow for
        // that.
        if (destroyed) ++*destroyed;
    }
};

/// Removes its own object in Update and keeps using its fields afterwards.
class SelfRemover : public Component {
public:
    int updatesAfterRemoval = 0;
    bool sawEmptyRef = false;
    void Update() override {
        // Taken before Destroy, to show that a reference already held turns empty while the object
        // behind it still exists.
        Ref<SelfRemover> me(this);
        Destroy(gameObject());
        sawEmptyRef = me.Get() == nullptr;
        ++updatesAfterRemoval;  // this is still valid memory until the end of the frame
    }
};

using RemovalTest = WorldTest;

TEST_F(RemovalTest, ReferencesReadEmptyAtOnceAndWalksSkipTheRemovedSubtree) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = root.AddChild("a");
    GameObject& b = a.AddChild("b");
    auto& cb = b.AddComponent<Counted>();
    GameObject& c = root.AddChild("c");
    c.AddComponent<Counted>();

    // One reference for each kind of thing in the subtree, all made beforehand. Only a is named in
    // Destroy, so b, its component and its transform can be reached only through their parent.
    Ref<GameObject> refA(a), refB(b);
    Ref<Counted> refCb(cb);
    Ref<Transform> refBt(b.transform());
    Destroy(a);

    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB) << "children go with their parent";
    EXPECT_FALSE(refCb) << "components go with their object";
    EXPECT_FALSE(refBt);
    EXPECT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().GetChild(0), &c.transform());
    EXPECT_EQ(root.GetComponentsInChildren<Counted>(true).size(), 1u);
    // The one left is on c; the Counted on b is no longer found, although its memory has not been
    // released yet.
    EXPECT_EQ(FindObjectsOfType<Counted>(true).size(), 1u);
    EXPECT_EQ(world.Find("b"), nullptr);
}

TEST_F(RemovalTest, MemoryIsReleasedAtTheEndOfTheFrameNotBefore) {
    int destroyed = 0;
    GameObject& go = GameObject::Create("x");
    go.AddComponent<Counted>().destroyed = &destroyed;
    go.AddChild("child").AddComponent<Counted>().destroyed = &destroyed;
    size_t before = world.ObjectCount();
    Destroy(go);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(world.ObjectCount(), before);
    world.RunFrame(0.01);
    EXPECT_EQ(destroyed, 2);
    // Two objects fewer, x and its child, matching the two destructor calls.
    EXPECT_EQ(world.ObjectCount(), before - 2);
}

TEST_F(RemovalTest, ComponentRemovingItsOwnObjectKeepsAValidThis) {
    GameObject& go = GameObject::Create("self");
    auto& s = go.AddComponent<SelfRemover>();
    bool sawEmpty = false;
    int after = 0;
    // Read the results inside the frame: the component is released at its end.
    class Probe : public Component {
    public:
        SelfRemover* target = nullptr;
        bool* sawEmpty = nullptr;
        int* after = nullptr;
        // LateUpdate comes after every Update and before the release at the end of the frame, so
        // target is still valid here and its results are final.
        void LateUpdate() override {
            *sawEmpty = target->sawEmptyRef;
            *after = target->updatesAfterRemoval;
        }
    };
    auto& probe = GameObject::Create("probe").AddComponent<Probe>();
    probe.target = &s;
    probe.sawEmpty = &sawEmpty;
    probe.after = &after;
    world.RunFrame(0.01);
    EXPECT_TRUE(sawEmpty);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.Find("self"), nullptr);
}

TEST_F(RemovalTest, RemovingAComponentLeavesItsSiblings) {
    GameObject& go = GameObject::Create("x");
    auto& first = go.AddComponent<Counted>();
    auto& second = go.AddComponent<Counted>();
    Destroy(&first);
    // The search passes over the removed sibling at once, before the frame that releases it.
    EXPECT_EQ(go.GetComponent<Counted>(), &second);
    world.RunFrame(0.01);
    EXPECT_EQ(go.GetComponents<Counted>().size(), 1u);
    EXPECT_EQ(go.Components().size(), 1u);
}

TEST_F(RemovalTest, RemovalEndsRoutinesAndDelayedCalls) {
    GameObject& go = GameObject::Create("x");
    auto& c = go.AddComponent<Counted>();
    int resumed = 0, called = 0;
    RoutineHandle h = c.StartCoroutine([](int& n) -> Routine {
        co_await WaitSeconds(0.05f);
        ++n;
    }(resumed));
    c.Invoke([&] { ++called; }, 0.05f);
    Destroy(go);
    // The routine ends inside Destroy, not at the next frame.
    EXPECT_FALSE(world.routines().IsRunning(h));
    // Ten frames of 1/60 s make about 0.167 s, well past the 0.05 s at which both would have
    // fired.
    Frames(10);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(called, 0);
}

TEST_F(RemovalTest, DelayedRemovalHappensAfterItsGameTime) {
    GameObject& go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    Destroy(&go, 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(ref);
    // 31 frames of 1/60 s make about 0.517 s. The check avoids frame 30, which falls right on 0.5
    // s, where rounding could decide either way.
    Frames(2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace verdant::test
