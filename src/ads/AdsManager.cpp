/*
 * Drives a scene's full-screen ad from a repeating game-time wait to the show. Start subscribes to
 * the client's events, requests the first ad and starts the wait. When InterTimer ends,
 * ShowInTimeInterAd either announces a ready ad, with Countdown driving the panel and a delayed
 * ShowAd the ad itself, or skips this turn; both then begin the next wait. showPending marks an
 * announcement in progress and is shared by the timed path, ShowInterAds and rewarded requests, so
 * it must change together with the invoke and coroutine handles.
 */
#include "ads/AdsManager.h"

#include "ads/AdCommon.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "platform/clients/AdClient.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UI.h"
#include "player/PlayerController.h"

#include <algorithm>
#include <string>

namespace verdant {

void AdsManager::InitializeNetwork(const std::string& sdkKey) {
    AdClient& client = Ads::client();
    if (client.IsInitialized()) return;
    // Every placement may ask; the network starts once per process and ignores the later calls.
    static const AdClient* listenedTo = nullptr;
    // Calls can arrive before the client reports itself initialized; remembering its address keeps
    // them from adding the listener again.
    if (listenedTo != &client) {
        listenedTo = &client;
        client.onInitialized.AddListener([] { Log::Debug("AppLovin SDK инициализирован!"); });
    }
    client.Initialize(sdkKey);
}

void AdsManager::Awake() { Instance = this; }

void AdsManager::Start() {
    if (!joystick) joystick = world().FindObjectOfType<Joystick>(true);
    // The scene's start counts as an ad, so IsInterstitialDue stays false for the first
    // betweenInterAds seconds.
    lastAdTime = Time::timeAsDouble();
    InitializeNetwork(_sdkKey);
    AdPlacementEvents& inter = Ads::client().interstitial;
    inter.onLoaded.AddListener(*this, [this](const AdInfo& ad) {
        // A successful load ends the run of failures, so the next failure waits 2 seconds again.
        if (ad.adUnitId == interAdUnitId) interRetryAttempt = 0;
    });
    inter.onLoadFailed.AddListener(*this, [this](const std::string& id, const AdError&) {
        if (id == interAdUnitId) OnLoadFailed();
    });
    inter.onDisplayFailed.AddListener(*this, [this](const AdInfo& ad, const AdError&) {
        if (ad.adUnitId == interAdUnitId) Ads::client().LoadInterstitial(interAdUnitId);
    });
    inter.onHidden.AddListener(*this, [this](const AdInfo& ad) {
        if (ad.adUnitId == interAdUnitId) Ads::client().LoadInterstitial(interAdUnitId);
    });
    inter.onRevenuePaid.AddListener(*this, [this](const AdInfo& ad) {
        if (ad.adUnitId == interAdUnitId) AdRevenue::Send(ad);
    });
    // Requested after the listeners are in place, so even an immediate result reaches them.
    Ads::client().LoadInterstitial(interAdUnitId);
    RestartAds();
}

void AdsManager::OnDestroy() {
    // Clears only its own registration; another manager may already have replaced it in Awake.
    if (Instance.Get() == this) Instance = nullptr;
}

void AdsManager::OnLoadFailed() {
    // Counted before the delay is taken: the first failure waits 2 seconds, the second 4.
    ++interRetryAttempt;
    Invoke([this] { Ads::client().LoadInterstitial(interAdUnitId); }, AdRetry::DelaySeconds(interRetryAttempt));
}

void AdsManager::RestartAds() {
    // Without this the earlier wait would go on beside the new one and bring its own opportunity.
    if (timerRoutine) StopCoroutine(timerRoutine);
    nextOpportunityTime = Time::timeAsDouble() + betweenInterAds;
    timerRoutine = StartCoroutine(InterTimer());
}

Routine AdsManager::InterTimer() {
    co_await WaitSeconds(static_cast<float>(betweenInterAds));
    // Cleared before ShowInTimeInterAd, which calls RestartAds: with the handle still set, this
    // coroutine would be asked to stop itself while running.
    timerRoutine = {};
    nextOpportunityTime = -1.0;
    ShowInTimeInterAd();
}

void AdsManager::ShowInTimeInterAd() {
    // One announcement at a time: a second would run two countdowns and two shows.
    if (showPending) return;
    if (Ads::client().IsInterstitialReady(interAdUnitId)) {
        if (GameObject* panel = adPanel.Get()) panel->SetActive(true);
        showPending = true;
        countdownRoutine = StartCoroutine(Countdown());
        // Runs beside Countdown, not from its end: the panel shows 5 at once and 0 after 5
        // seconds, and the ad follows at 6.
        showInvoke = Invoke([this] { ShowAd(); }, static_cast<float>(kCountdownSeconds));
        Log::Debug("ADS SHOW");
    } else {
        if (GameObject* panel = adPanel.Get()) panel->SetActive(false);
        Log::Debug("ADS NOT LOADED");
    }
    // The wait runs from the announcement, not the show: with 70 and 6 seconds, the next
    // opportunity comes 64 seconds after the ad.
    RestartAds();
}

Routine AdsManager::Countdown() {
    int value = kCountdownSeconds;
    while (value > 0) {
        --value;
        countdownValue = value;
        if (Text* text = adPanelText.Get()) text->text = std::to_string(value);
        co_await WaitSeconds(1.0f);
    }
}

void AdsManager::ShowAd() {
    showPending = false;
    showInvoke = {};
    countdownValue = -1;
    // The last one-second wait ends at about the moment the ad is due, so the countdown may still
    // be alive here.
    if (countdownRoutine) StopCoroutine(countdownRoutine);
    countdownRoutine = {};
    if (GameObject* panel = adPanel.Get()) panel->SetActive(false);
    Ads::client().ShowInterstitial(interAdUnitId);
    lastAdTime = Time::timeAsDouble();
    StopPlayer();
    FirebaseAnalyticsManager::Send("show_inter_ads");
}

void AdsManager::ShowInterAds() {
    if (Ads::client().IsInterstitialReady(interAdUnitId)) {
        DropAnnouncement();  // this is the ad the countdown was announcing; it must not come twice
        Ads::client().ShowInterstitial(interAdUnitId);
        lastAdTime = Time::timeAsDouble();
    }
    StopPlayer();
}

void AdsManager::DropAnnouncement() {
    if (!showPending) return;
    showPending = false;
    // Cancelling the invoke is what holds the ad back; the coroutine only drives the number on the
    // panel.
    CancelInvoke(showInvoke);
    showInvoke = {};
    if (countdownRoutine) StopCoroutine(countdownRoutine);
    countdownRoutine = {};
    countdownValue = -1;
    if (GameObject* panel = adPanel.Get()) panel->SetActive(false);
}

void AdsManager::OnRewardedRequested() {
    if (showPending) Log::Debug("[AdsManager] A rewarded ad was asked for; the announced interstitial is dropped.");
    DropAnnouncement();
    // The request itself counts as an ad, so IsInterstitialDue also measures from now.
    lastAdTime = Time::timeAsDouble();
    RestartAds();
}

// The joystick, input service and player are checked separately, so a scene lacking one still has
// the others reset.
void AdsManager::StopPlayer() {
    if (Joystick* stick = joystick.Get()) stick->ResetHandle();
    if (InputSystem* input = world().FindService<InputSystem>()) input->ReleaseAll();
    if (PlayerController* player = PlayerController::Instance.Get()) {
        player->horizontalInput = 0.0f;
        player->verticalInput = 0.0f;
        player->speed = 0.0f;
    }
}

bool AdsManager::IsInterstitialDue() const {
    // With the last ad at 100 seconds and a wait of 70, this can turn true from 170 on.
    return !showPending && Ads::client().IsInterstitialReady(interAdUnitId) &&
           Time::timeAsDouble() - lastAdTime >= static_cast<double>(betweenInterAds);
}

float AdsManager::SecondsToNextOpportunity() const {
    if (nextOpportunityTime < 0.0) return -1.0f;
    // Clamped at 0 because the timer may resume slightly after its planned time, and a negative
    // result would look like none pending.
    return static_cast<float>(std::max(0.0, nextOpportunityTime - Time::timeAsDouble()));
}

}  // namespace verdant
