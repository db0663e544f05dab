// A newcomer's second session in the real game scene, played headless through the automation script
// on the profile the first minutes left (tests/app/scripts/new_player.txt, then
// new_player_second.txt): earn coins with carrots, buy a plot and plant in it, walk to the tool
// stall for a pickaxe and break a stone with it, walk to the decoration stall for a fence and
// place, move, turn and size it; then end the game without quitting and find all of it as it was.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "content/GardenWorld.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "persistence/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/json/Json.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

std::string ScriptText(const std::string& name) {
    const std::string here = __FILE__;
    std::ifstream in(here.substr(0, here.find_last_of('/')) + "/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What the second session printed, by kind, in order.
struct Answers {
    std::vector<int> coins;
    std::vector<std::string> inventories;
    std::vector<SaveData> gardens;
    std::vector<std::string> plots;
    std::vector<std::string> obstacles;
    std::vector<std::string> errors;
};

Answers Sort(const std::string& printed) {
    Answers a;
    std::istringstream lines(printed);
    const std::regex coins(R"(^\{"coins":(-?\d+)\}$)");
    const std::regex selection(R"(,"selected":-?\d+\}$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, coins)) {
            a.coins.push_back(std::stoi(m[1]));
        } else if (line.rfind(R"({"inventory":)", 0) == 0) {
            a.inventories.push_back(std::regex_replace(line, selection, "}"));
        } else if (line.rfind(R"({"garden":)", 0) == 0) {
            SaveData garden;
            EXPECT_TRUE(Json::Read(line.substr(10, line.size() - 11), garden)) << line;
            a.gardens.push_back(garden);
        } else if (line.rfind(R"({"plots":)", 0) == 0) {
            a.plots.push_back(line);
        } else if (line.rfind(R"({"obstacles":)", 0) == 0) {
            a.obstacles.push_back(line);
        } else if (line.rfind(R"({"error":)", 0) == 0) {
            a.errors.push_back(line);
        }
    }
    return a;
}

std::vector<std::string> Names(const std::string& answer) {
    std::vector<std::string> names;
    const std::regex name(R"re("name":"([^"]+)")re");
    for (auto it = std::sregex_iterator(answer.begin(), answer.end(), name); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    return names;
}

bool Unlocked(const std::string& plots, const std::string& name) {
    return plots.find(R"("name":")" + name + R"(","unlocked":true)") != std::string::npos;
}

class NewcomerGardenTest : public ::testing::Test {
protected:
    NewcomerGardenTest() {
        Screen::SetSize(1280, 720);
        SceneManager::ClearRegistry();
    }
    ~NewcomerGardenTest() override {
        SceneManager::ClearRegistry();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Money::OnCoinsChanged.RemoveAllListeners();
        Random::ClearQueuedRolls();
    }

    /// Plays a script on the real game, headless, on the test's profile; returns what it printed.
    std::string Play(const std::string& script, int& status) {
        return PlayRealGame(folder.Path(), script, {.seed = 11}, status);
    }

    ::verdant::testing::TempFolder folder;
};

TEST_F(NewcomerGardenTest, ASecondSessionBuysAPlotAndAToolUsesThemPlacesADecorationAndKeepsItAllAfterAKill) {
    int status = -1;
    const std::string first = Play(ScriptText("new_player.txt"), status);
    ASSERT_EQ(status, kScriptOk) << first;
    const std::string printed = Play(ScriptText("new_player_second.txt"), status);
    ASSERT_EQ(status, kScriptOk) << printed;
    const Answers a = Sort(printed);
    ASSERT_TRUE(a.errors.empty()) << a.errors.front();

    // The garden's plots, stones and trees are stored under their names: each name once, as written.
    ASSERT_FALSE(a.plots.empty());
    ASSERT_FALSE(a.obstacles.empty());
    const std::vector<std::string> plots = Names(a.plots.front());
    const std::vector<std::string> obstacles = Names(a.obstacles.front());
    std::vector<std::string> expectedPlots;
    for (std::string_view n : GardenWorld::PlotNames()) expectedPlots.emplace_back(n);
    std::vector<std::string> expectedObstacles;
    for (std::string_view n : GardenWorld::ObstacleNames()) expectedObstacles.emplace_back(n);
    EXPECT_EQ(plots, expectedPlots);
    EXPECT_EQ(obstacles, expectedObstacles);
    std::set<std::string> all(plots.begin(), plots.end());
    all.insert(obstacles.begin(), obstacles.end());
    EXPECT_EQ(all.size(), plots.size() + obstacles.size()) << "no two share a name";
    EXPECT_FALSE(Unlocked(a.plots.front(), "PlotFarWest"));

    // Earned with carrots, then spent on the plot, a pickaxe and a fence.
    ASSERT_GE(a.coins.size(), 6u);
    const int start = a.coins[0];
    const int afterSale = a.coins[1];
    EXPECT_GT(afterSale, start) << "the carrots sold for more than their seeds cost";
    EXPECT_EQ(a.coins[2], afterSale - 100) << "the plot";
    EXPECT_LT(a.coins[3], a.coins[2]) << "the pickaxe";
    EXPECT_LT(a.coins[4], a.coins[3]) << "the fence";
    EXPECT_TRUE(Unlocked(a.plots[1], "PlotFarWest"));

    // Planted in the bought plot at once.
    ASSERT_GE(a.gardens.size(), 4u);
    const SaveData& planted = a.gardens[1];
    ASSERT_EQ(planted.seeds.size(), 1u);
    EXPECT_NEAR(planted.seeds[0].position.z, 24.0f, 0.1f);

    // The pickaxe broke the stone in the first bed and was used up.
    const std::vector<std::string> afterPickaxe = Names(a.obstacles[1]);
    EXPECT_EQ(std::count(afterPickaxe.begin(), afterPickaxe.end(), "GardenStoneNearWest"), 0);
    EXPECT_EQ(afterPickaxe.size(), obstacles.size() - 1);

    // The fence stands where it was moved to, turned and sized.
    const SaveData& edited = a.gardens[a.gardens.size() - 2];
    ASSERT_EQ(edited.decors.size(), 1u);
    const DecorSaveData& fence = edited.decors[0];
    EXPECT_EQ(fence.itemId, "Wooden Fence");
    EXPECT_NEAR(fence.position.z, 15.5f, 0.05f) << "placed at z 15, two steps north";
    EXPECT_NEAR(std::abs(fence.rotation.y), 0.38268343f, 1e-4f) << "a 45 degree turn";
    EXPECT_GT(fence.scale, 1.2f) << "sized up with the slider";

    // Killed and started again: everything as it was.
    const SaveData& after = a.gardens.back();
    ASSERT_EQ(after.decors.size(), 1u);
    EXPECT_EQ(after.decors[0], fence);
    EXPECT_EQ(after.seeds.size() + after.fruits.size(), edited.seeds.size() + edited.fruits.size());
    EXPECT_EQ(a.coins.back(), a.coins[a.coins.size() - 2]);
    EXPECT_EQ(a.plots.back(), a.plots[a.plots.size() - 2]);
    EXPECT_EQ(a.obstacles.back(), a.obstacles[a.obstacles.size() - 2]);
    EXPECT_EQ(a.inventories.back(), a.inventories[a.inventories.size() - 2]);
    EXPECT_TRUE(Unlocked(a.plots.back(), "PlotFarWest"));
}

}  // namespace
}  // namespace verdant::test
