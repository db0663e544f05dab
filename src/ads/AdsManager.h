// src/ads/AdsManager.h
// The ad placements of the game scene: the timed full-screen (interstitial) ad announced by a short
// countdown, and the rules the rewarded buttons (RewardButton) and the banner (BannerManager) share.
//
// The interstitial opportunity comes betweenInterAds (70) seconds of game time after the last
// RestartAds. When an ad is ready it is announced: adPanel shows 5, 4, 3, 2, 1, 0 at one-second
// intervals and the ad appears 6 seconds after the announcement ("show_inter_ads" is reported and
// the player is stopped); otherwise "ADS NOT LOADED" is logged. Either way the next opportunity is
// 70 seconds later. Every rewarded-ad request also restarts the wait, so two ads never come back
// to back, and it cancels an announced interstitial outright.
//
// Rules that keep the ads fair to the player:
//  - only one countdown and one announced show exist at a time; asking again meanwhile does nothing;
//  - a trigger zone (OnCollisionAds) asks only when an interstitial is due (IsInterstitialDue):
//    ready, nothing announced, and betweenInterAds seconds since the last ad of any kind;
//  - stopping the player centres the joystick, lets go of every held key and stands the character
//    still, so nobody walks on blind behind an ad.
// Failed loads retry after 2^min(6, attempts) seconds; a failed or finished display loads the next
// ad at once; every impression reports "ad_impression" (AdRevenue::Send).
#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace verdant {

class BannerManager;
class Joystick;
class Text;
struct AdInfo;

/// The interstitial placement and the shared ad rules (see the top of this file).
class AdsManager : public Component {
public:
    /// The manager of the current scene.
    static inline Ref<AdsManager> Instance;
    /// Seconds the countdown runs before the ad shows.
    static constexpr int kCountdownSeconds = 6;

    int betweenInterAds = 70;          ///< seconds of game time before the next interstitial opportunity
    Ref<BannerManager> bannerManager;  ///< the banner
    Ref<GameObject> adPanel;           ///< announces the coming ad
    Ref<Text> adPanelText;             ///< the countdown on adPanel
    Ref<GameObject> NoAdPanel;         ///< shown when a rewarded ad is not ready
    Ref<Joystick> joystick;            ///< the on-screen joystick (found in the scene when not set)
    std::string _sdkKey;               ///< the network's SDK key (a setting; never logged)
    std::string interAdUnitId;         ///< the interstitial placement (a setting)
    int interRetryAttempt = 0;         ///< failed loads in a row

    /// The interstitial opportunity: announces a ready ad, else logs "ADS NOT LOADED"; restarts the wait.
    void ShowInTimeInterAd();
    /// Shows a ready interstitial at once, then stops the player.
    void ShowInterAds();
    /// Replaces the pending opportunity with a new one betweenInterAds seconds from now.
    void RestartAds();
    /// A rewarded ad is about to show: drops an announced interstitial and restarts the wait.
    void OnRewardedRequested();
    /// Stops the player: joystick centred, held keys let go, the character standing still.
    void StopPlayer();

    /// True when an ad is ready, nothing is announced, and betweenInterAds have passed since the last ad.
    bool IsInterstitialDue() const;
    /// True from the announcement until the ad is shown (or the announcement is dropped).
    bool IsShowPending() const { return showPending; }
    /// The countdown's value on the panel, -1 while none runs.
    int countdown() const { return countdownValue; }
    /// Seconds of game time to the next opportunity, -1 when none is pending.
    float SecondsToNextOpportunity() const;

    /// Starts the network once per process, with the SDK key.
    static void InitializeNetwork(const std::string& sdkKey);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine InterTimer();
    Routine Countdown();
    void ShowAd();
    void DropAnnouncement();
    void OnLoadFailed();

    RoutineHandle timerRoutine;
    RoutineHandle countdownRoutine;
    InvokeHandle showInvoke;
    bool showPending = false;
    int countdownValue = -1;
    double nextOpportunityTime = -1.0;
    double lastAdTime = 0.0;  // game time of the last ad of any kind (the scene's start before the first)
};

}  // namespace verdant
