// src/platform/clients/FakeAdClient.h
// A scripted ad network for tests and for trying the ad flows on a desktop: loads succeed (or fail,
// when told to) after a set delay, shows always play through, rewarded ads always pay out, and every
// impression reports a set revenue. Driven by Tick like a real client (ClientsService calls it once
// per frame), so delays count real seconds of frames.
//
// What happens when, counted in Ticks after the call:
//   Initialize  next Tick: onInitialized.
//   Load        once loadDelaySeconds of Ticks have passed (0: the next Tick): onLoaded, or with
//               failLoads onLoadFailed(loadError). Before Initialize: onLoadFailed(kNotInitialized)
//               on the next Tick. A load while one is loading or loaded is ignored.
//   Show        not ready: next Tick onDisplayFailed(kNotReady); with failShows: next Tick
//               onDisplayFailed(showError) and the ad is used up. Otherwise the next Tick fires
//               onDisplayed then onRevenuePaid; once showSeconds more have passed (0: that same
//               Tick) a rewarded ad fires onRewardReceived, then every ad fires onHidden. The ad is
//               used up from Show on: IsReady is false until the next load.
//   Banner      CreateBanner, Load and ShowBanner in any order: onLoaded when the load finishes;
//               onRevenuePaid on the first Tick on which it is both loaded and shown (again after
//               each HideBanner / ShowBanner).
// Within one Tick, answers to earlier calls (the start, failures) come first, then the placements in
// the order they were first used.
#pragma once

#include "platform/clients/AdClient.h"
#include "platform/clients/AdPlacements.h"

#include <string>

namespace verdant {

/// An ad network whose answers are set by the test.
class FakeAdClient final : public AdClient {
public:
    float loadDelaySeconds = 0.0f;   ///< real seconds a load takes
    float showSeconds = 0.0f;        ///< real seconds a full-screen ad stays on screen
    bool failLoads = false;          ///< loads fail with loadError
    AdError loadError{AdErrorCode::kNoFill, "No fill"};  ///< the error of failed loads
    bool failShows = false;          ///< shows fail with showError
    AdError showError{AdErrorCode::kInternal, "The ad could not be shown"};  ///< the error of failed shows
    double revenue = 0.01;           ///< revenue of each impression, US dollars
    std::string networkName = "FakeNetwork";  ///< network name reported with ads
    AdReward reward{"coins", 1};     ///< reward of rewarded ads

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

    /// True once Initialize was called with a non-empty key (the key itself is not kept).
    bool keyGiven() const { return hadKey; }
    /// Loads requested for a placement so far (ignored ones included).
    int loadRequests(AdFormat format, std::string_view adUnitId) const;
    /// True while a full-screen ad is on screen (from its onDisplayed to its onHidden).
    bool IsShowing() const;
    /// True when a banner exists and is shown (it is visible once it has loaded).
    bool IsBannerShown(std::string_view adUnitId) const;
    /// The options a banner was made with, or null when it does not exist.
    const BannerOptions* bannerOptions(std::string_view adUnitId) const;

private:
    struct Unit : AdUnit {
        bool displayed = false;  // a show has fired onDisplayed
        std::string placement;
    };

    AdInfo InfoOf(const Unit& u, double paid = 0.0) const;
    void Advance(size_t index, float dt);

    AdPlacements<Unit> book;
    bool initializing = false;
    bool initialized = false;
    bool hadKey = false;
};

}  // namespace verdant
