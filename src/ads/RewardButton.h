// src/ads/RewardButton.h
// A rewarded-ad button: a click shows a rewarded ad when one is ready (else flashes the "no ad"
// panel), and the reward action runs when the network reports the ad watched to its end. Every
// click restarts the interstitial wait and drops an announced interstitial, so two ads never come
// back to back.
//
// A reward is paid once per ad this button showed and that was watched to the end: the claim is
// set when this button shows its ad and cleared when the reward is paid and when the ad goes away,
// so an ad closed early pays nothing, later, to anyone, and another button's ad of the same
// placement never pays this one. Failed loads retry after 2^min(6, attempts) seconds.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

#include <functional>
#include <string>

namespace verdant {

/// The rewarded-ad button (see the top of this file).
class RewardButton : public Component {
public:
    std::string nameReward;           ///< names the reward in "reward_ads_" + nameReward
    Ref<GameObject> NoADS;            ///< flashed when no ad is ready (AdsManager's NoAdPanel when not set)
    Event<> unityEvent;               ///< the reward action
    std::string rewardAdUnitId;       ///< the rewarded placement (a setting)
    bool isInit = false;              ///< callbacks registered and the first ad requested
    bool isAdRewarded = false;        ///< this button's ad is on screen and may pay
    int retryAttempt = 0;             ///< failed loads in a row

    /// The click: shows a ready ad, else flashes NoADS; restarts the interstitial wait either way.
    void ShowAds();
    /// The network reports the reward: pays once if this button's ad earned it.
    void AdCompleted();

    void OnEnable() override;
    void Start() override;

private:
    void OnLoadFailed();
};

}  // namespace verdant
