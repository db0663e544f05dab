// Coming back to the game after days away: the real scene greets the player with the time away and
// what is ready to harvest, by kind.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "content/WelcomeBack.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "platform/ui/UI.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace verdant::test {
namespace {

struct Greeted {
    bool shown = false;
    std::string text;
};

// Carrot seeds planted long ago (the stored time lies days back) beside the stored loose fruits,
// then the game ended without a quit and started again on the same profile.
Greeted ComeBack(const std::string& timestamp, int seeds = 2, const std::string& fruits = "") {
    Screen::SetSize(1280, 720);
    SceneManager::ClearRegistry();
    ::verdant::testing::TempFolder folder;
    const LaunchOptions o = TestLaunch(folder.Path(), {.noAds = true});
    Greeted greeted;
    std::ostringstream out;
    {
        GameLaunch launch(o);
        HeadlessScriptDriver driver(launch);
        ScriptRunner runner(driver, out);
        const std::string seed = R"({"itemId":"Carrot Seed","position":{"x":X,"y":0.03,"z":12.0},"timer":1.0,"weight":0.5})";
        std::string seedList;
        for (int i = 0; i < seeds; ++i) {
            seedList += (i ? "," : "") + std::regex_replace(seed, std::regex("X"), std::to_string(-6 + i) + ".0");
        }
        const std::string garden = "{\"timestamp\":" + timestamp + ",\"seeds\":[" + seedList + "],\"fruits\":[" +
                                   fruits + "],\"spawners\":[],\"fruitPlants\":[],\"decors\":[]}";
        // The first start's garden is made first, so the stored one is read by the next start.
        std::istringstream script("frames 2\nstore set-int first_open_tutor 1\nstore set-string GAME_SAVE " + garden +
                                  "\nframes 1\nkill\nframes " + std::to_string(WelcomeBack::kFramesAfterLoad + 2) +
                                  "\n");
        EXPECT_EQ(runner.Run(script), kScriptOk) << out.str();
        if (GameObject* panel = launch.runtime().world().Find("WelcomeBackCanvas/WelcomeBack")) {
            greeted.shown = panel->activeInHierarchy();
            if (Transform* message = panel->transform().Find("Message")) {
                if (Text* text = message->gameObject().GetComponent<Text>()) greeted.text = text->text;
            }
        }
        launch.Quit();
    }
    SceneManager::ClearRegistry();
    InventoryManager::OnItemSelected.RemoveAllListeners();
    Money::OnCoinsChanged.RemoveAllListeners();
    Random::ClearQueuedRolls();
    return greeted;
}

TEST(WelcomeBackTest, DaysAwayGreetWithWhatRipened) {
    const Greeted g = ComeBack("5251020000000000000");  // December 2026, days before any run of this test
    EXPECT_TRUE(g.shown);
    EXPECT_TRUE(std::regex_match(g.text, std::regex("Welcome back! You were away [0-9]+ days\\.\nReady to harvest: 2 Carrot\\.")))
        << g.text;
}

// A carrot pulled ripe from its bed before leaving (a loose fruit, ripe from the moment it came up).
const std::string kRipeCarrot = R"({"itemId":"Carrot","position":{"x":-2.0,"y":0.03,"z":12.0},"timer":1.0,"weight":0.8})";

TEST(WelcomeBackTest, FruitAlreadyRipeWhenThePlayerLeftIsNotCountedAsRipenedMeanwhile) {
    const Greeted g = ComeBack("5251020000000000000", 2, kRipeCarrot + "," + kRipeCarrot);
    EXPECT_TRUE(g.shown);
    EXPECT_NE(g.text.find("Ready to harvest: 2 Carrot."), std::string::npos)
        << "the two seeds ripened meanwhile; the two ripe carrots were there already: " << g.text;

    const Greeted none = ComeBack("5251020000000000000", 0, kRipeCarrot);
    EXPECT_FALSE(none.shown) << "nothing ripened while away: " << none.text;
}

TEST(WelcomeBackTest, TheGreetingNamesTheTimeAwayInWordsAPlayerReads) {
    EXPECT_EQ(WelcomeBack::Greeting(150.0f, "1 Carrot"), "Welcome back! You were away 3 min.\nReady to harvest: 1 Carrot.");
    EXPECT_EQ(WelcomeBack::Greeting(3900.0f, "2 Carrot, 6 Strawberry"),
              "Welcome back! You were away 1 h 5 min.\nReady to harvest: 2 Carrot, 6 Strawberry.");
    EXPECT_EQ(WelcomeBack::Greeting(3.0f * 86400.0f, "1 Corn"), "Welcome back! You were away 3 days.\nReady to harvest: 1 Corn.");
}

}  // namespace
}  // namespace verdant::test
