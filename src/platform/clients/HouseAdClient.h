// src/platform/clients/HouseAdClient.h
// The ad network of the desktop build, which has no outside network: its "ads" are the game's own
// cards (the screen draws them from what this client says is on screen), and it answers through
// the same callbacks a real network would, so every placement, retry and reward path of the game
// runs as it will on a phone. Revenue is always zero.
//
// What happens when, counted in Ticks (real time, once per frame) after the call:
//   Initialize  next Tick: onInitialized. Later calls are ignored.
//   Load        once loadSeconds have passed: onLoaded, or with failLoads onLoadFailed(kNoFill).
//               Before Initialize: onLoadFailed(kNotInitialized) on the next Tick. A load while one
//               is loading or loaded is ignored.
//   Show        not ready, or another ad on screen: next Tick onDisplayFailed. Otherwise the ad is
//               used up at once and the next Tick fires onDisplayed and onRevenuePaid. A full-screen
//               ad then stays adSeconds (rewarded: rewardedSeconds); at its end a rewarded ad fires
//               onRewardReceived, then every ad fires onHidden. Close() ends it early (an
//               interstitial only once its close button shows, after skipAfterSeconds) with
//               onHidden alone: an ad closed early pays no reward.
//   Banner      made by CreateBanner, loaded by Load, visible while loaded and shown; each showing
//               is paid for (onRevenuePaid) on the first Tick it is visible.
// Calls made from a callback take effect from the next Tick on, so a load that fails and is retried
// at once cannot spin. The cards rotate: each full-screen show takes the next of cardCount.
#pragma once

#include "platform/clients/AdClient.h"
#include "platform/clients/AdPlacements.h"

#include <optional>
#include <string>

namespace verdant {

/// The game's own ad network (see the top of this file).
class HouseAdClient final : public AdClient {
public:
    /// The name the network reports as the source of its ads.
    static constexpr const char* kNetworkName = "House";

    float loadSeconds = 1.0f;         ///< real seconds a load takes
    float adSeconds = 5.0f;           ///< real seconds an interstitial stays on screen
    float rewardedSeconds = 5.0f;     ///< real seconds a rewarded ad must be watched
    float skipAfterSeconds = 2.0f;    ///< real seconds before an interstitial can be closed
    int cardCount = 3;                ///< different cards the shows rotate through
    bool failLoads = false;           ///< every load fails with kNoFill (tests, trying the retries)

    /// The full-screen ad on screen.
    struct OnScreen {
        AdFormat format = AdFormat::Interstitial;  ///< interstitial or rewarded
        std::string adUnitId;                      ///< its placement
        int card = 0;                              ///< which card it shows, 0..cardCount-1
        float elapsed = 0.0f;                      ///< real seconds it has been shown
        float length = 0.0f;                       ///< real seconds it lasts
        bool canClose = false;                     ///< its close button shows
    };

    void Initialize(std::string_view sdkKey) override;
    bool IsInitialized() const override { return initialized; }
    void Load(AdFormat format, std::string_view adUnitId) override;
    bool IsReady(AdFormat format, std::string_view adUnitId) const override;
    void Show(AdFormat format, std::string_view adUnitId, std::string_view placement = {}) override;
    void CreateBanner(std::string_view adUnitId, const BannerOptions& options) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;
    void DestroyBanner(std::string_view adUnitId) override;
    void Tick(float realDeltaSeconds) override;

    /// The full-screen ad on screen (from its onDisplayed to its onHidden), or null.
    const OnScreen* onScreen() const { return screen && screen->displayed ? &screen->shown : nullptr; }
    /// The player's close button: ends the ad on screen on the next Tick, without a reward. Ignored
    /// while the ad cannot be closed yet; false then.
    bool Close();
    /// True while some banner is loaded and shown.
    bool IsBannerVisible() const;
    /// Where the visible banner sits (bottom centre when none is visible).
    BannerPosition bannerPosition() const;
    /// Loads requested for a placement so far (ignored ones included).
    int loadRequests(AdFormat format, std::string_view adUnitId) const;

private:
    struct Screen {
        OnScreen shown;
        std::string placement;
        bool displayed = false;
        bool closing = false;
        uint64_t startedTick = 0;
    };

    AdInfo InfoOf(AdFormat format, const std::string& id, const std::string& placement) const;
    void AdvanceUnit(size_t index, float dt);
    void AdvanceScreen(float dt);
    void EndShow(bool watched);

    AdPlacements<AdUnit> book;
    std::optional<Screen> screen;
    int shows = 0;
    bool initializing = false;
    bool initialized = false;
};

}  // namespace verdant
