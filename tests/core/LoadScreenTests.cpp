// The loading screen on the real runtime: a game scene that is ready at once still waits for the
// minimum time, the bar follows the slower of load and time, and hints rotate without repeats.
#include "core/LoadScreen.h"
#include "core/SceneController.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include <set>

namespace verdant {
namespace {

// Registers a Startup scene holding the loading screen and a nearly empty Game scene for it to
// load. Tests call Start and then step frames, 60 to the second.
class LoadScreenTest : public ::testing::Test {
protected:
    LoadScreenTest() {
        SceneManager::ClearRegistry();
        // A fixed seed makes the order of the hints the same on every run.
        Random::InitState(3);
        // The builder runs when the scene is loaded, not here, so screen, bar and label stay null
        // until Start.
        SceneManager::Register("Startup", [this] {
            GameObject& go = GameObject::Create("LoadScreen");
            go.AddComponent<RectTransform>();
            bar = &go.AddChild("Bar").AddComponent<Slider>();
            label = &go.AddChild("Hint").AddComponent<Text>();
            screen = &go.AddComponent<LoadScreen>();
            screen->loadingBar = bar;
            screen->hintText = label;
            screen->hints = {"Water your plants", "Sell by weight", "Rare seeds pay more"};
        });
        SceneManager::Register("Game", [] { GameObject::Create("GameRoot"); });
    }
    ~LoadScreenTest() override {
        // The runtime goes first, while the registry and the members are still there. The registry
        // is then cleared because the Startup builder holds a pointer to this fixture.
        rt.reset();
        SceneManager::ClearRegistry();
        Random::ClearQueuedRolls();
    }

    // The runtime has to exist before a scene can be loaded into it. The scene is built by the
    // time this returns: the error test uses screen without running a frame.
    Runtime& Start() {
        rt = std::make_unique<Runtime>(RuntimeOptions{});
        SceneManager::LoadScene("Startup");
        return *rt;
    }

    std::unique_ptr<Runtime> rt;
    // A Ref reads as null once its object is destroyed, which is how the tests see that the
    // loading screen has gone.
    Ref<LoadScreen> screen;
    Ref<Slider> bar;
    Ref<Text> label;
};

TEST_F(LoadScreenTest, AQuickLoadStillWaitsTheMinimumTimeAndTheBarFollowsTime) {
    Runtime& runtime = Start();
    runtime.Step(450);  // 7.5 s; the scene itself was ready after the first frame
    ASSERT_NE(screen.Get(), nullptr);
    EXPECT_EQ(runtime.world().Find("GameRoot"), nullptr);
    // 7.5 of 15 seconds is half the bar, although the load itself finished long before.
    EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
    runtime.Step(445);  // 14.83 s
    EXPECT_EQ(runtime.world().Find("GameRoot"), nullptr) << "not before 15 s";
    // Brings the total to 905 frames, or 15.08 seconds, just past the minimum.
    runtime.Step(10);
    EXPECT_NE(runtime.world().Find("GameRoot"), nullptr);
    EXPECT_EQ(screen.Get(), nullptr) << "the game scene replaced the loading screen";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

TEST_F(LoadScreenTest, EveryHintIsShownOnceBeforeAnyRepeats) {
    Runtime& runtime = Start();
    runtime.Step();
    ASSERT_NE(screen.Get(), nullptr);
    std::set<std::string> seen{label->text};
    // shownHints records the picks of the current cycle, so it grows to three and then starts
    // over.
    EXPECT_EQ(screen->shownHints.size(), 1u);
    runtime.Step(300);  // 5 s: the second hint
    seen.insert(label->text);
    runtime.Step(300);  // 10 s: the third
    seen.insert(label->text);
    EXPECT_EQ(seen.size(), 3u) << "three picks, three different hints";
    EXPECT_EQ(screen->shownHints.size(), 3u);
    // This direct call is the fourth pick. All three hints are used up, so the list is emptied and
    // holds just the new one.
    EXPECT_GE(screen->GetRandomHintIndex(), 0);
    EXPECT_EQ(screen->shownHints.size(), 1u) << "the fourth pick starts a fresh cycle";
}

TEST_F(LoadScreenTest, SceneControllerRestartsTheActiveScene) {
    Runtime& runtime = Start();
    runtime.Step(905);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Game");
    runtime.world().BeginBuild();
    SceneController& controller = GameObject::Create("SceneController").AddComponent<SceneController>();
    runtime.world().EndBuild();
    // Find goes by name and would also return the rebuilt object, so a reference to the old one is
    // needed to prove that it was replaced.
    Ref<GameObject> before = runtime.world().Find("GameRoot");
    controller.RestartScene();
    runtime.Step();
    EXPECT_EQ(before.Get(), nullptr) << "the old scene's objects went";
    EXPECT_NE(runtime.world().Find("GameRoot"), nullptr);
    EXPECT_EQ(SceneController::Instance.Get(), nullptr) << "the controller went with the scene it was part of";
}

TEST_F(LoadScreenTest, AGameSceneThatCannotBeLoadedShowsTheErrorInsteadOfWaitingForEver) {
    LogCapture log(true);
    Runtime& runtime = Start();
    GameObject& panel = GameObject::Create("Error");
    panel.SetActive(false);
    // Changed before the first frame, so the screen tries to load a scene that was not registered.
    screen->nextScene = "Missing";
    screen->errorPanel = &panel;
    // The hint label doubles as the error text, so the message has to replace the hint already in
    // it.
    screen->errorText = label;
    runtime.Step(3);
    EXPECT_TRUE(screen->failed());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(label->text, LoadScreen::kLoadError);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[LoadScreen] No scene named Missing"));
}

}  // namespace
}  // namespace verdant
