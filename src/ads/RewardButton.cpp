/*
 * Turns a click into a rewarded ad and the network's callbacks into a single reward. OnEnable
 * connects the click and the rewarded events, ShowAds sets the isAdRewarded claim, and AdCompleted
 * spends it. When an ad is hidden or fails to display, the claim is cleared and the next ad is
 * requested.
 */
#include "ads/RewardButton.h"

#include "ads/AdCommon.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "platform/clients/AdClient.h"
#include "platform/ui/Button.h"

namespace verdant {

void RewardButton::OnEnable() {
    // Enabling again must not register the listeners twice, or one click would call ShowAds twice.
    if (isInit) return;
    isInit = true;
    if (Button* button = GetComponent<Button>()) {
        button->onClick.AddListener([self = Ref<RewardButton>(this)] {
            if (RewardButton* b = self.Get()) b->ShowAds();
        });
    }
    AdPlacementEvents& ev = Ads::client().rewarded;
    // These events are shared by every rewarded placement, so each handler checks the ad unit id
    // before it touches this button's state.
    ev.onLoaded.AddListener(*this, [this](const AdInfo& ad) {
        if (ad.adUnitId == rewardAdUnitId) retryAttempt = 0;
    });
    ev.onLoadFailed.AddListener(*this, [this](const std::string& id, const AdError&) {
        if (id == rewardAdUnitId) OnLoadFailed();
    });
    ev.onRewardReceived.AddListener(*this, [this](const AdInfo& ad, const AdReward&) {
        if (ad.adUnitId == rewardAdUnitId) AdCompleted();
    });
    // Gone without a reward (closed early, or never shown): the claim goes with it.
    ev.onDisplayFailed.AddListener(*this, [this](const AdInfo& ad, const AdError&) {
        if (ad.adUnitId != rewardAdUnitId) return;
        isAdRewarded = false;
        Ads::client().LoadRewarded(rewardAdUnitId);
    });
    ev.onHidden.AddListener(*this, [this](const AdInfo& ad) {
        if (ad.adUnitId != rewardAdUnitId) return;
        isAdRewarded = false;
        Ads::client().LoadRewarded(rewardAdUnitId);
    });
    // Buttons sharing a placement all hear this event; the claim keeps those that did not show the
    // ad from reporting its revenue too.
    ev.onRevenuePaid.AddListener(*this, [this](const AdInfo& ad) {
        if (ad.adUnitId == rewardAdUnitId && isAdRewarded) AdRevenue::Send(ad);
    });
    // The manager starts the network when it starts, which may come after this button is enabled.
    AdClient& client = Ads::client();
    if (client.IsInitialized()) {
        client.LoadRewarded(rewardAdUnitId);
    } else {
        client.onInitialized.AddListener(*this, [this] { Ads::client().LoadRewarded(rewardAdUnitId); });
    }
}

void RewardButton::Start() {
    if (!NoADS) {
        if (AdsManager* ads = AdsManager::Instance.Get()) NoADS = ads->NoAdPanel;
    }
}

void RewardButton::OnLoadFailed() {
    // Counted before the delay is computed: the first failure waits 2 seconds, the third 8, and
    // from the sixth on 64, until a load succeeds and resets the count.
    ++retryAttempt;
    Invoke([this] { Ads::client().LoadRewarded(rewardAdUnitId); }, AdRetry::DelaySeconds(retryAttempt));
}

void RewardButton::ShowAds() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (Ads::client().IsRewardedReady(rewardAdUnitId)) {
        if (ads) ads->OnRewardedRequested();
        // Set before ShowRewarded, so a display failure reported from inside that call can still
        // clear it.
        isAdRewarded = true;
        Ads::client().ShowRewarded(rewardAdUnitId, nameReward);
        if (ads) ads->StopPlayer();
    } else {
        // Off and on again, so the panel's appearance starts over.
        if (GameObject* panel = NoADS.Get()) {
            panel->SetActive(false);
            panel->SetActive(true);
        }
        if (ads) ads->RestartAds();
    }
}

void RewardButton::AdCompleted() {
    if (!isAdRewarded) return;
    // Cleared before the reward action runs, so a second report, even one raised during that
    // action, pays nothing.
    isAdRewarded = false;
    unityEvent.Invoke();
    FirebaseAnalyticsManager::Send("reward_ads_" + nameReward);
}

}  // namespace verdant
