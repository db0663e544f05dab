/*
 * Swaps two groups of objects by activating one and deactivating the other, so a single call flips
 * the whole view.
 */
#include "customisation/PlayerCustomTrigger.h"

#include "core/GameManager.h"

namespace verdant {

void PlayerCustomTrigger::Awake() { Instance = this; }

void PlayerCustomTrigger::OnClickOpenPlayerPanel(bool isOpen, bool isShowPlayer) {
    open = isOpen;
    for (const Ref<GameObject>& shown : {CustomCamera, CustomCanvas, Point}) {
        if (GameObject* go = shown.Get()) go->SetActive(isOpen);
    }
    for (const Ref<GameObject>& hidden : {PlayerCamera, PlayerCanvas}) {
        if (GameObject* go = hidden.Get()) go->SetActive(!isOpen);
    }
    // The same flag must accompany opening and closing: closing with isShowPlayer false leaves a
    // hidden player inactive.
    if (isShowPlayer) {
        GameManager* manager = gm.Get() ? gm.Get() : GameManager::Instance.Get();
        if (GameObject* player = manager ? manager->player.Get() : nullptr) player->SetActive(!isOpen);
    }
}

}  // namespace verdant
