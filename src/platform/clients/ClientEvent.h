// src/platform/clients/ClientEvent.h
// Callbacks of the outside services are plain engine events; listeners tied to a component are
// dropped when it is removed, which matters because the services outlive scenes.
//
//   ads.rewarded.onRewardReceived.AddListener(*this, [this](const AdInfo& ad, const AdReward&) { AdCompleted(); });
#pragma once

#include "platform/core/Event.h"

namespace verdant {

/// Listeners of one callback of an outside service.
template <class... Args>
using ClientEvent = Event<Args...>;

}  // namespace verdant
