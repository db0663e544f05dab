/*
 * Turns a press into a placed decoration through a chain of early exits: input checks first, then
 * a ray to the ground, the selected item and the spacing test. Nothing changes until all of them
 * pass. After that the order matters: a unit leaves the inventory, the object is created and given
 * its id, and the garden is saved.
 */
#include "garden/BuildDecor.h"

#include "core/GameManager.h"
#include "garden/Decor.h"
#include "garden/GardenMarkers.h"
#include "garden/GardenSaveHook.h"
#include "garden/PlantingValidator.h"
#include "items/InventoryManager.h"
#include "items/InventoryUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace verdant {

void BuildDecor::Start() {
    if (GameManager* gm = GameManager::Instance) mainCamera = gm->playerCamera;
    inventory = InventoryUI::Instance;
}

void BuildDecor::Update() {
    if (!Input::PrimaryPointerDown()) return;
    if (GardenTapRecord::TakenThisFrame()) return;  // a placed decoration (or a seed, a fruit) took the press
    if (EventSystem* events = EventSystem::current(); events && events->IsPrimaryPointerOverGameObject()) return;
    InventoryUI* window = inventory;
    if (window && window->backpackWindow && window->backpackWindow->activeSelf()) return;

    // The camera taken in Start can be missing or gone by now, so the main camera stands in.
    Camera* camera = mainCamera ? mainCamera.Get() : Camera::main();
    if (!camera) return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::primaryPointerPosition()), hit, kInfinity, plantableLayers)) {
        return;
    }

    InventoryManager* store = InventoryManager::Instance;
    // The window's selection wins whenever there is a window; the store is asked only without one.
    InventoryItemPtr selected = window ? window->GetSelectedItem() : store ? store->GetSelectedItem() : nullptr;
    if (!selected || !selected->definition || selected->definition->category != ItemCategory::Decoration) return;
    const ItemDefinition& def = *selected->definition;
    if (!def.decorPref) {
        Log::Error("[BuildDecor] У предмета '" + def.id + "' не назначен decorPref.");
        return;
    }
    // The spacing test and the new object share this spot. A hit at height 0.5 with an offset of
    // 0.1 gives 0.6 for both.
    const Vec3 spot(hit.point.x, hit.point.y + plantYOffset, hit.point.z);
    if (!PlantingValidator::CanPlant(*def.decorPref, spot)) {
        Log::Debug("Слишком близко к другому растению. Посадка запрещена.");
        return;
    }
    const std::string id = def.id;  // the entry may go with its last unit
    // The unit is taken before anything is created, so a failed removal leaves no free decoration
    // behind.
    if (!store || !store->RemoveItem(id, 1)) return;
    // The last one placed: nothing is selected any more, in the hand as in the hotbar.
    if (!store->HasItem(id)) store->SetSelectedIndex(-1);

    GameObject* placed = Instantiate(*def.decorPref, spot, Quat::identity, GardenSaveHook::DecorRoot());
    // The id has to be set before the save below, which writes it.
    if (Decor* decor = placed ? placed->GetComponent<Decor>() : nullptr) decor->ItemId = id;
    PlaySound();
    GardenSaveHook::Save();
}

void BuildDecor::PlaySound() {
    // Without clips there is no index to draw, so placement stays silent.
    if (audioClips.empty()) return;
    const int index = Random::Range(0, static_cast<int>(audioClips.size()));
    if (AudioSource* source = audioSource) source->PlayOneShot(audioClips[index]);
}

}  // namespace verdant
