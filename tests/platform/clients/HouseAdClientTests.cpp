// The desktop's own ad network: its ads are watched to the end or closed, and only a rewarded ad
// watched to its end pays; it answers on later Ticks like a real network, and fails when told to.
#include "platform/clients/HouseAdClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant {
namespace {

const std::string kInter = "0123456789abcdef";
const std::string kReward = "fedcba9876543210";
const std::string kBanner = "00112233445566ff";

// Turns each callback of the three ad formats into one line of text, so a test can compare the
// whole sequence of calls, including calls that should not have come.
class HouseAdClientTest : public ::testing::Test {
protected:
    HouseAdClientTest() {
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
            // Captured by value in the listeners, which live on after this loop variable is gone.
            const std::string kind = AdFormatLabel(f);
            AdPlacementEvents& ev = ads.events(f);
            ev.onLoaded.AddListener([this, kind](const AdInfo&) { journal.push_back(kind + " loaded"); });
            ev.onLoadFailed.AddListener([this, kind](const std::string&, const AdError& e) {
                journal.push_back(kind + " load failed " + std::to_string(e.code));
            });
            ev.onDisplayed.AddListener([this, kind](const AdInfo&) { journal.push_back(kind + " displayed"); });
            ev.onDisplayFailed.AddListener([this, kind](const AdInfo&, const AdError&) {
                journal.push_back(kind + " display failed");
            });
            ev.onRewardReceived.AddListener([this, kind](const AdInfo&, const AdReward&) {
                journal.push_back(kind + " reward");
            });
            ev.onHidden.AddListener([this, kind](const AdInfo&) { journal.push_back(kind + " hidden"); });
            ev.onRevenuePaid.AddListener([this, kind](const AdInfo& a) {
                journal.push_back(kind + " paid " + a.networkName);
            });
        }
        // Comes after the listeners are in place, so no early answer is missed. Loads need it:
        // without Initialize they fail with kNotInitialized, as the cold client further down
        // shows.
        ads.Initialize("key");
        ads.Tick(0.1f);
    }
    /// Ticks of 0.1 s for the given real seconds.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest count, so 1.5 s gives 15 ticks. Plain truncation could
        // lose a tick when the float product lands just below a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) ads.Tick(0.1f);
    }
    std::vector<std::string> Take() {
        // Swapping empties the journal, so each check sees only the calls made since the last
        // Take.
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }

    HouseAdClient ads;
    std::vector<std::string> journal;
};

TEST_F(HouseAdClientTest, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
    ads.LoadRewarded(kReward);
    Run(1.0f);
    ASSERT_TRUE(ads.IsRewardedReady(kReward));
    ads.ShowRewarded(kReward);
    EXPECT_FALSE(ads.IsRewardedReady(kReward)) << "the ad is used up when shown";
    // Showing takes effect in Tick, so one tick is needed before the ad can be found on screen.
    Run(0.1f);
    ASSERT_NE(ads.onScreen(), nullptr);
    EXPECT_TRUE(ads.onScreen()->canClose) << "a rewarded ad may be left at any time";
    Run(5.0f);
    EXPECT_EQ(ads.onScreen(), nullptr);
    // The revenue call comes at the display, before the reward, so it says nothing about whether
    // the ad was watched to its end.
    EXPECT_EQ(Take(), (std::vector<std::string>{"REWARDED loaded", "REWARDED displayed", "REWARDED paid House",
                                                "REWARDED reward", "REWARDED hidden"}));

    // Closed early: hidden, and no reward, ever.
    ads.LoadRewarded(kReward);
    Run(1.0f);
    ads.ShowRewarded(kReward);
    Run(2.0f);
    EXPECT_TRUE(ads.Close());
    // Long enough for the whole ad to have run out, so a reward still pending after the close
    // would show up in the journal.
    Run(6.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"REWARDED loaded", "REWARDED displayed", "REWARDED paid House",
                                                "REWARDED hidden"}));
}

TEST_F(HouseAdClientTest, AnInterstitialCanBeClosedOnlyAfterItsFirstSeconds) {
    ads.LoadInterstitial(kInter);
    Run(1.0f);
    ads.ShowInterstitial(kInter);
    Run(1.0f);
    ASSERT_NE(ads.onScreen(), nullptr);
    EXPECT_FALSE(ads.Close()) << "no close button yet";
    // 2.5 s have now run since the show. The ad refused to close at 1.0 s, so the button appears
    // somewhere between the two.
    Run(1.5f);
    EXPECT_TRUE(ads.onScreen()->canClose);
    // Copied now, because onScreen() returns null once the ad has closed.
    const int card = ads.onScreen()->card;
    EXPECT_TRUE(ads.Close());
    Run(0.1f);
    EXPECT_EQ(ads.onScreen(), nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"INTERSTITIAL loaded", "INTERSTITIAL displayed",
                                                "INTERSTITIAL paid House", "INTERSTITIAL hidden"}));

    // Left alone, the next one ends by itself, with the next card.
    ads.LoadInterstitial(kInter);
    Run(1.0f);
    ads.ShowInterstitial(kInter);
    Run(0.1f);
    // Cards go round: the one after the last is card 0 again, so with four cards 3 would be
    // followed by (3 + 1) % 4 = 0.
    EXPECT_EQ(ads.onScreen()->card, (card + 1) % ads.cardCount);
    Run(5.0f);
    EXPECT_EQ(ads.onScreen(), nullptr);
}

TEST_F(HouseAdClientTest, FailuresComeOnLaterTicksAndOneAdIsOnScreenAtATime) {
    // A second client that is never initialized; the fixture's own one already is.
    HouseAdClient cold;
    bool failedBeforeStart = false;
    cold.interstitial.onLoadFailed.AddListener([&](const std::string&, const AdError& e) {
        failedBeforeStart = e.code == AdErrorCode::kNotInitialized;
    });
    cold.LoadInterstitial(kInter);
    cold.Tick(0.1f);
    EXPECT_TRUE(failedBeforeStart);

    ads.failLoads = true;
    ads.LoadInterstitial(kInter);
    Run(0.5f);
    EXPECT_TRUE(Take().empty()) << "a load takes its time even when it fails";
    // Silent at 0.5 s and answered by 1.0 s, so a failing load is delayed just as a good one is.
    Run(0.5f);
    EXPECT_EQ(Take(), std::vector<std::string>{"INTERSTITIAL load failed 204"});

    ads.failLoads = false;
    ads.LoadInterstitial(kInter);
    ads.LoadRewarded(kReward);
    Run(1.0f);
    // Drops the two "loaded" lines, so the check below holds only what the shows caused.
    Take();
    ads.ShowInterstitial(kInter);
    // Asked before the interstitial has had a tick to appear. The earlier request already holds
    // the screen, so this one is refused, and its failure stands in the journal ahead of the
    // interstitial's display.
    ads.ShowRewarded(kReward);
    Run(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"REWARDED display failed", "INTERSTITIAL displayed",
                                                "INTERSTITIAL paid House"}));
}

TEST_F(HouseAdClientTest, TheBannerIsVisibleWhileLoadedAndShownAndPaidPerShowing) {
    ads.CreateBanner(kBanner, BannerOptions{BannerPosition::TopCenter, 0});
    ads.Load(AdFormat::Banner, kBanner);
    // Asked while the load is still under way. The wish is remembered, and the banner appears when
    // the load is done, without a second call.
    ads.ShowBanner(kBanner);
    EXPECT_FALSE(ads.IsBannerVisible());
    Run(1.0f);
    EXPECT_TRUE(ads.IsBannerVisible());
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::TopCenter);
    ads.HideBanner(kBanner);
    Run(0.5f);
    EXPECT_FALSE(ads.IsBannerVisible());
    ads.ShowBanner(kBanner);
    Run(0.5f);
    // One load serves both showings: hiding keeps the banner loaded, and showing it again pays
    // again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"BANNER loaded", "BANNER paid House", "BANNER paid House"}));
}

}  // namespace
}  // namespace verdant
