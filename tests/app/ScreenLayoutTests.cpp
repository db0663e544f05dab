// The game screen of the real scene, with everything every part of the game adds to it (teleports,
// the wardrobe, the ad buttons, the settings, the side controls): no control the player can press
// lies over another, on desktop and on a phone, on a wide and on a tall screen; and the notice that
// progress cannot be saved is not hidden under the guide's hints.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "support/ProfilePresets.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

struct Shown {
    std::string path;
    float x, y, w, h;
};

struct LayoutCase {
    bool touch;
    int width, height;
};

class ScreenLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The controls of a ui-list answer: {"ui":[{"path":P,"text":T,"x":X,"y":Y,"w":W,"h":H},...]}.
std::vector<Shown> ListControls(const std::string& answer) {
    static const std::regex element(
        R"re(\{"path":"([^"]*)","text":"(?:[^"\\]|\\.)*","x":(-?[0-9.]+),"y":(-?[0-9.]+),"w":([0-9.]+),"h":([0-9.]+)\})re");
    std::vector<Shown> out;
    for (auto it = std::sregex_iterator(answer.begin(), answer.end(), element); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.push_back({m[1], std::stof(m[2]), std::stof(m[3]), std::stof(m[4]), std::stof(m[5])});
    }
    return out;
}

TEST_P(ScreenLayoutTest, NoControlOfTheRealScreenCoversAnother) {
    const LayoutCase c = GetParam();
    Screen::SetSize(c.width, c.height);
    ::verdant::testing::TempFolder folder;
    int status = -1;
    const std::string printed =
        PlayRealGame(folder.Path(), "wait 1\nui-list\n", {.touch = c.touch, .pastGuide = true}, status);
    EXPECT_EQ(status, kScriptOk) << printed;
    ForgetRealGame();
    Screen::SetSize(1280, 720);

    const std::vector<Shown> controls = ListControls(printed);
    ASSERT_GE(controls.size(), 5u) << printed;
    // A control covered by another drops out of the list: the pointer cannot reach it.
    std::vector<std::string> expected = {"GameScreenCanvas/SeedsButton", "GameScreenCanvas/GardenButton",
                                         "GameScreenCanvas/SellButton", "GameScreenCanvas/WardrobeButton",
                                         "GameScreenCanvas/SettingsButton", "AdsCanvas/WatchForCoins",
                                         "InventoryCanvas/BagButton", "GameScreenCanvas/SideControls/FirstPersonButton"};
    if (c.touch) expected.push_back("GameScreenCanvas/SideControls/JumpButton");
    for (const std::string& path : expected) {
        const bool listed = std::any_of(controls.begin(), controls.end(), [&](const Shown& s) { return s.path == path; });
        EXPECT_TRUE(listed) << path << " cannot be pressed on " << c.width << "x" << c.height;
    }
    auto inside = [](const std::string& a, const std::string& b) { return a.rfind(b + "/", 0) == 0; };
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Shown& a = controls[i];
            const Shown& b = controls[j];
            if (inside(a.path, b.path) || inside(b.path, a.path)) continue;  // a part of a control
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.path << " and " << b.path << " overlap on " << c.width << "x" << c.height
                               << (c.touch ? " (touch)" : "");
        }
    }
}

TEST(ScreenLayoutTest, TheAdBannerStepsAsideForAShopsOpenButton) {
    Screen::SetSize(1280, 720);
    SceneManager::ClearRegistry();
    ::verdant::testing::TempFolder folder;
    SkipFirstRunGuide(folder.Path());
    const LaunchOptions o = TestLaunch(folder.Path(), {});
    std::ostringstream out;
    bool bannerAtStart = false, bannerAtStall = true;
    {
        GameLaunch launch(o);
        HeadlessScriptDriver driver(launch);
        ScriptRunner runner(driver, out);
        auto bannerShown = [&] {
            GameObject* strip = launch.runtime().world().Find("HouseBanner");
            return strip && strip->activeInHierarchy();
        };
        std::istringstream start("wait 2\n");
        EXPECT_EQ(runner.Run(start), kScriptOk) << out.str();
        bannerAtStart = bannerShown();
        // At the seed stall the stall's open button stands where the strip does.
        std::istringstream stall("ui-click GameScreenCanvas/SeedsButton\nwait-for ui SeedShopZoneCanvas/OpenButton 10\n"
                                 "frames 2\n");
        EXPECT_EQ(runner.Run(stall), kScriptOk) << out.str();
        bannerAtStall = bannerShown();
        launch.Quit();
    }
    ForgetRealGame();
    EXPECT_TRUE(bannerAtStart);
    EXPECT_FALSE(bannerAtStall);
}

TEST(ScreenLayoutTest, TheNoticeThatProgressIsNotSavedShowsClearOfTheGuide) {
    Screen::SetSize(1280, 720);
    SceneManager::ClearRegistry();
    ::verdant::testing::TempFolder folder;
    const LaunchOptions o = TestLaunch(folder.Path(), {});
    std::ostringstream out;
    {
        GameLaunch launch(o);
        HeadlessScriptDriver driver(launch);
        ScriptRunner runner(driver, out);
        std::istringstream start("wait 1\n");
        EXPECT_EQ(runner.Run(start), kScriptOk) << out.str();
        World& world = launch.runtime().world();
        // The guide's hints (one shown at a time) and its skip button, shown or not.
        std::vector<const RectTransform*> guide;
        RectTransform* notice = nullptr;
        for (RectTransform* r : world.FindObjectsOfType<RectTransform>(true)) {
            const std::string& name = r->gameObject().name();
            if (name == "SaveNotice") notice = r;
            if (name == "SkipButton" || name.rfind("Hint", 0) == 0) guide.push_back(r);
        }
        ASSERT_NE(notice, nullptr);
        EXPECT_GE(guide.size(), 6u);
        notice->gameObject().SetActive(true);  // as while saving fails
        std::istringstream frame("frames 1\n");
        EXPECT_EQ(runner.Run(frame), kScriptOk) << out.str();
        auto apart = [](Rect a, Rect b) {
            return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
        };
        const Rect shown = notice->GetScreenRect();
        for (const RectTransform* r : guide) EXPECT_TRUE(apart(shown, r->GetScreenRect())) << r->gameObject().name();
        launch.Quit();
    }
    ForgetRealGame();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(LayoutCase{false, 1280, 720}, LayoutCase{false, 1024, 768},
                                           LayoutCase{true, 1280, 720}, LayoutCase{true, 2400, 1080}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.touch ? "Touch" : "Desktop") +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace verdant::test
