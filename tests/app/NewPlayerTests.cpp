// A newcomer's first minutes in the real game scene, played headless through the automation script
// (tests/app/scripts/new_player*.txt), on desktop controls and as on a phone: buy the cheapest seed,
// plant it at home, harvest the ripe carrot, sell it, and end with more coins than the start, the
// first-run guide finished on the way; then end the game without quitting and find coins,
// inventory and garden as they were, and no guide.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "persistence/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/json/Json.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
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

/// What the script printed, by kind, in order.
struct Answers {
    std::vector<int> coins;
    std::vector<std::string> inventories;  // without the selection, which a new start does not keep
    std::vector<SaveData> gardens;
    std::vector<std::string> shops;
    std::vector<std::string> tutorials;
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
            const std::string inner = line.substr(10, line.size() - 11);
            EXPECT_TRUE(Json::Read(inner, garden)) << line;
            a.gardens.push_back(garden);
        } else if (line.rfind(R"({"shop":)", 0) == 0) {
            a.shops.push_back(line);
        } else if (line.rfind(R"({"tutorial":)", 0) == 0) {
            a.tutorials.push_back(line);
        } else if (line.rfind(R"({"error":)", 0) == 0) {
            a.errors.push_back(line);
        }
    }
    return a;
}

class NewPlayerTest : public ::testing::TestWithParam<bool> {
protected:
    NewPlayerTest() {
        Screen::SetSize(1280, 720);
        SceneManager::ClearRegistry();
    }
    ~NewPlayerTest() override {
        SceneManager::ClearRegistry();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Money::OnCoinsChanged.RemoveAllListeners();
        Random::ClearQueuedRolls();
        Device::SetPlatformOverride(std::nullopt);
    }

    /// Plays a script on the real game from a fresh profile; returns what it printed.
    std::string Play(const std::string& script, bool touch, int& status) {
        return PlayRealGame(folder.Path(), script, {.touch = touch, .seed = 11}, status);
    }

    ::verdant::testing::TempFolder folder;
};

TEST_P(NewPlayerTest, FirstMinutesEndInProfitAndSurviveAKill) {
    const bool touch = GetParam();
    int status = -1;
    const std::string printed = Play(ScriptText(touch ? "new_player_touch.txt" : "new_player.txt"), touch, status);
    ASSERT_EQ(status, kScriptOk) << printed;
    const Answers a = Sort(printed);
    ASSERT_TRUE(a.errors.empty()) << a.errors.front();
    if (touch) {
        EXPECT_NE(printed.find(R"("path":"GameScreenCanvas/SideControls/JumpButton")"), std::string::npos)
            << "the phone's jump button is on screen";
    }

    // A new player's purse, and the seed bought is the cheapest one in stock.
    ASSERT_GE(a.coins.size(), 4u);
    EXPECT_EQ(a.coins.front(), 100);
    ASSERT_EQ(a.shops.size(), 1u);
    const std::regex row(R"re(\{"id":"([^"]+)","count":(\d+),"price":(\d+),)re");
    int cheapest = 1 << 30;
    std::string cheapestId;
    for (auto it = std::sregex_iterator(a.shops[0].begin(), a.shops[0].end(), row); it != std::sregex_iterator(); ++it) {
        const int count = std::stoi((*it)[2]);
        const int price = std::stoi((*it)[3]);
        if (count > 0 && price < cheapest) {
            cheapest = price;
            cheapestId = (*it)[1];
        }
    }
    EXPECT_EQ(cheapestId, "Carrot Seed");
    EXPECT_EQ(a.coins[1], 100 - cheapest) << "one seed bought";

    // Planted: a seed in the garden; 16 s later a ripe carrot in its place.
    ASSERT_GE(a.gardens.size(), 2u);
    ASSERT_EQ(a.gardens[0].seeds.size(), 1u);
    EXPECT_EQ(a.gardens[0].seeds[0].itemId, "Carrot Seed");
    EXPECT_GT(a.gardens[0].seeds[0].weight, 0.1f) << "the seed rolled its weight";
    EXPECT_TRUE(a.gardens[1].seeds.empty());
    ASSERT_EQ(a.gardens[1].fruits.size(), 1u);
    EXPECT_EQ(a.gardens[1].fruits[0].itemId, "Carrot");
    EXPECT_EQ(a.gardens[1].fruits[0].weight, a.gardens[0].seeds[0].weight) << "the fruit weighs what the seed rolled";

    // Harvested into the inventory, then sold at the counter: more coins than the start.
    ASSERT_GE(a.inventories.size(), 3u);
    EXPECT_NE(a.inventories[0].find(R"({"id":"Carrot","quantity":1,)"), std::string::npos) << a.inventories[0];
    const int afterSale = a.coins[2];
    EXPECT_GT(afterSale, 100);
    EXPECT_EQ(a.inventories[1].find(R"("Carrot",)"), std::string::npos) << "the carrot was sold";

    // The guide greets the newcomer, is over by the end of the first minutes, and a new start
    // shows none.
    ASSERT_EQ(a.tutorials.size(), 3u);
    EXPECT_EQ(a.tutorials[0], R"({"tutorial":{"running":true,"step":0,"steps":9}})");
    EXPECT_EQ(a.tutorials[1], R"({"tutorial":{"running":false,"step":9,"steps":9}})");
    EXPECT_EQ(a.tutorials[2], R"({"tutorial":{"running":false,"step":9,"steps":9}})");

    // Killed and started again: everything as it was.
    EXPECT_EQ(a.coins.back(), a.coins[a.coins.size() - 2]);
    EXPECT_EQ(a.inventories.back(), a.inventories[a.inventories.size() - 2]);
    const SaveData& before = a.gardens[a.gardens.size() - 2];
    const SaveData& after = a.gardens.back();
    ASSERT_EQ(after.seeds.size(), before.seeds.size());
    ASSERT_EQ(after.fruits.size(), before.fruits.size());
    for (size_t i = 0; i < after.seeds.size(); ++i) {
        EXPECT_EQ(after.seeds[i].itemId, before.seeds[i].itemId);
        EXPECT_EQ(after.seeds[i].position, before.seeds[i].position);
        EXPECT_EQ(after.seeds[i].weight, before.seeds[i].weight) << "the growing seed kept its weight";
        EXPECT_GE(after.seeds[i].timer, before.seeds[i].timer);
    }
    if (!touch) {
        EXPECT_EQ(after.seeds.size(), 1u) << "the carrot planted last was still growing";
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndTouch, NewPlayerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Touch" : "Desktop"; });

}  // namespace
}  // namespace verdant::test
