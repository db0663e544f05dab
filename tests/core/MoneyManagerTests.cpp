// The coin-gain popup and the balance label, on a small game screen run by the real runtime.
#include "core/CoinText.h"
#include "core/Money.h"
#include "core/MoneyManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>

namespace verdant {
namespace {

// Builds the manager with its icons, nested panels, labels and a silent sound, on a runtime whose
// settings live in a temporary folder. Each test therefore starts from the default balance of 100
// coins.
class MoneyManagerTest : public ::testing::Test {
protected:
    MoneyManagerTest() : rt(Options()) {
        world().BeginBuild();
        GameObject& root = GameObject::Create("MoneyManager");
        manager = &root.AddComponent<MoneyManager>();
        // The icons are all left active, so picking one must also switch the others off.
        for (int i = 0; i < MoneyManager::kGainIconCount; ++i) {
            manager->plusCoinsImage[i] = &root.AddChild("Icon" + std::to_string(i));
        }
        GameObject& reward = root.AddChild("RewardPanel");
        reward.SetActive(false);
        // The popup sits inside the reward panel and both start inactive. Each has to be activated
        // for the popup to be seen, so the tests check both.
        GameObject& popup = reward.AddChild("PlusCoinPanel");
        popup.SetActive(false);
        manager->rewardPanel = &reward;
        manager->plusCoinPanel = &popup;
        manager->plusCoinText = &popup.AddChild("Amount").AddComponent<Text>();
        manager->plusCoinForDriveText = &root.AddChild("DriveLabel").AddComponent<Text>();
        source = &root.AddComponent<AudioSource>();
        source->playOnAwake = false;
        manager->audioSource = source;
        manager->vayClip = AudioClip::Create("vay", std::vector<float>(441, 0.0f), 1, 44100);
        world().EndBuild();
    }
    RuntimeOptions Options() {
        RuntimeOptions o;
        o.profileFolder = profile.Path();
        return o;
    }
    World& world() { return rt.world(); }
    // Returns -1 when no icon is active. A second active icon fails the test at once, and the last
    // one found is returned.
    int ShownIcon() const {
        int shown = -1;
        for (int i = 0; i < MoneyManager::kGainIconCount; ++i) {
            if (manager->plusCoinsImage[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "more than one gain icon is shown";
                shown = i;
            }
        }
        return shown;
    }
    NullAudioBackend& audio() { return *world().GetOrAddService<AudioSystem>().nullBackend(); }

    // Must stay above rt: Options reads this folder while rt is being constructed, and the runtime
    // is destroyed before the folder object.
    testing::TempFolder profile;
    Runtime rt;
    MoneyManager* manager = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(MoneyManagerTest, MakesItselfTheInstance) { EXPECT_EQ(MoneyManager::Instance.Get(), manager); }

// Each limit belongs to the larger icon: 199,999 still gives icon 0 and 200,000 gives icon 1. The
// other steps are at 1, 5, 25 and 125 million. Zero and losses fall to icon 0.
TEST_F(MoneyManagerTest, PicksExactlyOneGainIconBySizeOfTheGain) {
    struct Case {
        int gain;
        int icon;
    };
    const Case cases[] = {
        {-5000, 0}, {0, 0}, {199'999, 0}, {200'000, 1}, {999'999, 1}, {1'000'000, 2}, {4'999'999, 2},
        {5'000'000, 3}, {24'999'999, 3}, {25'000'000, 4}, {124'999'999, 4}, {125'000'000, 5}, {INT_MAX, 5},
    };
    for (const Case& c : cases) {
        manager->PlusCoins(c.gain, false, false, false);
        EXPECT_EQ(ShownIcon(), c.icon) << c.gain;
    }
}

TEST_F(MoneyManagerTest, ALossShowsTheSmallestIconAndItsNegativeAmountAndEmptiesTheBalance) {
    // The balance is 100, so it stops at 0 rather than -4,900, while the popup still shows the
    // full loss that was asked for.
    manager->PlusCoins(-5000, false, false, false);
    EXPECT_EQ(ShownIcon(), 0);
    EXPECT_EQ(manager->plusCoinText->text, "-5,000\u00A2");
    EXPECT_EQ(Money::Coins(), 0);
}

TEST_F(MoneyManagerTest, CreditsTheGainAndStopsAtTheLargestBalance) {
    manager->PlusCoins(1000, false, false, false);
    EXPECT_EQ(Money::Coins(), 1100);
    // 1,100 plus INT_MAX does not fit an int. The balance stops at the limit, and the text shows
    // the requested gain, not the smaller part that was credited.
    manager->PlusCoins(INT_MAX, false, false, false);
    EXPECT_EQ(Money::Coins(), INT_MAX) << "an overflowing gain must not wrap round and lose every coin";
    EXPECT_EQ(manager->plusCoinText->text, "2,147,483,647\u00A2");
}

TEST_F(MoneyManagerTest, ShowingTheGainOpensThePopupAndPlaysTheSoundOnlyWhenAsked) {
    // The first flag opens the popup and the last asks for the sound. Here the sound is requested
    // without the popup, and the empty play list checked after the next call shows that it stayed
    // silent.
    manager->PlusCoins(300, false, false, true);
    EXPECT_FALSE(manager->rewardPanel->activeSelf()) << "not shown unless asked";
    manager->PlusCoins(300, true, false, false);
    EXPECT_TRUE(manager->rewardPanel->activeSelf());
    EXPECT_TRUE(manager->plusCoinPanel->activeSelf());
    EXPECT_TRUE(audio().plays().empty());
    manager->PlusCoins(300, true, false, true);
    ASSERT_EQ(audio().plays().size(), 1u);
    EXPECT_EQ(audio().plays()[0].clip, "vay");
    // False hides just the coin popup. The reward panel around it stays open.
    manager->SetValueShowReward(false);
    EXPECT_TRUE(manager->rewardPanel->activeSelf());
    EXPECT_FALSE(manager->plusCoinPanel->activeSelf()) << "the reward panel without the coin popup";
}

TEST_F(MoneyManagerTest, TheShortGainLabelShowsPlusTheAmount) {
    manager->PlusCoindForDriveUI(1500);
    EXPECT_EQ(manager->plusCoinForDriveText->text, "+1,500\u00A2");
    EXPECT_TRUE(manager->plusCoinForDriveText->gameObject().activeSelf());
}

TEST_F(MoneyManagerTest, TheBalanceLabelFollowsEveryChangeWithinOneFrame) {
    GameObject& label = GameObject::Create("Coins");
    Text& text = label.AddComponent<Text>();
    // Added to the object that already has the Text, which is the label it keeps up to date.
    label.AddComponent<CoinText>();
    rt.Step();
    EXPECT_EQ(text.text, "100\u00A2");
    // Changes the balance directly, not through the manager, so the label has to follow Money
    // itself.
    Money::SetCoins(6842549);
    rt.Step();
    EXPECT_EQ(text.text, "6,842,549\u00A2");
}

}  // namespace
}  // namespace verdant
