// src/ads/OnCollisionAds.h
// A trigger zone in the world where a full-screen ad suits the moment: the player walking in asks
// for the interstitial, but only when one is due (AdsManager::IsInterstitialDue), so walking in and
// out never shows an ad on every entry, nor during a countdown.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// The interstitial's trigger zone.
class OnCollisionAds : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace verdant
