#include "items/HeldItemDisplay.h"

#include "core/GameManager.h"
#include "items/HeldItemOffset.h"
#include "items/HoldPoint.h"
#include "items/InventoryManager.h"
#include "platform/physics/Collider.h"

namespace verdant {

namespace {

void SetLayerBelow(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (Transform* child : go.transform().Children()) SetLayerBelow(child->gameObject(), layer);
}

}  // namespace

void HeldItemDisplay::OnEnable() {
    listener = InventoryManager::OnItemSelected.AddListener(*this, [this](InventoryItemPtr item) {
        HandleItemSelected(item);
    });
}

void HeldItemDisplay::OnDisable() {
    InventoryManager::OnItemSelected.RemoveListener(listener);
    listener = 0;
}

void HeldItemDisplay::HandleItemSelected(const InventoryItemPtr& item) {
    // The player model can be swapped by the wardrobe, so the hand is looked up every time.
    const GameManager* gm = GameManager::Instance.Get();
    const GameObject* player = gm ? gm->player.Get() : nullptr;
    if (player) {
        if (const HoldPoint* point = player->GetComponentInChildren<HoldPoint>()) holdPoint = point->t;
    }

    ClearVisual();
    currentItem = item;
    if (!item || !item->definition) return;
    const ItemDefinition& def = *item->definition;

    Transform* hand = holdPoint.Get();
    if (def.slotPrefab && hand) {
        GameObject* model = Instantiate(*def.slotPrefab, hand->position(), hand->rotation(), hand);
        if (model) {
            currentVisual = model;
            // On the hand's layer: whatever colliders the model has then count as the player's own
            // (not ground to stand on, not a wall for the camera).
            SetLayerBelow(*model, hand->gameObject().layer());
            if (def.category == ItemCategory::Fruit) {
                float w = item->weight;
                model->transform().SetLocalScale(Vec3(w, w, w));
            } else if (def.category == ItemCategory::Decoration) {
                // A bench in the hand must not shove the player or the bots around.
                if (Collider* c = model->GetComponentInChildren<Collider>(true)) world().Destroy(*c);
            }
            if (const HeldItemOffset* offset = model->GetComponent<HeldItemOffset>()) offset->ApplyTo(model->transform());
        }
    }
    isHasItem = currentVisual.Get() != nullptr;
}

void HeldItemDisplay::Update() {
    if (!currentVisual) {
        isHasItem = false;  // the model went with something else (the hand's object was removed)
        return;
    }
    const InventoryManager* store = InventoryManager::Instance.Get();
    if (store && !store->GetSelectedItem()) ClearVisual();
}

void HeldItemDisplay::ClearVisual() {
    isHasItem = false;
    if (GameObject* visual = currentVisual.Get()) world().Destroy(*visual);
    currentVisual = nullptr;
}

}  // namespace verdant
