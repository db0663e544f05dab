#include "garden/PlantSeed.h"

#include "garden/SeedGrowth.h"

#include "core/GameManager.h"
#include "garden/GardenMarkers.h"
#include "garden/GardenSaveHook.h"
#include "garden/PendingSeed.h"
#include "garden/PlantingValidator.h"
#include "core/TutorialHooks.h"
#include "items/InventoryManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/EventSystem.h"

namespace verdant {

void PlantSeed::Start() {
    if (GameManager* gm = GameManager::Instance) mainCamera = gm->playerCamera;
    inventory = InventoryUI::Instance;
    isCanForTutor = settings.GetInt(TutorialHooks::kFirstPlantingKey, 0) != 1;
}

void PlantSeed::Update() {
    if (!Input::PrimaryPointerDown()) return;
    // The tap went to a seed or fruit (which may be gone by now, harvested).
    if (GardenTapRecord::TakenThisFrame()) return;
    if (EventSystem* events = EventSystem::current(); events && events->IsPrimaryPointerOverGameObject()) return;
    InventoryUI* window = inventory;
    if (window && window->backpackWindow && window->backpackWindow->activeSelf()) return;

    Camera* camera = mainCamera ? mainCamera.Get() : Camera::main();
    if (!camera) return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::primaryPointerPosition()), hit, kInfinity, plantableLayers)) {
        return;
    }

    InventoryManager* store = InventoryManager::Instance;
    InventoryItemPtr selected = window ? window->GetSelectedItem() : store ? store->GetSelectedItem() : nullptr;
    if (!selected || !selected->definition || selected->definition->category != ItemCategory::Seed) return;
    const ItemDefinition& def = *selected->definition;
    if (!def.seed) {
        Log::Error("[PlantSeed] У предмета '" + def.id + "' не назначен seed.");
        return;
    }
    const Template* prefab = def.seed;
    const Vec3 spot(hit.point.x, hit.point.y + plantYOffset, hit.point.z);
    if (!PlantingValidator::CanPlant(*prefab, spot)) {
        Log::Debug("Слишком близко к другому растению. Посадка запрещена.");
        return;
    }
    if (!store || !store->RemoveItem(def.id, 1)) return;

    if (isCanForTutor) {
        isCanForTutor = false;
        TutorialHooks::Done(1);
        settings.SetInt(TutorialHooks::kFirstPlantingKey, 1);
    }
    if (soilPref) Instantiate(*soilPref, Vec3(spot.x, spot.y - kSoilDepth, spot.z), Quat::identity, nullptr);
    // The seed is in the garden save from this frame on, in the same commit that takes it from the inventory.
    GameObject& marker = World::Current().CreateObject("PendingSeed", GardenSaveHook::GardenRoot());
    marker.transform().SetPosition(spot);
    marker.AddComponent<PendingSeed>().itemId = def.id;
    GardenSaveHook::Save();
    StartCoroutine(S(prefab, spot, Ref<GameObject>(&marker)));
    PlaySound();
}

Routine PlantSeed::S(const Template* prefab, Vec3 spot, Ref<GameObject> marker) {
    co_await WaitSeconds(kSeedDelay);
    if (GameObject* m = marker.Get()) Destroy(*m);
    GameObject* planted = Instantiate(*prefab, spot, Quat::identity, GardenSaveHook::GardenRoot());
    // The save below must carry the seed's weight, which its first start would roll only in the next
    // frame; a game ended in between would bring the seed back with another weight. Setting its
    // timer now makes the same roll a frame earlier.
    SeedGrowth* growth = planted ? planted->GetComponent<SeedGrowth>() : nullptr;
    if (growth && !growth->isInit && !growth->itemId.empty()) growth->SetTimer(growth->timer);
    GardenSaveHook::Save();
}

void PlantSeed::PlaySound() {
    if (audioClips.empty()) return;
    const int index = Random::Range(0, static_cast<int>(audioClips.size()));
    if (AudioSource* source = audioSource) source->PlayOneShot(audioClips[index]);
}

}  // namespace verdant
