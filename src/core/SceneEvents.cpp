/*
 * Passes trigger events on only for the player's colliders, and removes a referenced object on
 * request.
 */
#include "core/SceneEvents.h"

#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

namespace verdant {

namespace {

bool IsPlayer(Collider& other) {
    // Searching the parents lets a collider on a child of the player's object count too.
    return other.gameObject().GetComponentInParent<PlayerController>() != nullptr;
}

}  // namespace

void DestroyObj::Destroy() {
    if (GameObject* go = obj.Get()) ::verdant::Destroy(*go);
}

void TriggerEvent::OnTriggerEnter(Collider& other) {
    if (IsPlayer(other)) triggerEnter.Invoke();
}

void TriggerEvent::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) triggerExit.Invoke();
}

}  // namespace verdant
