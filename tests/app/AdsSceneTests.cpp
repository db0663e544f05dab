// The ads in the real game scene, played headless through the automation script: the banner from the
// start, "Watch for coins" paying coins, the seed shop's "Restock now", and the timed interstitial
// with its countdown; each ad event lands once in the profile's analytics record. Without ads
// (--no-ads) nothing is shown and the script says so.
#include "analytics/LocalAnalyticsClient.h"
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "platform/clients/EventLogStore.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "support/ProfilePresets.h"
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

// Every test gets its own temporary profile folder, but the scene registry, the two static events
// and the queued rolls are shared by the whole process, so they are cleared around each test.
class AdsSceneTest : public ::testing::Test {
protected:
    AdsSceneTest() {
        Screen::SetSize(1280, 720);
        SceneManager::ClearRegistry();
    }
    ~AdsSceneTest() override {
        SceneManager::ClearRegistry();
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Money::OnCoinsChanged.RemoveAllListeners();
        Random::ClearQueuedRolls();
    }

    /// Plays the script on the real game from a fresh profile; the printed lines.
    std::vector<std::string> Play(const std::string& script, bool noAds, int& status) {
        // The status is handed back through the reference, not asserted here, because one test
        // expects the script to fail.
        const std::string printed = PlayRealGame(folder.Path(), script, {.noAds = noAds, .pastGuide = true}, status);
        std::vector<std::string> lines;
        std::istringstream in(printed);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    /// How often each event was recorded in the profile's analytics file.
    std::map<std::string, int> RecordedEvents() {
        EventLogStore store;
        std::map<std::string, int> counts;
        // A log that cannot be opened gives an empty map, which the callers read as zero of every
        // event.
        if (!store.Open(folder / LocalAnalyticsClient::kFileName)) return counts;
        for (const EventLogEntry& e : store.ReadAll()) ++counts[e.name];
        return counts;
    }

    ::verdant::testing::TempFolder folder;
};

TEST_F(AdsSceneTest, TheHouseAdsShowAtTheirTimesPayTheirRewardsAndAreEachRecordedOnce) {
    int status = -1;
    // Seven prints answer in order: ads, coins, ads, ads, ads, player, player, so they are
    // lines[0] to lines[6]. Counted from the restock click, the later ads prints come at about 7
    // s, 71 s and 77 s.
    const std::vector<std::string> lines = Play(
        "wait 3\n"
        "print ads\n"
        "ui-click AdsCanvas/WatchForCoins\n"
        "wait 7\n"
        "print coins\n"
        "ui-click RewardCanvas/RewardPanel/OkButton\n"
        "ui-click GameScreenCanvas/SeedsButton\n"
        "wait 1\n"
        "ui-click SeedShopZoneCanvas/OpenButton\n"
        "ui-click SeedShopCanvas/SeedShop/RestockNow\n"
        "wait 7\n"
        "print ads\n"
        "wait 64\n"
        "print ads\n"
        "wait 6\n"
        "print ads\n"
        "print player\n"
        "key down W\n"
        "wait 1\n"
        "print player\n"
        "key up W\n",
        false, status);
    // A failing script prints its error as a line, so the last line explains a bad status; the
    // empty check keeps back() off an empty vector.
    ASSERT_EQ(status, kScriptOk) << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(lines.size(), 7u);
    // Takes x and z from a printed player line and skips y. The match holds three entries, the
    // whole and two groups, only when the pattern was found; otherwise both coordinates are 1e9.
    auto ground = [](const std::string& line) {
        std::smatch m;
        std::regex_search(line, m, std::regex(R"re("x":([-0-9.e]+),"y":[-0-9.e]+,"z":([-0-9.e]+))re"));
        return m.size() == 3 ? std::make_pair(std::stod(m[1]), std::stod(m[2])) : std::make_pair(1e9, 1e9);
    };
    const auto [x0, z0] = ground(lines[5]);
    const auto [x1, z1] = ground(lines[6]);
    // Both prints happen while the interstitial is up, one before and one after a second of
    // holding W, so x and z together may differ by less than 0.01.
    EXPECT_LT(std::abs(x1 - x0) + std::abs(z1 - z0), 0.01) << "W held, but the ad covers the screen\n"
                                                          << lines[5] << "\n" << lines[6];
    // Three of the 70 seconds have passed, which leaves about 67; a countdown of -1 means none is
    // running.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\{"ads":\{"next_inter_s":6[67]\.\d+,"countdown":-1,"banner":true\}\})")))
        << lines[0];
    // A quarter of the starting 100 is 25, so the minimum of 50 applies and the balance is 150. It
    // is printed before OkButton is clicked, so the payment does not wait for that click.
    EXPECT_EQ(lines[1], R"({"coins":150})") << "a quarter of the balance, at least 50";
    // The restock click restarted the wait: the countdown comes 70 s after it, the ad 6 s later.
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\{"ads":\{"next_inter_s":6[23]\.\d+,"countdown":-1,"banner":true\}\})")))
        << lines[2];
    // At about 71 s the countdown has begun, and a wait again in the sixties shows that the timer
    // has already started over.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(\{"ads":\{"next_inter_s":6\d\.\d+,"countdown":[0-5],"banner":true\}\})")))
        << lines[3];
    // At about 77 s the countdown is back to -1 because it has run out and given way to the ad.
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(\{"ads":\{"next_inter_s":6\d\.\d+,"countdown":-1,"banner":true\}\})")))
        << lines[4];

    const std::map<std::string, int> events = RecordedEvents();
    // The map is const, so a lookup with [] would not compile; an event that was never recorded
    // counts as 0.
    auto count = [&](const std::string& name) {
        auto it = events.find(name);
        return it == events.end() ? 0 : it->second;
    };
    EXPECT_EQ(count("reward_ads_coins"), 1);
    EXPECT_EQ(count("reward_ads_restock"), 1);
    EXPECT_EQ(count("show_inter_ads"), 1);
    EXPECT_EQ(count("ad_impression"), 4) << "the banner, two rewarded ads and the interstitial";
}

TEST_F(AdsSceneTest, WithoutAdsNothingShowsAndTheNetworkCannotBeToldToFail) {
    int status = -1;
    // The click on the third line raises no error even without ads; the script runs on until its
    // sixth line fails.
    const std::vector<std::string> lines = Play(
        "wait 3\n"
        "print ads\n"
        "ui-click AdsCanvas/WatchForCoins\n"
        "wait 7\n"
        "print coins\n"
        "ads fail-loads on\n",
        true, status);
    EXPECT_EQ(status, kScriptFailed);
    ASSERT_EQ(lines.size(), 3u);
    // The interstitial timer still reports a wait in the sixties without ads; the banner flag is
    // what differs.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\{"ads":\{"next_inter_s":6\d\.\d+,"countdown":-1,"banner":false\}\})")))
        << lines[0];
    EXPECT_EQ(lines[1], R"({"coins":100})");
    EXPECT_EQ(lines[2], R"x({"error":"no ad network is running (--no-ads, or no valid ad settings)","line":6})x");
    // This is the map's own count, which tells whether the key exists, not how many events were
    // logged.
    EXPECT_EQ(RecordedEvents().count("ad_impression"), 0u);
}

}  // namespace
}  // namespace verdant::test
