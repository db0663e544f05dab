// The settings window in the real game scene, played headless through the automation script: the
// game screen's Settings button and Escape open and close it, a slider pressed takes effect at
// once, and the setting is there again after a restart.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

TEST(SettingsWindowTest, OpensFromTheScreenAndEscapeAndKeepsASliderAcrossARestart) {
    Screen::SetSize(1280, 720);
    ::verdant::testing::TempFolder folder;
    // The music slider pressed in its middle; its handle is where the value is, so press the track.
    int status = -1;
    const std::string printed = PlayRealGame(
        folder.Path(),
        "wait 0.5\nprint settings\nui-click GameScreenCanvas/SettingsButton\nwait 0.2\n"
        "ui-click SettingsCanvas/SettingsWindow/MusicSlider\nwait 0.2\nprint settings\nui-list\n"
        "key press Escape\nwait 0.2\nui-list\nkey press Escape\nwait 0.2\n"
        "ui-click SettingsCanvas/SettingsWindow/Close\nwait 0.2\nrestart\nwait 0.5\nprint settings\n",
        {}, status);
    EXPECT_EQ(status, kScriptOk) << printed;
    ForgetRealGame();

    const std::vector<std::string> lines = PrintedLines(printed);
    ASSERT_EQ(lines.size(), 5u) << printed;
    EXPECT_EQ(lines[0], R"({"settings":{"music":1.0,"sound":1.0,"sentivity":0.1}})") << "a first start: the defaults";
    EXPECT_EQ(lines[1], R"({"settings":{"music":0.5,"sound":1.0,"sentivity":0.1}})") << "the middle of the track";
    EXPECT_NE(lines[2].find("SettingsCanvas/SettingsWindow/Close"), std::string::npos) << "open";
    EXPECT_EQ(lines[3].find("SettingsCanvas/SettingsWindow/Close"), std::string::npos) << "Escape closed it";
    EXPECT_EQ(lines[4], lines[1]) << "kept across a restart";
}

}  // namespace
}  // namespace verdant::test
