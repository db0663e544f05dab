// An open window in the real game scene, played headless through the automation script with the
// first-run guide running: the guide's hint moves into the top bar over the window (covering the
// top bar's buttons, not the window) and its skip button steps aside; the wardrobe's full-screen
// view hides the guide and the ad button; Escape closes the window on top through its own close
// button (a shop, the backpack, the wardrobe, the decoration editor) and opens the settings only
// when nothing is open.
#include "platform/render/Screen.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

// Searches the raw text of one printed ui-list answer and does not parse it. The quotes on both
// sides of the path make it match a whole value: "SkipButton" alone does not match an entry whose
// path is "TutorialCanvas/SkipButton". The path goes in unescaped, so it must be spelled exactly
// as it is printed.
bool Lists(const std::string& line, const std::string& path) {
    return line.find("\"path\":\"" + path + "\"") != std::string::npos;
}

// One script walks through the whole sequence and prints eight lines: the guide's state, five
// window situations plus the starting one, and the guide's state again. The order matters, because
// each Escape acts on what the steps before it left open. Each path expected to be absent from one
// list is expected to be present in another, so a misspelt path cannot pass unnoticed.
TEST(WindowFocusTest, TheGuideStepsAsideForAnOpenWindowAndEscapeClosesTheWindowOnTop) {
    // The size is fixed before the game runs because the checks below depend on which top bar
    // buttons the hint covers.
    Screen::SetSize(1280, 720);
    ::verdant::testing::TempFolder folder;
    int status = -1;
    // The options stay empty on purpose: the other tests here pass noAds and pastGuide, while this
    // one needs the guide running and the ad button on screen. The third Escape has no ui-list
    // after it, so it adds no line and the wardrobe's list is lines[5].
    const std::string printed = PlayRealGame(folder.Path(),
                                             "wait 0.5\nprint tutorial\nui-list\n"
                                             "ui-click InventoryCanvas/BagButton\nwait 0.2\nui-list\n"
                                             "key press Escape\nwait 0.2\nui-list\n"
                                             "key press Escape\nwait 0.2\nui-list\n"
                                             "key press Escape\nwait 0.2\n"
                                             "ui-click GameScreenCanvas/WardrobeButton\nwait 0.2\nui-list\n"
                                             "key press Escape\nwait 0.2\nui-list\nprint tutorial\n",
                                             {}, status);
    EXPECT_EQ(status, kScriptOk) << printed;
    // Called before the first ASSERT, which would leave the test at once on a failure and skip
    // this call. The status check above is an EXPECT for the same reason.
    ForgetRealGame();

    const std::vector<std::string> lines = PrintedLines(printed);
    // Must be an ASSERT: the checks below index up to lines[7], and reading past the end of the
    // vector is undefined.
    ASSERT_EQ(lines.size(), 8u) << printed;
    EXPECT_NE(lines[0].find("\"running\":true"), std::string::npos) << "the guide runs on a first start: " << lines[0];
    // The starting point: both buttons are listed before a window opens, so their absence in the
    // next list is due to the backpack.
    const std::string& before = lines[1];
    EXPECT_TRUE(Lists(before, "TutorialCanvas/SkipButton")) << before;
    EXPECT_TRUE(Lists(before, "GameScreenCanvas/SellButton")) << before;

    const std::string& backpack = lines[2];
    EXPECT_TRUE(Lists(backpack, "InventoryCanvas/Backpack/Close")) << "the window is open and its close button free";
    EXPECT_FALSE(Lists(backpack, "TutorialCanvas/SkipButton")) << "the skip button stepped aside: " << backpack;
    EXPECT_FALSE(Lists(backpack, "GameScreenCanvas/SellButton")) << "the hint sits over the top bar: " << backpack;
    EXPECT_TRUE(Lists(backpack, "GameScreenCanvas/SeedsButton")) << "left of the hint: " << backpack;

    const std::string& closed = lines[3];
    EXPECT_FALSE(Lists(closed, "InventoryCanvas/Backpack/Close")) << "Escape closed the backpack: " << closed;
    EXPECT_FALSE(Lists(closed, "SettingsCanvas/SettingsWindow/Close")) << "and did not open the settings";
    EXPECT_TRUE(Lists(closed, "TutorialCanvas/SkipButton")) << "the guide is back in its place: " << closed;
    EXPECT_TRUE(Lists(closed, "GameScreenCanvas/SellButton")) << closed;

    // The second Escape, pressed with the backpack already closed. It is the counterpart of
    // lines[3], where the same key had a window to close.
    EXPECT_TRUE(Lists(lines[4], "SettingsCanvas/SettingsWindow/Close")) << "nothing open: Escape opens the settings";

    const std::string& wardrobe = lines[5];
    EXPECT_TRUE(Lists(wardrobe, "WardrobeCanvas/CloseButton")) << wardrobe;
    EXPECT_FALSE(Lists(wardrobe, "TutorialCanvas/SkipButton")) << "no guide over the wardrobe: " << wardrobe;
    EXPECT_FALSE(Lists(wardrobe, "AdsCanvas/WatchForCoins")) << "no ad button over the wardrobe: " << wardrobe;

    // The settings were open in lines[4], so their absence here covers two steps: the third Escape
    // closed them, and the one that left the wardrobe did not bring them back.
    const std::string& back = lines[6];
    EXPECT_FALSE(Lists(back, "WardrobeCanvas/CloseButton")) << "Escape left the wardrobe: " << back;
    EXPECT_FALSE(Lists(back, "SettingsCanvas/SettingsWindow/Close")) << back;
    EXPECT_TRUE(Lists(back, "AdsCanvas/WatchForCoins")) << back;
    EXPECT_TRUE(Lists(back, "TutorialCanvas/SkipButton")) << back;
    EXPECT_NE(lines[7].find("\"running\":true"), std::string::npos) << "the guide still runs: " << lines[7];
}

// Three lists are printed: after Escape in the shop, with the editor open, and after Escape in the
// editor. The fence bought in the first half is what the second half places and edits, so the
// halves cannot be swapped.
TEST(WindowFocusTest, EscapeClosesAShopAndTheDecorationEditorWithoutOpeningTheSettings) {
    Screen::SetSize(1280, 720);
    ::verdant::testing::TempFolder folder;
    int status = -1;
    // The coins are written to the store and followed by a restart, so that the purchase happens
    // in a game started with them. Both taps aim at the same x and z, first at height 0.03 and
    // then at 0.3; the list that follows them is the one expected to show the editor.
    const std::string printed = PlayRealGame(folder.Path(),
                                             "store set-int Coins 500\nrestart\nwait 0.5\n"
                                             "walk-to 0 4\nwalk-to 30 -8.5\nwait 0.5\n"
                                             "ui-click DecorShopZoneCanvas/OpenButton\nwait 0.3\n"
                                             "ui-click DecorShopCanvas/DecorShop/Viewport/Content/Wooden Fence/BuyOne\n"
                                             "wait 0.3\nkey press Escape\nwait 0.2\nui-list\n"
                                             // the hotbar: the shovel, the start seeds, the fence
                                             "ui-click GameScreenCanvas/GardenButton\nwait 0.5\n"
                                             "ui-click InventoryCanvas/Hotbar/InventorySlot(Clone)[3]\nwait 0.3\n"
                                             "tap-world 5 0.03 15\nwait 0.5\ntap-world 5 0.3 15\nwait 0.5\nui-list\n"
                                             "key press Escape\nwait 0.2\nui-list\n",
                                             {.noAds = true, .pastGuide = true}, status);
    EXPECT_EQ(status, kScriptOk) << printed;
    ForgetRealGame();

    const std::vector<std::string> lines = PrintedLines(printed);
    // One entry for each ui-list in the script; the other commands add no line to the result.
    ASSERT_EQ(lines.size(), 3u) << printed;
    EXPECT_FALSE(Lists(lines[0], "DecorShopCanvas/DecorShop/Close")) << "Escape closed the shop: " << lines[0];
    EXPECT_FALSE(Lists(lines[0], "SettingsCanvas/SettingsWindow/Close")) << lines[0];
    // Shows that the editor really opened, without which its absence from lines[2] would prove
    // nothing about Escape.
    EXPECT_TRUE(Lists(lines[1], "DecorEditorCanvas/DecorEditor/Close")) << "the fence is being edited: " << lines[1];
    EXPECT_FALSE(Lists(lines[2], "DecorEditorCanvas/DecorEditor/Close")) << "Escape closed the editor: " << lines[2];
    EXPECT_FALSE(Lists(lines[2], "SettingsCanvas/SettingsWindow/Close")) << "and did not open the settings";
}

// No Escape is pressed here: opening the shop alone has to remove the question. The first list is
// taken with the question up, the second after the shop is opened.
TEST(WindowFocusTest, AGardenQuestionLeftOpenGivesWayToAShopOpenedAfterIt) {
    Screen::SetSize(1280, 720);
    ::verdant::testing::TempFolder folder;
    int status = -1;
    // A stone tapped with no pickaxe asks for the tool; the player goes shopping without answering.
    const std::string printed = PlayRealGame(folder.Path(),
                                             "wait 0.5\nui-click GameScreenCanvas/GardenButton\nwait 0.5\n"
                                             "tap-world -2.8 0.3 16.8\nwait 0.3\nui-list\n"
                                             "ui-click GameScreenCanvas/SeedsButton\nwait 0.5\n"
                                             "ui-click SeedShopZoneCanvas/OpenButton\nwait 0.3\nui-list\n",
                                             {.noAds = true, .pastGuide = true}, status);
    EXPECT_EQ(status, kScriptOk) << printed;
    ForgetRealGame();

    const std::vector<std::string> lines = PrintedLines(printed);
    ASSERT_EQ(lines.size(), 2u) << printed;
    EXPECT_TRUE(Lists(lines[0], "MissingToolPanelCanvas/MissingToolPanel/Close")) << "the question is up: " << lines[0];
    // Checked on the same list as the question's absence, so the shop is known to be open at the
    // moment the question is gone.
    EXPECT_TRUE(Lists(lines[1], "SeedShopCanvas/SeedShop/Close")) << lines[1];
    EXPECT_FALSE(Lists(lines[1], "MissingToolPanelCanvas/MissingToolPanel/Close")) << "and gave way to the shop: " << lines[1];
}

}  // namespace
}  // namespace verdant::test
