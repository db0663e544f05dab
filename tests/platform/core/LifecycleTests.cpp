/*
 * Pins down when the engine calls a component: creation, start, update, disabling, removal and
 * quitting, and where these fall among the phases of a frame. Recorder components and the
 * PhaseRecorder service write to one shared Journal, and each test compares it with the full
 * expected list, so an extra call fails as surely as a missing one. Hooks that run inside Update
 * or FixedUpdate make or remove objects in the middle of a frame. Tests clear the journal once the
 * setup calls are of no more interest.
 */
#include "WorldFixture.h"

#include <algorithm>
#include <functional>

namespace verdant::test {
namespace {

/// An engine service that notes each frame phase it is called in.
class PhaseRecorder : public EngineService {
public:
    // Must be set before the first frame, since the phase calls use it without a check.
    Journal* journal = nullptr;
    void OnFrameBegin() override { journal->push_back("input"); }
    void OnPhysicsStep(float) override { journal->push_back("physics"); }
    void OnPointer() override { journal->push_back("pointer"); }
    void OnAnimate(float) override { journal->push_back("animate"); }
    void OnRender() override { journal->push_back("render"); }
    void OnFrameEnd() override { journal->push_back("end"); }
};

/// Runs a hook from its Update once.
class Hook : public Component {
public:
    std::function<void(Hook&)> onUpdate;
    void Update() override {
        // The function is held in a local while it runs, so a hook that assigned a new onUpdate
        // would not replace the code being executed. An empty one is skipped.
        if (auto f = std::move(onUpdate)) f(*this);
    }
};

class LifecycleTest : public WorldTest {
protected:
    /// Keeps physics steps out of journals that are about other calls.
    void NoPhysicsSteps() { world.clock().fixedDeltaTime = 1000.0f; }
};

TEST_F(LifecycleTest, FramePhasesRunInTheDocumentedOrder) {
    Journal j;
    PhaseRecorder phases;
    phases.journal = &j;
    world.AddService(phases);
    auto& r = MakeRecorder(world, j, "A");
    // The recorder is passed as a parameter, which the coroutine keeps in its own frame. A capture
    // would live in the temporary lambda, gone by the time the routine resumes.
    r.StartCoroutine([](Recorder& self) -> Routine {
        for (;;) {
            co_await NextFrame();
            self.Note("routine");
        }
    }(r));
    // Awake and OnEnable were noted while the recorder was being made; clearing leaves only what
    // the frame itself does.
    j.clear();
    world.RunFrame(0.02);  // exactly one physics step
    // Start comes ahead of even the physics step, and a routine waiting for the next frame resumes
    // after Update but before animation.
    Journal expected = {"input",  "A.Start",  "A.FixedUpdate", "physics",      "pointer", "A.Update",
                        "A.routine", "animate", "A.LateUpdate", "render", "end"};
    EXPECT_EQ(j, expected);
}

TEST_F(LifecycleTest, CreationCallsHappenInsideTheCreatingCallAndStartBeforeFirstUpdate) {
    Journal j;
    MakeRecorder(world, j, "A");
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable"}));
    world.RunFrame(0.01);  // no physics step in this frame
    EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrameAndGetsNoUpdateThisFrame) {
    NoPhysicsSteps();
    Journal j;
    GameObject& host = GameObject::Create("host");
    auto& hook = host.AddComponent<Hook>();
    hook.onUpdate = [&](Hook&) {
        j.push_back("make");
        MakeRecorder(world, j, "B");
        j.push_back("made");
    };
    world.RunFrame(0.01);
    EXPECT_EQ(j, (Journal{"make", "B.Awake", "B.OnEnable", "made"}))
        << "a component made during Update must not get Update or Start in that frame";
    j.clear();
    world.RunFrame(0.01);
    EXPECT_EQ(j, (Journal{"B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringPhysicsStepStartsBeforeItsFirstUpdateInTheSameFrame) {
    Journal j;
    class Maker : public Component {
    public:
        std::function<void()> make;
        void FixedUpdate() override {
            if (auto f = std::move(make)) f();
        }
    };
    GameObject::Create("host").AddComponent<Maker>().make = [&] { MakeRecorder(world, j, "B"); };
    world.RunFrame(0.02);
    // B missed the Start calls at the beginning of the frame, yet Start still comes before its
    // first Update. There is no B.FixedUpdate, because the frame's only step was already running
    // when B was made.
    EXPECT_EQ(j, (Journal{"B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, RemovedDuringUpdateGetsNoFurtherCallsThatFrame) {
    NoPhysicsSteps();
    Journal j;
    GameObject& host = GameObject::Create("host");
    auto& hook = host.AddComponent<Hook>();
    auto& victim = MakeRecorder(world, j, "V");
    // Gets V's Start out of the way, so the second frame would hold only its Update and LateUpdate
    // if it were not removed.
    world.RunFrame(0.01);
    j.clear();
    // The host was made before V, so its Update runs first and V is gone before its own turn.
    hook.onUpdate = [&](Hook&) { Destroy(victim.gameObject()); };
    world.RunFrame(0.01);
    EXPECT_EQ(j, (Journal{"V.OnDisable", "V.OnDestroy"}));
}

TEST_F(LifecycleTest, DisableEnableAndDeactivateCallsAndNoUpdatesWhileOff) {
    NoPhysicsSteps();
    Journal j;
    auto& r = MakeRecorder(world, j, "A");
    world.RunFrame(0.01);
    j.clear();
    r.SetEnabled(false);
    world.RunFrame(0.01);
    r.SetEnabled(true);
    // The frame run while the component was off has added nothing between the two calls.
    EXPECT_EQ(j, (Journal{"A.OnDisable", "A.OnEnable"}));
    j.clear();
    r.gameObject().SetActive(false);
    r.SetEnabled(false);  // no call: the object is inactive
    r.SetEnabled(true);
    world.RunFrame(0.01);
    // The single OnDisable comes from the deactivation; switching the component off and on while
    // its object is inactive stays silent.
    EXPECT_EQ(j, (Journal{"A.OnDisable"}));
    j.clear();
    r.gameObject().SetActive(true);
    world.RunFrame(0.01);
    EXPECT_EQ(j, (Journal{"A.OnEnable", "A.Update", "A.LateUpdate"})) << "Start runs once only";
}

TEST_F(LifecycleTest, InactiveParentKeepsChildAsleepUntilActivated) {
    Journal j;
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    MakeRecorder(world, j, "C", &parent.transform());
    // Under an inactive parent even Awake is put off, not only Start. Both first calls then come
    // inside the parent's SetActive(true).
    EXPECT_TRUE(j.empty());
    world.RunFrame(0.01);
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentWithoutUpdateOverrideLeavesTheListAndOthersKeepOrder) {
    NoPhysicsSteps();
    Journal j;
    class Silent : public Component {};
    // Made first, so it stands ahead of A and B; taking it off the update list must neither skip
    // nor swap the ones behind it.
    GameObject::Create("silent").AddComponent<Silent>();
    MakeRecorder(world, j, "A");
    MakeRecorder(world, j, "B");
    j.clear();
    Frames(2, 0.01);
    // Each phase goes through all components before the next phase begins: A.Update and B.Update,
    // then both LateUpdates.
    EXPECT_EQ(j, (Journal{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.Update",
                          "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, QuitCallsReachActiveComponents) {
    Journal j;
    MakeRecorder(world, j, "A");
    auto& hidden = MakeRecorder(world, j, "H");
    // H's OnDisable is noted here and cleared below, so an H entry after Quit could only come from
    // Quit itself.
    hidden.gameObject().SetActive(false);
    j.clear();
    world.Quit();
    EXPECT_EQ(j, (Journal{"A.Quit"}));
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace verdant::test
