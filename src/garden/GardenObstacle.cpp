/*
 * Keeps an obstacle standing until its removal flag is set, and answers taps while its tool is
 * missing. Start reads the flag and either destroys the object or begins watching taps; Update
 * casts a ray for a released tap and may open the panel. Both Destroy variants end in
 * RemoveForGood, which stores the flag under the key that Start reads.
 */
#include "garden/GardenObstacle.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "core/GameManager.h"
#include "garden/WorldTap.h"
#include "items/InventoryManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"

namespace verdant {

std::string GardenObstacle::FlagKey() const { return std::string(kFlagPrefix) + gameObject().name(); }

void GardenObstacle::Start() {
    if (settings.GetInt(FlagKey(), 0) == 1) {
        ::verdant::Destroy(gameObject());
        return;
    }
    WorldTap::Watch();
}

void GardenObstacle::Update() {
    // One check serves the mouse and the finger: the first finger drives the primary pointer.
    Vec2 at;
    if (!WorldTap::Released(at)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(at), hit)) return;
    // Every obstacle casts its own ray for the same tap; this test leaves the answer to the one
    // that was hit.
    if (hit.gameObject() != &gameObject()) return;
    const InventoryManager* store = InventoryManager::Instance;
    // Without an inventory the tool counts as missing and the panel opens.
    if (store && store->HasItem(idTool)) return;
    OpenPanel();
}

void GardenObstacle::OpenPanel() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (GameObject* panel = gm->unlockPanelStone) panel->SetActive(true);
    if (Image* picture = gm->imageIconStone) {
        const InventoryManager* store = InventoryManager::Instance;
        const Item* tool = store ? store->GetItemDefinition(idTool) : nullptr;
        const std::shared_ptr<Sprite>& sprite = tool ? tool->def.icon : nullptr;
        picture->sprite = sprite ? sprite->name : std::string();
        // An unknown tool or a missing icon hides the picture, so an icon from an earlier obstacle
        // does not stay on show.
        picture->SetEnabled(sprite != nullptr);
    }
}

void GardenObstacle::RemoveForGood() {
    settings.SetInt(FlagKey(), 1);
    settings.Save();
    ::verdant::Destroy(gameObject());
}

void GardenObstacle::Destroy() { RemoveForGood(); }

void Stone::Destroy() {
    settings.SetInt(FlagKey(), 1);
    if (FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance) {
        analytics->LogEvent("Destroy stone");
    } else {
        FirebaseAnalyticsManager::Send("Destroy stone");
    }
    RemoveForGood();
}

}  // namespace verdant
