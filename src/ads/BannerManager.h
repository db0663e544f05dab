// src/ads/BannerManager.h
// The banner placement: made when first started (an earlier banner of its unit is replaced), with
// a fully transparent background at bannerPosition, loaded and shown at once, and hidden again
// straight away when isHideOnStart is set. HideBanner and ShowBanner are for screens that need the
// room (the wardrobe hides the banner while it is open and shows it again when it closes). Failed
// loads retry after 2^min(6, attempts) seconds; each paid showing reports "ad_impression".
#pragma once

#include "platform/clients/AdClient.h"
#include "platform/core/Engine.h"

#include <string>

namespace verdant {

/// The banner (see the top of this file).
class BannerManager : public Component {
public:
    std::string sdkKey;                                        ///< the network's SDK key (a setting)
    std::string bannerAdUnitId;                                ///< the banner placement (a setting)
    BannerPosition bannerPosition = BannerPosition::BottomCenter;  ///< where it sits
    bool isHideOnStart = false;                                ///< hidden until ShowBanner

    /// Hides the banner.
    void HideBanner();
    /// Shows the banner again (it appears once loaded).
    void ShowBanner();
    /// True while the banner is loaded and not hidden.
    bool IsBannerShown() const;

    void Start() override;
    void OnDestroy() override;

private:
    bool shown = false;
    int retryAttempt = 0;
};

}  // namespace verdant
