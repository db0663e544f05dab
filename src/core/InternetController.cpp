/*
 * Polls the connection check on a coroutine and switches the offline panel by each answer, with
 * the player's close overriding later checks.
 */
#include "core/InternetController.h"

#include "platform/device/Device.h"

namespace verdant {

bool Internet::IsHas() { return Device::IsNetworkReachable(); }

void InternetController::Start() { StartCoroutine(Watch()); }

Routine InternetController::Watch() {
    while (true) {
        co_await WaitSeconds(checkInterval);
        CheckInternet();
    }
}

void InternetController::CheckInternet() {
    GameObject* panel = internetPanel;
    if (!panel) return;
    // An empty isOnline counts as online, so the panel stays hidden.
    const bool online = isOnline ? isOnline() : true;
    panel->SetActive(!online && !closed);
}

void InternetController::CloseNotice() {
    closed = true;
    if (GameObject* panel = internetPanel) panel->SetActive(false);
}

}  // namespace verdant
