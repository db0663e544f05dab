// Creator mode in the real game scene, played headless through the automation script: its coin and
// item keys do nothing unless the game was started with the creator switch, a player's start never
// touches the stored balance, and ClearData leaves a profile as on a first run, with nothing of the
// old inventory or garden written back.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "core/CreativeModeManager.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

class CreatorModeTest : public ::testing::Test {
protected:
    CreatorModeTest() {
        Screen::SetSize(1280, 720);
        SceneManager::ClearRegistry();
    }
    ~CreatorModeTest() override {
        SceneManager::ClearRegistry();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Money::OnCoinsChanged.RemoveAllListeners();
        Random::ClearQueuedRolls();
        // This flag is static and outlives the fixture, so a value left true would carry over into
        // the next test.
        CreativeModeManager::switchedOn = false;
    }

    // Every launch built from these options uses the fixture's one folder, so a second launch in
    // the same test opens the profile that the first one left. The fixed seed keeps random picks
    // repeatable.
    LaunchOptions Options(bool creator) {
        LaunchOptions o;
        o.profileFolder = folder.Path();
        o.headless = true;
        o.logToFile = false;
        o.skipStartup = true;
        o.seed = 3;
        o.creator = creator;
        return o;
    }

    /// Plays script on the real game; what it printed, one answer a line.
    std::vector<std::string> Play(GameLaunch& launch, const std::string& script) {
        // The driver and runner last for this call only, while the launch belongs to the caller,
        // so a test can play several scripts on one launch and act on the game between them.
        HeadlessScriptDriver driver(launch);
        std::ostringstream out;
        ScriptRunner runner(driver, out);
        std::istringstream in(script);
        // A failed script is reported but does not stop the test here, so callers assert the
        // number of lines before they index into them.
        EXPECT_EQ(runner.Run(in), kScriptOk) << out.str();
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        return lines;
    }

    // Adds up the quantities of all entries whose id ends in Seed, whatever the kind: 3 of "Carrot
    // Seed" and 2 of another seed give 5. The quantity must directly follow the id in the printed
    // text.
    static int SeedCount(const std::string& inventory) {
        int count = 0;
        const std::regex row(R"re(\{"id":"[^"]*Seed","quantity":(\d+))re");
        for (auto it = std::sregex_iterator(inventory.begin(), inventory.end(), row); it != std::sregex_iterator(); ++it) {
            count += std::stoi((*it)[1]);
        }
        return count;
    }

    ::verdant::testing::TempFolder folder;
};

// Four prints give coins and inventory before the key presses, then coins and inventory after
// them, as a[0] to a[3]. The half second lets the presses take effect first.
const char* const kKeys =
    "wait 1\nprint coins\nprint inventory\nkey press F7\nkey press F1\nwait 0.5\nprint coins\nprint inventory\n";

TEST_F(CreatorModeTest, TheDebugKeysActOnlyWithTheCreatorSwitch) {
    {
        // The inner block quits and destroys this launch before the creator launch is built on the
        // same folder.
        GameLaunch player(Options(false));
        const std::vector<std::string> a = Play(player, kKeys);
        ASSERT_EQ(a.size(), 4u);
        EXPECT_EQ(a[0], R"({"coins":100})") << "a player's start leaves the balance alone";
        EXPECT_EQ(a[2], a[0]) << "F7 grants nothing";
        EXPECT_EQ(SeedCount(a[3]), SeedCount(a[1])) << "F1 adds nothing";
        player.Quit();
    }
    GameLaunch developer(Options(true));
    const std::vector<std::string> a = Play(developer, kKeys);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], R"({"coins":100})") << "creator mode too keeps the stored balance at start";
    // The stored 100 plus 25000 from a single F7 press.
    EXPECT_EQ(a[2], R"({"coins":25100})");
    // The total over all seed kinds is compared, so it does not matter which seed the random pick
    // gives.
    EXPECT_EQ(SeedCount(a[3]), SeedCount(a[1]) + 1) << "F1 adds a random seed";
}

TEST_F(CreatorModeTest, ClearDataStartsOverAsOnAFirstRun) {
    GameLaunch launch(Options(true));
    // The inventory is printed first, before planting uses up a seed, so before[0] is the
    // untouched start state. The player then walks to z 10.5, selects a hotbar slot and taps the
    // ground ahead at z 12 to plant; F7 also moves the balance off its starting value.
    const std::vector<std::string> before = Play(launch,
        "wait 1\nprint inventory\n"
        "ui-click GameScreenCanvas/GardenButton\nwait 0.5\nwalk-to -6 10.5\n"
        "ui-click InventoryCanvas/Hotbar/InventorySlot(Clone)[2]\nwait 0.3\ntap-world -6 0.03 12\nwait 3\n"
        "key press F7\nwait 0.5\nprint coins\nprint garden\n");
    ASSERT_EQ(before.size(), 3u);
    const std::string startInventory = before[0];
    // Without a planted seed the later checks for an empty garden would pass without proving
    // anything, so the test stops here.
    ASSERT_NE(before[2].find("Carrot Seed"), std::string::npos) << "a seed was planted: " << before[2];

    CreativeModeManager* creator = FindObjectOfType<CreativeModeManager>();
    ASSERT_NE(creator, nullptr);
    creator->ClearData();
    // Lets the running game go on for thirty steps after the clear, so anything that would write
    // old state back has time to show up.
    launch.runtime().Step(30);
    // The first three answers describe the game right after the clear, the last two the game after
    // a restart.
    const std::vector<std::string> after = Play(launch, "print coins\nprint inventory\nprint garden\nrestart\nwait 0.5\nprint inventory\nprint garden\n");
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0], R"({"coins":100})");
    // Cuts the selected slot off the end, turning ,"selected":2} into }, because the hotbar click
    // may have changed the selection and only the items are to be compared.
    auto withoutSelection = [](const std::string& s) { return std::regex_replace(s, std::regex(R"(,"selected":-?\d+\})"), "}"); };
    EXPECT_EQ(withoutSelection(after[1]), withoutSelection(startInventory)) << "the start items, once";
    EXPECT_EQ(after[2].find("Carrot Seed"), std::string::npos) << "the garden is empty: " << after[2];
    EXPECT_EQ(withoutSelection(after[3]), withoutSelection(startInventory)) << "and stays so after a restart";
    EXPECT_EQ(after[4].find("Carrot Seed"), std::string::npos) << after[4];
}

}  // namespace
}  // namespace verdant::test
