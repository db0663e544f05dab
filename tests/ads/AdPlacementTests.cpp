// The timed interstitial, its countdown and its retries, rewarded buttons that pay once per watched
// ad, and the rules that keep the ads fair: a zone that asks only when an ad is due, no stacking, a
// rewarded ad that drops an announced interstitial, and a player who stops on every device.
#include "ads/AdCommon.h"
#include "ads/AdsFixture.h"
#include "analytics/LocalAnalyticsClient.h"
#include "content/AdsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant::test {
namespace {

TEST(AdRetryTest, FailedLoadsWaitTwiceAsLongEachTimeUpToAMinuteAndAHalf) {
    struct Case {
        int attempt;
        float seconds;
    };
    // The wait is 2 to the power of the attempt, with the power held at 6. Attempts 7 and 40 check
    // that cap, the latter where an uncapped power would no longer fit in 32 bits.
    const Case cases[] = {{1, 2.0f}, {2, 4.0f}, {3, 8.0f}, {4, 16.0f}, {5, 32.0f}, {6, 64.0f}, {7, 64.0f}, {40, 64.0f}};
    for (const Case& c : cases) EXPECT_EQ(AdRetry::DelaySeconds(c.attempt), c.seconds) << "attempt " << c.attempt;
}

TEST(CoinRewardTest, AWatchedAdPaysAQuarterOfTheBalanceInTensBetween50And100000) {
    // A quarter is cut down to a multiple of ten, then held between 50 and 100000. 999 gives 249,
    // so 240; 123456 gives 30864, so 30860; 100 gives only 20 and is raised to 50. The largest int
    // and a negative balance check that both ends hold.
    const std::pair<int, int> cases[] = {{0, 50}, {100, 50}, {999, 240}, {1000, 250}, {123456, 30860},
                                         {400000, 100000}, {2147483647, 100000}, {-5, 50}};
    for (const auto& [balance, reward] : cases) EXPECT_EQ(AdsScreen::CoinReward(balance), reward) << balance;
}

TEST_F(AdsTest, TheInterstitialIsAnnouncedEvery70SecondsCountsDownFrom5To0AndShowsAt6) {
    BuildAds();
    // The first load needs some game time, so readiness is checked well before the opportunity at
    // 70 s.
    RunTo(1.5);
    ASSERT_TRUE(house.IsInterstitialReady(kInterUnit));
    RunTo(69.9);
    EXPECT_FALSE(adPanel->activeSelf());
    EXPECT_EQ(ads->countdown(), -1);

    // The panel reads 5 right after the opportunity, then one less each second.
    std::vector<int> shown;
    // Samples fall in the middle of each second, from 70.5 to 75.5, so a tick that lands a frame
    // early or late can't change the six readings.
    for (double t = 70.5; t < 76.0; t += 1.0) {
        RunTo(t);
        EXPECT_TRUE(adPanel->activeSelf()) << "at " << t;
        shown.push_back(ads->countdown());
        EXPECT_EQ(countdownText->text, std::to_string(ads->countdown()));
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(analytics.Count("show_inter_ads"), 0);
    // The wait runs from the announcement, not from the ad: 5.5 s after the opportunity, 64.5 s
    // remain.
    EXPECT_NEAR(ads->SecondsToNextOpportunity(), 70.0 - (75.5 - 70.0), 0.1);

    RunTo(76.1);
    EXPECT_FALSE(adPanel->activeSelf());
    EXPECT_EQ(ads->countdown(), -1);
    EXPECT_EQ(analytics.Count("show_inter_ads"), 1);
    ASSERT_NE(house.onScreen(), nullptr);
    EXPECT_EQ(house.onScreen()->format, AdFormat::Interstitial);

    // The ad ends by itself, the next one loads, and the next opportunity is 70 s after this one.
    RunTo(139.9);
    EXPECT_EQ(house.onScreen(), nullptr);
    EXPECT_FALSE(adPanel->activeSelf());
    RunTo(140.5);
    EXPECT_TRUE(adPanel->activeSelf());
    // The second announcement at 140 s counts down like the first and shows its ad at 146 s.
    RunTo(147.0);
    EXPECT_EQ(analytics.Count("show_inter_ads"), 2);
}

TEST_F(AdsTest, WithoutAReadyAdTheOpportunityPassesAndFailedLoadsBackOff) {
    house.failLoads = true;
    // Without a load time, each failure comes at the moment of its request, so the request times
    // are plain sums of the waits: 2, 6, 14, 30 and 62 s.
    house.loadSeconds = 0.0f;
    LogCapture log(true);
    BuildAds();
    // The first load fails at once; the retries come 2, 4, 8, 16 and 32 s after each failure.
    const std::vector<std::pair<double, int>> loadsBy = {{1.0, 1},   {1.9, 1},   {2.3, 2},   {5.9, 2},  {6.3, 3},
                                                         {13.9, 3}, {14.3, 4}, {29.9, 4}, {30.3, 5}, {61.9, 5},
                                                         {62.3, 6}};
    // The times come in pairs around each retry, just before and just after it, so both an early
    // and a late request fail the test.
    for (const auto& [t, loads] : loadsBy) {
        RunTo(t);
        EXPECT_EQ(house.loadRequests(AdFormat::Interstitial, kInterUnit), loads) << "by " << t << " s";
    }
    RunTo(70.5);
    // The request at 62 s was the sixth failure, and nothing has been requested since.
    EXPECT_EQ(ads->interRetryAttempt, 6);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "ADS NOT LOADED"));
    EXPECT_FALSE(adPanel->activeSelf());
    EXPECT_NEAR(ads->SecondsToNextOpportunity(), 69.5, 0.1) << "the next chance is a full wait away";

    // From the sixth failure on the wait stays at 64 s: the next load comes at 126 s.
    house.failLoads = false;
    // Allowing loads again doesn't bring the pending retry forward; it still waits out its 64 s
    // from 62 s.
    RunTo(125.9);
    EXPECT_EQ(house.loadRequests(AdFormat::Interstitial, kInterUnit), 6);
    RunTo(126.3);
    EXPECT_TRUE(house.IsInterstitialReady(kInterUnit));
    EXPECT_EQ(ads->interRetryAttempt, 0) << "a load resets the count";
}

TEST_F(AdsTest, ARewardedAdPaysOnceWhenWatchedAndNeverWhenClosedEarly) {
    BuildAds();
    RunTo(2.0);
    ASSERT_TRUE(house.IsRewardedReady(kRewardUnit));
    // The ad starts at 2 s, is still running at 4 s and has ended by itself by 8 s; the reward
    // must come between those last two checks.
    reward->ShowAds();
    RunTo(4.0);
    ASSERT_NE(house.onScreen(), nullptr);
    EXPECT_TRUE(paid.empty()) << "not before the end";
    RunTo(8.0);
    EXPECT_EQ(house.onScreen(), nullptr);
    EXPECT_EQ(paid, std::vector<std::string>{"coins"});
    EXPECT_EQ(analytics.Count("reward_ads_coins"), 1);
    reward->AdCompleted();  // a late or repeated report of the same ad
    EXPECT_EQ(paid.size(), 1u);

    // Closed early: nothing now, and nothing when a later ad of the same placement pays another button.
    RunTo(10.0);
    ASSERT_TRUE(house.IsRewardedReady(kRewardUnit));
    reward->ShowAds();
    RunTo(11.0);
    // Closed about a second in, well before the ad would end by itself.
    ASSERT_TRUE(house.Close());
    RunTo(13.0);
    EXPECT_EQ(house.onScreen(), nullptr);
    EXPECT_EQ(paid.size(), 1u);
    // This button shares the ad unit but has its own reward name, so the paid list shows which
    // button was rewarded. A claim left over from the closed ad would add a second "coins".
    RewardButton* other = MakeRewardButton(*adsCanvas, "restock");
    RunTo(15.0);
    ASSERT_TRUE(house.IsRewardedReady(kRewardUnit));
    other->ShowAds();
    // Set only after ShowAds() has taken the loaded ad: that one still plays and pays, but no
    // further ad loads, which leaves nothing ready for the last check.
    house.failLoads = true;
    RunTo(22.0);
    EXPECT_EQ(paid, (std::vector<std::string>{"coins", "restock"}));
    EXPECT_EQ(analytics.Count("reward_ads_coins"), 1);
    EXPECT_EQ(analytics.Count("reward_ads_restock"), 1);

    // No ad ready: the notice flashes instead.
    reward->ShowAds();
    EXPECT_TRUE(noAdPanel->activeSelf());
}

TEST_F(AdsTest, ARewardedAdDropsTheAnnouncedInterstitialAndPostponesTheNext) {
    BuildAds();
    // Two seconds into the countdown, which would otherwise show its interstitial at 76 s.
    RunTo(72.0);
    ASSERT_TRUE(adPanel->activeSelf());
    ASSERT_TRUE(house.IsRewardedReady(kRewardUnit));
    reward->ShowAds();
    EXPECT_FALSE(adPanel->activeSelf());
    EXPECT_EQ(ads->countdown(), -1);
    // The wait starts afresh at 72 s, which puts the next opportunity at 142 s; the checks at
    // 141.9 and 142.5 s lie on either side of it.
    EXPECT_NEAR(ads->SecondsToNextOpportunity(), 70.0, 0.05);
    RunTo(90.0);
    EXPECT_EQ(analytics.Count("show_inter_ads"), 0) << "no interstitial right after the rewarded ad";
    EXPECT_EQ(paid, std::vector<std::string>{"coins"});
    RunTo(141.9);
    EXPECT_FALSE(adPanel->activeSelf());
    RunTo(142.5);
    EXPECT_TRUE(adPanel->activeSelf()) << "the next opportunity is a full wait after the rewarded ad";
}

TEST_F(AdsTest, TheZoneAsksOnlyWhenAnAdIsDueAndNeverStacksCountdowns) {
    // Has to come before BuildAds(), because this test moves the player.
    BuildScene(Vec3(0, 0, 0));
    house.failLoads = true;  // the timed opportunity at 70 s finds no ad
    BuildAds();
    GameObject& zone = GameObject::Create("AdZone");
    // The box is 4 wide around x = 20, so it covers x from 18 to 22 and the player's place at the
    // origin is well outside.
    zone.transform().SetPosition(Vec3(20, 1, 0));
    BoxCollider& box = zone.AddComponent<BoxCollider>();
    box.SetSize(Vec3(4, 3, 4));
    box.SetTrigger(true);
    zone.AddComponent<OnCollisionAds>();
    // Ten frames inside let the physics notice the entry, and ten outside end the contact, so the
    // next call counts as a new entry.
    auto enterAndLeave = [&] {
        player->transform().SetPosition(Vec3(20, 0, 0));
        Step(10);
        player->transform().SetPosition(Vec3(0, 0, 0));
        Step(10);
    };

    RunTo(20.0);
    enterAndLeave();
    EXPECT_EQ(ads->countdown(), -1) << "no ad to show";
    RunTo(69.0);
    // Loads may succeed from here, but the retry wait is still running, so the opportunity at 70 s
    // passes without an ad.
    house.failLoads = false;
    RunTo(71.0);
    EXPECT_FALSE(adPanel->activeSelf());
    RunTo(134.0);  // the retry at 132 s loaded one
    ASSERT_TRUE(ads->IsInterstitialDue());
    enterAndLeave();
    EXPECT_TRUE(adPanel->activeSelf()) << "due: the zone's entry announces it";
    // The entry restarts the wait just as a timed opportunity does, so the one that was coming at
    // 140 s doesn't add a second ad.
    EXPECT_NEAR(ads->SecondsToNextOpportunity(), 70.0, 0.5);
    const int counting = ads->countdown();
    RunTo(Now() + 1.5);
    enterAndLeave();
    EXPECT_LT(ads->countdown(), counting) << "the countdown goes on; a second entry starts none";
    RunTo(145.0);
    EXPECT_EQ(analytics.Count("show_inter_ads"), 1);
    RunTo(150.0);
    // An ad is loaded, so the refusal that follows comes from the recent showing and not from a
    // lack of ads.
    ASSERT_TRUE(house.IsInterstitialReady(kInterUnit));
    EXPECT_FALSE(ads->IsInterstitialDue()) << "an ad was just shown";
    enterAndLeave();
    EXPECT_EQ(ads->countdown(), -1);
    EXPECT_EQ(analytics.Count("show_inter_ads"), 1);
}

TEST_F(AdsTest, TheAdStopsADesktopPlayerWhoseKeysAreStillHeld) {
    BuildScene(Vec3(0, 0, 0), true);
    BuildAds();
    RunTo(66.0);
    input->PressKey(KeyCode::W);
    RunTo(69.0);
    // One second of walking is measured first, to prove that the held key moves the player before
    // the ad does anything.
    const Vec3 walking = Feet();
    RunTo(70.0);
    EXPECT_GT(Distance(Feet(), walking), 3.0f) << "walks while W is held";
    RunTo(76.05);  // the ad shows
    ASSERT_EQ(analytics.Count("show_inter_ads"), 1);
    // Two frames let the stop take effect before the resting position is taken.
    Step(2);
    const Vec3 stopped = Feet();
    RunTo(78.0);
    EXPECT_LT(Distance(Feet(), stopped), 0.05f) << "W is still down, but the player stands";
    EXPECT_EQ(controller->speed, 0.0f);
    // The held key stays ignored after the ad; only a release and a new press start the player
    // again.
    input->ReleaseKey(KeyCode::W);
    Step(2);
    input->PressKey(KeyCode::W);
    RunTo(80.0);
    EXPECT_GT(Distance(Feet(), stopped), 1.0f) << "pressed again, it walks again";
}

TEST_F(AdsTest, TheAdStopsAPhonePlayerOnTheJoystick) {
    BuildScene(Vec3(0, 0, 0), false, true);
    BuildAds();
    RunTo(75.0);
    input->TouchBegin(0, kStickCentre);
    Step();
    input->TouchMove(0, kStickCentre + Vec2(0, 80));
    // Just before the ad at 76 s the stick is still pushed. The touch is never ended in this test,
    // so the zero read later comes from the ad and not from a lifted finger.
    RunTo(75.9);
    ASSERT_GT(joystick->Vertical(), 0.5f);
    RunTo(76.05);
    Step(2);
    EXPECT_EQ(joystick->Vertical(), 0.0f);
    const Vec3 stopped = Feet();
    RunTo(77.0);
    EXPECT_LT(Distance(Feet(), stopped), 0.05f);
}

TEST_F(AdsTest, EveryImpressionIsRecordedWithItsSixParametersInOrder) {
    LocalAnalyticsClient local;
    ASSERT_TRUE(local.Open(folder.Path()));
    // Takes the place of the fixture's recording client for this test, so the impressions go
    // through the real database and back.
    Analytics::ScopedClient recordedHere(local);
    BuildAds();
    RunTo(77.0);  // the banner from the start, the interstitial from 76 s
    // Writes out what is still queued, so that ReadAll() finds it.
    local.Flush();

    std::vector<AnalyticsParameters> impressions;
    for (const EventLogEntry& e : local.ReadAll()) {
        if (e.name == "ad_impression") impressions.push_back(e.parameters);
    }
    auto expected = [](const std::string& unit, const char* format) {
        return AnalyticsParameters{{"ad_platform", "applovin_max_sdk"}, {"ad_source", HouseAdClient::kNetworkName},
                                   {"ad_unit_name", unit},               {"ad_format", format},
                                   {"currency", "USD"},                  {"value", 0.0}};
    };
    // Comparing whole lists checks the order, the names and the values, and also that neither ad
    // is recorded twice.
    EXPECT_EQ(impressions, (std::vector<AnalyticsParameters>{expected(kBannerUnit, "BANNER"),
                                                             expected(kInterUnit, "INTERSTITIAL")}));
}

}  // namespace
}  // namespace verdant::test
