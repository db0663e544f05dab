// The real game scene played headless for three minutes of game time through the automation script:
// every bot has a name and moves, none is held still for long while it should be walking, none
// leaves the island, no two stand in one another for long, and the sky starts its cycle after the
// first launch's clear day.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "items/InventoryManager.h"
#include "core/Money.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

struct Sample {
    std::string state;
    float x = 0.0f, z = 0.0f;
};

class LivingWorldTest : public ::testing::Test {
protected:
    LivingWorldTest() {
        Screen::SetSize(1280, 720);
        SceneManager::ClearRegistry();
    }
    ~LivingWorldTest() override {
        SceneManager::ClearRegistry();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Money::OnCoinsChanged.RemoveAllListeners();
        Random::ClearQueuedRolls();
    }

    std::string Play(const std::string& script, int& status) {
        return PlayRealGame(folder.Path(), script, {.seed = 11}, status);
    }

    ::verdant::testing::TempFolder folder;
};

TEST_F(LivingWorldTest, BotsKeepMovingOnTheIslandForMinutes) {
    constexpr int kSamples = 36;
    constexpr double kEvery = 5.0;
    std::string script = "frames 2\nprint sky\n";
    for (int i = 0; i < kSamples; ++i) script += "wait 5\nprint bots\n";
    script += "print sky\n";
    int status = -1;
    const std::string printed = Play(script, status);
    ASSERT_EQ(status, kScriptOk) << printed.substr(0, 400);

    std::map<std::string, std::vector<Sample>> bots;
    std::vector<std::string> skies;
    const std::regex entry(R"re(\{"name":"((?:[^"\\]|\\.)*)","state":"(\w+)","x":(-?[\d.e-]+),"z":(-?[\d.e-]+)\})re");
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(R"({"sky":)", 0) == 0) skies.push_back(line);
        if (line.rfind(R"({"bots":)", 0) != 0) continue;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), entry); it != std::sregex_iterator(); ++it) {
            bots[(*it)[1]].push_back({(*it)[2], std::stof((*it)[3]), std::stof((*it)[4])});
        }
    }
    ASSERT_GE(bots.size(), 8u) << "at least eight bots, each with a name of its own";
    for (const auto& [name, samples] : bots) {
        EXPECT_FALSE(name.empty());
        ASSERT_EQ(samples.size(), static_cast<size_t>(kSamples)) << name << " kept its name";
        float travelled = 0.0f;
        int stillInGarden = 0, longestStill = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            EXPECT_LT(std::abs(s.x), 58.0f) << name << " stays on the island";
            EXPECT_LT(std::abs(s.z), 58.0f) << name << " stays on the island";
            if (i == 0) continue;
            const float step = std::hypot(s.x - samples[i - 1].x, s.z - samples[i - 1].z);
            travelled += step;
            // In its garden a bot walks from point to point with pauses of at most 3 s.
            const bool still = step < 0.05f && s.state == "Garden" && samples[i - 1].state == "Garden";
            stillInGarden = still ? stillInGarden + 1 : 0;
            longestStill = std::max(longestStill, stillInGarden);
        }
        EXPECT_GT(travelled, 20.0f) << name << " moves";
        EXPECT_LT(longestStill * kEvery, 15.0) << name << " is never held still for long while walking its garden";
    }
    // Bots keep a body's width apart (0.8 m between centres); closer than 0.6 m at two samples in a
    // row, 5 s apart, would be two bots standing in each other.
    std::vector<std::string> names;
    for (const auto& entry : bots) names.push_back(entry.first);
    for (size_t a = 0; a < names.size(); ++a) {
        for (size_t b = a + 1; b < names.size(); ++b) {
            const std::vector<Sample>& sa = bots[names[a]];
            const std::vector<Sample>& sb = bots[names[b]];
            int together = 0, longest = 0, closeSamples = 0;
            for (size_t i = 0; i < sa.size() && i < sb.size(); ++i) {
                const bool close = std::hypot(sa[i].x - sb[i].x, sa[i].z - sb[i].z) < 0.6f;
                closeSamples += close ? 1 : 0;
                together = close ? together + 1 : 0;
                longest = std::max(longest, together);
            }
            EXPECT_LT(longest, 2) << names[a] << " and " << names[b] << " overlap for " << longest << " samples";
            EXPECT_LE(closeSamples, 1) << names[a] << " and " << names[b];
        }
    }
    ASSERT_EQ(skies.size(), 2u);
    EXPECT_NE(skies.front().find(R"("state":"day")"), std::string::npos) << "the first launch starts on a clear day";
    EXPECT_EQ(skies.back().find(R"("index":0)"), std::string::npos) << "after 70 s the cycle has moved on: " << skies.back();
}

TEST_F(LivingWorldTest, TheSkyCanBeSetAtOnceByTag) {
    int status = -1;
    const std::string printed = Play("frames 2\nsky set rain\nprint sky\nsky set night\nprint sky\nsky set sunny\n", status);
    EXPECT_NE(printed.find(R"({"sky":{"state":"rain","index":1,"transition":false}})"), std::string::npos) << printed;
    EXPECT_NE(printed.find(R"({"sky":{"state":"night","index":3,"transition":false}})"), std::string::npos) << printed;
    EXPECT_NE(printed.find(R"("error":"sky set wants morning)"), std::string::npos) << "unknown tags are refused";
    EXPECT_EQ(status, kScriptFailed);
}

}  // namespace
}  // namespace verdant::test
