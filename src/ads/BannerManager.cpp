#include "ads/BannerManager.h"

#include "ads/AdCommon.h"
#include "ads/AdsManager.h"

namespace verdant {

void BannerManager::Start() {
    // The scene's ad manager starts the network; a banner on its own starts it itself.
    if (!AdsManager::Instance) AdsManager::InitializeNetwork(sdkKey);
    AdClient& client = Ads::client();
    client.DestroyBanner(bannerAdUnitId);
    client.CreateBanner(bannerAdUnitId, BannerOptions{bannerPosition, 0x00000000u});
    AdPlacementEvents& ev = client.banner;
    ev.onLoaded.AddListener(*this, [this](const AdInfo& ad) {
        if (ad.adUnitId == bannerAdUnitId) retryAttempt = 0;
    });
    ev.onLoadFailed.AddListener(*this, [this](const std::string& id, const AdError&) {
        if (id != bannerAdUnitId) return;
        ++retryAttempt;
        Invoke([this] { Ads::client().Load(AdFormat::Banner, bannerAdUnitId); },
               AdRetry::DelaySeconds(retryAttempt));
    });
    ev.onRevenuePaid.AddListener(*this, [this](const AdInfo& ad) {
        if (ad.adUnitId == bannerAdUnitId) AdRevenue::Send(ad);
    });
    client.Load(AdFormat::Banner, bannerAdUnitId);
    ShowBanner();
    if (isHideOnStart) HideBanner();
}

void BannerManager::OnDestroy() {
    // The network outlives the scene; a banner of a scene that is gone must not stay on screen.
    Ads::client().DestroyBanner(bannerAdUnitId);
}

void BannerManager::HideBanner() {
    shown = false;
    Ads::client().HideBanner(bannerAdUnitId);
}

void BannerManager::ShowBanner() {
    shown = true;
    Ads::client().ShowBanner(bannerAdUnitId);
}

bool BannerManager::IsBannerShown() const { return shown && Ads::client().IsReady(AdFormat::Banner, bannerAdUnitId); }

}  // namespace verdant
