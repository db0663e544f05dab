// src/platform/clients/NullAdClient.h
// The ad client of builds without an ad network, and the default one: it starts (onInitialized on
// the next Tick) but never has an ad. Every load fails on the next Tick with kNoFill and every show
// fails on the next Tick with kNotReady, so the game's retry and "no ad available" paths run as they
// would on a phone without fill. Banners are accepted and never appear.
#pragma once

#include "platform/clients/AdClient.h"

#include <functional>
#include <vector>

namespace verdant {

/// An ad network that never has an ad.
class NullAdClient final : public AdClient {
public:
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

private:
    std::vector<std::function<void()>> pending;  // delivered at the next Tick
    bool initialized = false;
};

}  // namespace verdant
