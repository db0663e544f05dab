/*
 * Gives the ad client installed at that moment each frame's unscaled time.
 */
#include "platform/clients/ClientsService.h"

#include "platform/clients/AdClient.h"
#include "platform/core/World.h"

namespace verdant {

void ClientsService::OnFrameBegin() { Ads::client().Tick(home.clock().unscaledDeltaTime); }

}  // namespace verdant
