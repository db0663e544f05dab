/*
 * Drives ad clients by hand and checks which callbacks they raise, and in what order. Load and
 * show calls only leave requests behind; the events come out of a later Tick, so the tests
 * alternate between calls, a Tick and a look at the journal that listens to the client. Most cases
 * use the fake client, whose public fields set its delays, failures and payouts; the rest cover
 * the null client, what is written to the log, and a client ticked by the world's frames instead
 * of by the test.
 */
#include "platform/clients/ClientsService.h"
#include "platform/clients/FakeAdClient.h"
#include "platform/clients/NullAdClient.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant {
namespace {

const std::string kInter = "0123456789abcdef";
const std::string kReward = "fedcba9876543210";
const std::string kBanner = "00112233445566ff";

/// Writes every callback of a client into a journal as "<kind>.<callback>[ detail]".
class AdJournal {
public:
    // The listeners hold this and are not removed here, so the journal must stay alive and in
    // place for as long as the client can raise events.
    explicit AdJournal(AdClient& ads) {
        ads.onInitialized.AddListener([this] { lines.push_back("initialized"); });
        Watch("inter", ads.interstitial);
        Watch("reward", ads.rewarded);
        Watch("banner", ads.banner);
    }
    // The swap leaves lines empty, so each expectation covers just the callbacks since the
    // previous Take. revenues and infos are not cleared and grow for the whole test.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<AdInfo> revenues;
    std::vector<AdInfo> infos;

private:
    // kind is captured by value because the argument is a temporary string that is gone once Watch
    // returns.
    void Watch(const std::string& kind, AdPlacementEvents& ev) {
        ev.onLoaded.AddListener([this, kind](const AdInfo& a) { Note(kind + ".loaded", a); });
        // A failed load comes with an id and no AdInfo, so it skips Note and adds nothing to
        // infos.
        ev.onLoadFailed.AddListener([this, kind](const std::string& id, const AdError& e) {
            (void)id;
            lines.push_back(kind + ".loadFailed " + std::to_string(e.code));
        });
        ev.onDisplayed.AddListener([this, kind](const AdInfo& a) { Note(kind + ".displayed", a); });
        ev.onDisplayFailed.AddListener([this, kind](const AdInfo& a, const AdError& e) {
            Note(kind + ".displayFailed " + std::to_string(e.code), a);
        });
        ev.onHidden.AddListener([this, kind](const AdInfo& a) { Note(kind + ".hidden", a); });
        ev.onRewardReceived.AddListener([this, kind](const AdInfo& a, const AdReward& r) {
            Note(kind + ".reward " + r.label + " " + std::to_string(r.amount), a);
        });
        // Kept in revenues as well as infos, so a test can check the amount and placement without
        // searching through the other events.
        ev.onRevenuePaid.AddListener([this, kind](const AdInfo& a) {
            revenues.push_back(a);
            Note(kind + ".revenue", a);
        });
    }
    void Note(const std::string& line, const AdInfo& a) {
        lines.push_back(line);
        infos.push_back(a);
    }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

/// Keeps the clients' log lines for the test and off the console.
class FakeAdClientTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a line logged in one test cannot satisfy a
    // check in another.
    LogCapture log{true};
};
using AdClientTest = FakeAdClientTest;

TEST_F(FakeAdClientTest, InterstitialLoadsShowsPaysAndHidesInOrder) {
    FakeAdClient ads;
    AdJournal journal(ads);
    ads.revenue = 0.0042;
    ads.Initialize("key-from-settings");
    ads.LoadInterstitial(kInter);
    // Initialize and the load are both still pending here. The first Tick finishes them in that
    // order, so a load may be requested before start-up is complete.
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_FALSE(ads.IsInterstitialReady(kInter));
    ads.Tick(0.016f);
    EXPECT_EQ(journal.Take(), (Lines{"initialized", "inter.loaded"}));
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_TRUE(ads.IsInterstitialReady(kInter));

    ads.ShowInterstitial(kInter, "garden");
    EXPECT_FALSE(ads.IsInterstitialReady(kInter));  // used up from Show on
    EXPECT_TRUE(journal.Take().empty());             // nothing happens inside the call
    ads.Tick(0.016f);
    // With showSeconds left at its default, a single Tick of 0.016 s runs the whole show, payment
    // before hiding.
    EXPECT_EQ(journal.Take(), (Lines{"inter.displayed", "inter.revenue", "inter.hidden"}));
    ASSERT_EQ(journal.revenues.size(), 1u);
    const AdInfo& paid = journal.revenues[0];
    EXPECT_DOUBLE_EQ(paid.revenue, 0.0042);
    EXPECT_EQ(paid.adUnitId, kInter);
    EXPECT_EQ(paid.placement, "garden");
    EXPECT_EQ(paid.networkName, "FakeNetwork");
    EXPECT_EQ(paid.format, AdFormat::Interstitial);
    EXPECT_STREQ(AdFormatLabel(paid.format), "INTERSTITIAL");
    ads.Tick(0.016f);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(FakeAdClientTest, RewardedAdPaysOutBeforeItIsHiddenAfterItsShowTime) {
    FakeAdClient ads;
    AdJournal journal(ads);
    ads.showSeconds = 1.0f;
    ads.reward = AdReward{"seeds", 3};
    ads.Initialize("k");
    ads.LoadRewarded(kReward);
    ads.Tick(0.5f);
    journal.Take();
    ads.ShowRewarded(kReward);
    // The ad appears in this Tick, whose 0.5 s do not count towards the show time. The next two
    // Ticks add 0.5 + 0.5 = 1.0 s, and the reward comes just before the ad hides.
    ads.Tick(0.5f);
    EXPECT_EQ(journal.Take(), (Lines{"reward.displayed", "reward.revenue"}));
    EXPECT_TRUE(ads.IsShowing());
    ads.Tick(0.5f);
    EXPECT_TRUE(journal.Take().empty());
    ads.Tick(0.5f);  // one second after it appeared
    EXPECT_EQ(journal.Take(), (Lines{"reward.reward seeds 3", "reward.hidden"}));
    EXPECT_FALSE(ads.IsShowing());
}

TEST_F(FakeAdClientTest, LoadsTakeTheirDelayInRealSeconds) {
    FakeAdClient ads;
    AdJournal journal(ads);
    ads.loadDelaySeconds = 1.0f;
    ads.Initialize("k");
    ads.LoadInterstitial(kInter);
    ads.LoadInterstitial(kInter);  // already loading: ignored
    // Three quarter-second Ticks reach 0.75 s of the 1 s delay and the fourth completes it.
    // Quarters are exact in binary, so the sum lands on 1.0 without rounding.
    for (int i = 0; i < 3; ++i) ads.Tick(0.25f);
    EXPECT_EQ(journal.Take(), (Lines{"initialized"}));
    ads.Tick(0.25f);
    EXPECT_EQ(journal.Take(), (Lines{"inter.loaded"}));
    // The counter includes the ignored request, though only one loaded event came out.
    EXPECT_EQ(ads.loadRequests(AdFormat::Interstitial, kInter), 2);
    ads.Tick(0.0f);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(FakeAdClientTest, FailuresAreReportedOnTheNextTick) {
    FakeAdClient ads;
    AdJournal journal(ads);
    ads.LoadInterstitial(kInter);  // before Initialize
    ads.ShowRewarded(kReward);     // nothing loaded
    EXPECT_TRUE(journal.Take().empty());
    ads.Tick(0.1f);
    // Both failures wait for the Tick and come out in the order of the calls.
    EXPECT_EQ(journal.Take(), (Lines{"inter.loadFailed -1", "reward.displayFailed -2"}));

    ads.Initialize("k");
    ads.failShows = true;
    ads.LoadRewarded(kReward);
    ads.Tick(0.1f);
    journal.Take();
    ads.ShowRewarded(kReward);
    ads.Tick(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"reward.displayFailed -4"}));
    EXPECT_FALSE(ads.IsRewardedReady(kReward));  // a failed show uses the ad up

    ads.failLoads = true;
    ads.loadError = AdError{AdErrorCode::kNoNetwork, "offline"};
    ads.LoadRewarded(kReward);
    ads.Tick(0.1f);
    // The code reported is the one from loadError, not a fixed one.
    EXPECT_EQ(journal.Take(), (Lines{"reward.loadFailed -3"}));
}

TEST_F(FakeAdClientTest, ARetryFromACallbackWaitsForTheNextTick) {
    FakeAdClient ads;
    ads.failLoads = true;
    ads.Initialize("k");
    int failures = 0;
    ads.interstitial.onLoadFailed.AddListener([&](const std::string& id, const AdError&) {
        ++failures;
        ads.LoadInterstitial(id);  // retrying at once must not spin inside one Tick
    });
    ads.LoadInterstitial(kInter);
    for (int i = 0; i < 3; ++i) ads.Tick(0.1f);
    EXPECT_EQ(failures, 3);
    // The first request plus one retry from each of the three failures makes four; the last is
    // still waiting when the loop ends.
    EXPECT_EQ(ads.loadRequests(AdFormat::Interstitial, kInter), 4);

    // The same goes for the next ad requested from the hidden callback.
    FakeAdClient again;
    AdJournal journal(again);
    again.Initialize("k");
    again.interstitial.onHidden.AddListener([&](const AdInfo& a) { again.LoadInterstitial(a.adUnitId); });
    again.LoadInterstitial(kInter);
    again.Tick(0.1f);
    again.ShowInterstitial(kInter);
    again.Tick(0.1f);
    // The hidden callback has already asked for the next ad within this Tick, but that load is not
    // served until the following one.
    EXPECT_FALSE(again.IsInterstitialReady(kInter));
    journal.Take();
    again.Tick(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"inter.loaded"}));
}

TEST_F(FakeAdClientTest, OneFullScreenAdAtATime) {
    FakeAdClient ads;
    AdJournal journal(ads);
    ads.showSeconds = 5.0f;
    ads.Initialize("k");
    ads.LoadInterstitial(kInter);
    ads.LoadRewarded(kReward);
    ads.Tick(0.1f);
    journal.Take();
    ads.ShowInterstitial(kInter);
    ads.ShowRewarded(kReward);
    ads.Tick(0.1f);
    // The refusal is reported ahead of the first ad's appearance, although that ad was shown
    // first. It has the same code as a show that fails through failShows, but there the ad is used
    // up.
    EXPECT_EQ(journal.Take(), (Lines{"reward.displayFailed -4", "inter.displayed", "inter.revenue"}));
    EXPECT_TRUE(ads.IsRewardedReady(kReward));  // the refused one keeps its ad
}

TEST_F(FakeAdClientTest, BannerIsPaidForEachTimeItAppears) {
    FakeAdClient ads;
    AdJournal journal(ads);
    ads.Initialize("k");
    ads.CreateBanner(kBanner, BannerOptions{BannerPosition::BottomCenter, 0x00000000u});
    ads.Load(AdFormat::Banner, kBanner);
    // Shown while its load is still pending: the banner appears, and pays, in the same Tick that
    // loads it. Banners add no displayed or hidden line to the journal.
    ads.ShowBanner(kBanner);
    ads.Tick(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"initialized", "banner.loaded", "banner.revenue"}));
    ASSERT_NE(ads.bannerOptions(kBanner), nullptr);
    EXPECT_EQ(ads.bannerOptions(kBanner)->backgroundRgba, 0u);
    // A banner that simply stays up earns nothing more; only hiding it and showing it again brings
    // a second payment.
    ads.Tick(0.1f);
    EXPECT_TRUE(journal.Take().empty());
    ads.HideBanner(kBanner);
    EXPECT_FALSE(ads.IsBannerShown(kBanner));
    ads.Tick(0.1f);
    ads.ShowBanner(kBanner);
    ads.Tick(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"banner.revenue"}));
    ads.DestroyBanner(kBanner);
    // Destroying takes effect inside the call, with no Tick needed.
    EXPECT_FALSE(ads.IsReady(AdFormat::Banner, kBanner));
    ads.ShowBanner(kBanner);  // gone: ignored with a warning
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "was shown before it was made"));
    ads.Tick(0.1f);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(AdClientTest, TheSdkKeyNeverReachesTheLog) {
    const std::string key = "Zq3-x_9KfL2mWpR7tY1uVb4nC8dE6gH0jA5sQ2wE3rT4yU5iO6pA7sD8fG9hJ0kL1zX2cV3bN4mQ5wE6rT7yU8";
    FakeAdClient fake;
    fake.Initialize(key);
    NullAdClient none;
    none.Initialize(key);
    EXPECT_TRUE(fake.keyGiven());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Debug, "an SDK key was given"));
    // Searching for the first 12 characters also catches a key that was cut short before logging.
    // The loop covers the lines of both clients, since they share one capture.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(key.substr(0, 12)), std::string::npos) << line.text;

    FakeAdClient keyless;
    keyless.Initialize("");
    EXPECT_FALSE(keyless.keyGiven());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "without an SDK key"));
}

TEST_F(AdClientTest, TheNullClientStartsButNeverHasAnAd) {
    NullAdClient ads;
    AdJournal journal(ads);
    ads.Initialize("k");
    ads.LoadInterstitial(kInter);
    ads.ShowRewarded(kReward);
    ads.CreateBanner(kBanner, BannerOptions{});
    ads.Load(AdFormat::Banner, kBanner);
    ads.ShowBanner(kBanner);
    EXPECT_TRUE(journal.Take().empty());  // nothing inside the calls
    ads.Tick(0.1f);
    // Every load fails with 204, whatever the format, and a full-screen show fails with the same
    // -2 the fake gives when nothing is loaded. ShowBanner leaves no line at all.
    EXPECT_EQ(journal.Take(),
              (Lines{"initialized", "inter.loadFailed 204", "reward.displayFailed -2", "banner.loadFailed 204"}));
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_FALSE(ads.IsInterstitialReady(kInter));
    ads.Tick(0.1f);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(AdClientTest, TheFrameLoopTicksTheInstalledClientInRealTime) {
    World world;
    world.MakeCurrent();
    world.GetOrAddService<ClientsService>();
    FakeAdClient ads;
    ads.loadDelaySeconds = 1.0f;
    // Declared after ads, so it is destroyed before the client it refers to.
    Ads::ScopedClient use(ads);
    EXPECT_EQ(&Ads::client(), &ads);
    AdJournal journal(ads);
    Ads::client().Initialize("k");
    Ads::client().LoadInterstitial(kInter);
    // With game time stopped, the two frames of 0.5 s must still add up to the 1 s load delay. A
    // client ticked with scaled time would never finish loading.
    world.clock().timeScale = 0.0f;  // a paused game still gets its ads
    world.RunFrame(0.5);
    EXPECT_EQ(journal.Take(), (Lines{"initialized"}));
    world.RunFrame(0.5);
    EXPECT_EQ(journal.Take(), (Lines{"inter.loaded"}));
}

}  // namespace
}  // namespace verdant
