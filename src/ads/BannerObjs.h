// src/ads/BannerObjs.h
// Runs its action when first started, but only on a device with a network; without one it logs the
// error "Ads is not avaliable" and leaves it (ad-only objects stay off).
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace verdant {

/// Starts ad-only scene objects when there is a network.
class BannerObjs : public Component {
public:
    Event<> unityEvent;  ///< what to run

    void Start() override;
};

}  // namespace verdant
