#include "customisation/PlayerCustomManager.h"

#include "platform/render/Renderer.h"

namespace verdant {

void PlayerCustomManager::Awake() { Instance = this; }

void PlayerCustomManager::LateUpdate() {
    if (skinShown) return;
    GameObject* model = playerModel.Get();
    if (!model) return;
    for (Renderer* r : model->GetComponentsInChildren<Renderer>(true)) {
        if (r->enabled()) r->SetEnabled(false);
    }
}

void PlayerCustomManager::SetSkin(bool isOpen) {
    skinShown = isOpen;
    GameObject* model = playerModel.Get();
    if (!model) return;
    // Renderers, not the objects: the animator and the hand's hold point keep working while hidden.
    for (Renderer* r : model->GetComponentsInChildren<Renderer>(true)) r->SetEnabled(isOpen);
}

}  // namespace verdant
