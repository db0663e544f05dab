// The ad placements in a small scene run by the real runtime (60 frames a game second): the house ad
// network, the ad manager with its countdown panel and "no ad" notice, a rewarded button, and the
// player of the game's own builder on flat ground. Events go to a recording analytics client.
#pragma once

#include "ads/AdsManager.h"
#include "ads/BannerManager.h"
#include "ads/OnCollisionAds.h"
#include "ads/RewardButton.h"
#include "platform/clients/AdClient.h"
#include "platform/clients/HouseAdClient.h"
#include "platform/clients/RecordingAnalyticsClient.h"
#include "player/PlayerFixture.h"

#include <memory>
#include <string>

namespace verdant::test {

inline const std::string kInterUnit = "0123456789abcdef";
inline const std::string kRewardUnit = "fedcba9876543210";
inline const std::string kBannerUnit = "00112233445566ff";

class AdsTest : public PlayerTest {
protected:
    AdsTest() : adsInstall(house), analyticsInstall(analytics) {}

    /// The placements (after the player's scene: BuildScene first, when the test needs the player).
    void BuildAds(int betweenInterAds = 70) {
        World& w = runtime->world();
        w.BeginBuild();
        GameObject& canvas = GameObject::Create("AdsCanvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = canvas.AddChild("AdPanel");
        panel.AddComponent<RectTransform>();
        countdownText = &panel.AddChild("Countdown").AddComponent<Text>();
        panel.SetActive(false);
        GameObject& noAd = canvas.AddChild("NoAdPanel");
        noAd.AddComponent<RectTransform>();
        noAd.SetActive(false);

        GameObject& managers = GameObject::Create("AdsManager");
        ads = &managers.AddComponent<AdsManager>();
        ads->betweenInterAds = betweenInterAds;
        ads->_sdkKey = "key";
        ads->interAdUnitId = kInterUnit;
        ads->adPanel = &panel;
        ads->adPanelText = countdownText;
        ads->NoAdPanel = &noAd;
        banner = &managers.AddComponent<BannerManager>();
        banner->bannerAdUnitId = kBannerUnit;
        ads->bannerManager = banner;

        reward = MakeRewardButton(canvas, "coins");
        w.EndBuild();
        adsCanvas = &canvas;
        adPanel = &panel;
        noAdPanel = &noAd;
    }

    RewardButton* MakeRewardButton(GameObject& canvas, const std::string& name) {
        GameObject& go = canvas.AddChild("Reward_" + name);
        go.AddComponent<RectTransform>();
        RewardButton& button = go.AddComponent<RewardButton>();
        button.nameReward = name;
        button.rewardAdUnitId = kRewardUnit;
        button.unityEvent.AddListener([this, name] { paid.push_back(name); });
        return &button;
    }

    /// Runs frames until game time reaches t seconds since the world started.
    void RunTo(double t) {
        while (Time::timeAsDouble() + 1e-9 < t) Step();
    }
    double Now() const { return Time::timeAsDouble(); }

    HouseAdClient house;
    RecordingAnalyticsClient analytics;
    Ads::ScopedClient adsInstall;
    Analytics::ScopedClient analyticsInstall;
    AdsManager* ads = nullptr;
    BannerManager* banner = nullptr;
    RewardButton* reward = nullptr;
    GameObject* adsCanvas = nullptr;
    GameObject* adPanel = nullptr;
    GameObject* noAdPanel = nullptr;
    Text* countdownText = nullptr;
    std::vector<std::string> paid;
};

}  // namespace verdant::test
