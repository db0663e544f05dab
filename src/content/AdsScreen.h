// src/content/AdsScreen.h
// The ad placements of the game scene and how they look: the ad manager with its countdown panel
// and "no ad" notice, the banner, the "Watch for coins" button under the coin balance, the seed
// shop's "Restock now" button, a trigger zone by the market where a due ad may show, and the house
// ads themselves (the desktop network's full-screen cards and banner strip, drawn from what the
// installed HouseAdClient says is on screen; nothing is drawn for any other network).
//
// The settings (SDK key, ad unit ids) come from data/ads.json (AdSettings); without valid ones the
// placements are still built with empty ids and simply never get an ad.
//
//   AdsScreenOptions options;
//   options.seedShop = screen.seedShop;
//   AdsScreen ads = AdsScreen::Build(options);
//   ads.bannerManager->HideBanner();   // a screen that needs the room
#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

#include <optional>

namespace verdant {

class AdsManager;
class BannerManager;
class Button;
class GameScreenControls;
class RewardButton;
class SeedShopManager;
struct AdSettings;

/// What the placements are built for.
struct AdsScreenOptions {
    Transform* parent = nullptr;             ///< where the canvases go (null: scene roots)
    Ref<SeedShopManager> seedShop;           ///< gets the "Restock now" button (none: no button)
    Ref<GameScreenControls> screenControls;  ///< the house banner steps aside while its windows are open
    std::optional<Vec3> zonePosition;        ///< where the trigger zone stands (none: no zone)
    Vec3 zoneSize = Vec3(6.0f, 3.0f, 4.0f);  ///< the zone's box
    const AdSettings* settings = nullptr;    ///< null: the shipped file's (AdSettings::DefaultPath)
};

/// The built placements (empty where not built).
struct AdsScreen {
    Ref<AdsManager> adsManager;        ///< the interstitial and the shared rules
    Ref<BannerManager> bannerManager;  ///< the banner; HideBanner / ShowBanner for screens that need the room
    Ref<RewardButton> coinsReward;     ///< "Watch for coins"
    Ref<RewardButton> restockReward;   ///< "Restock now" in the seed shop
    Ref<GameObject> adPanel;           ///< the countdown panel (hidden)
    Ref<GameObject> noAdPanel;         ///< "no ad ready" notice (hidden)

    /// Builds and wires the placements (see the top of this file).
    static AdsScreen Build(const AdsScreenOptions& options = {});

    /// Coins a watched ad pays: a quarter of the balance, at least 50, in whole tens, at most 100,000,
    /// so the reward keeps mattering as the garden grows.
    static int CoinReward(int balance);
};

}  // namespace verdant
