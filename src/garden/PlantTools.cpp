/*
 * Turns a finished tap in the world into one tool action on the object under it. Update finds the
 * selected item, UseAt casts the ray, and Dig, Water, Break or Fell recognises the hit object by
 * the component it carries. Digging up a plant with fruit can take two steps: Dig leaves it in the
 * plant field and opens the question, and ConfirmDig or CancelDig, called by the buttons, finishes
 * and clears the field.
 */
#include "garden/PlantTools.h"

#include "core/GameManager.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenMarkers.h"
#include "garden/GardenObstacle.h"
#include "garden/GardenSaveHook.h"
#include "garden/SeedGrowth.h"
#include "garden/WorldTap.h"
#include "items/InventoryManager.h"
#include "items/InventoryUI.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

#include <algorithm>

namespace verdant {

namespace {

// One live fruit is enough; slots whose instance is empty or gone do not count, and a plant
// without slots bears none.
bool BearsFruit(const FruitPlantSpawner& plant) {
    return std::any_of(plant.states.begin(), plant.states.end(), [](const SlotState& s) { return s.instance.Get(); });
}

}  // namespace

void PlantTools::Start() {
    if (GameManager* gm = GameManager::Instance) mainCamera = gm->playerCamera;
    WorldTap::Watch();
    // The listeners hold a Ref instead of the bare pointer, so a button pressed after this
    // component is gone finds null and does nothing.
    const Ref<PlantTools> self(this);
    if (Button* yes = digConfirmButton) {
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener([self] {
            if (PlantTools* t = self) t->ConfirmDig();
        });
    }
    if (Button* no = digCancelButton) {
        no->onClick.RemoveAllListeners();
        no->onClick.AddListener([self] {
            if (PlantTools* t = self) t->CancelDig();
        });
    }
    if (GameObject* panel = digPanel) panel->SetActive(false);
}

void PlantTools::Update() {
    Vec2 at;
    if (!WorldTap::Released(at)) return;
    // What the hotbar shows selected; the store's own index may point at an entry that slid into
    // the place of one used up.
    InventoryItemPtr selected;
    // The store is asked only when there is no window at all. A window with nothing selected ends
    // the tap, even if the store still has an index.
    if (InventoryUI* window = InventoryUI::Instance) {
        if (window->backpackWindow && window->backpackWindow->activeSelf()) return;
        selected = window->GetSelectedItem();
    } else if (InventoryManager* store = InventoryManager::Instance) {
        selected = store->GetSelectedItem();
    }
    if (!selected || !selected->definition) return;
    UseAt(selected->definition->id, at);
}

bool PlantTools::UseAt(std::string_view toolId, Vec2 screenPoint) {
    // Checked before the ray is cast, so other items cost no physics query. It also leaves the axe
    // as the one tool possible at the last return below.
    if (toolId != "Shovel" && toolId != "Watering" && toolId != "Pickaxe" && toolId != "Axe") return false;
    Camera* camera = mainCamera ? mainCamera.Get() : Camera::main();
    if (!camera) return false;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit)) return false;
    GameObject* target = hit.gameObject();
    if (!target) return false;
    if (toolId == "Shovel") return Dig(*target);
    if (toolId == "Watering") return Water(*target);
    if (toolId == "Pickaxe") return Break(*target, toolId);
    return Fell(*target);
}

bool PlantTools::Dig(GameObject& hit) {
    if (const SeedInfo* info = hit.GetComponent<SeedInfo>(); info && info->seedGrowth) {
        seed = info->seedGrowth;
        DigUp(seed->gameObject());
        return true;
    }
    const PlantInfo* info = hit.GetComponent<PlantInfo>();
    if (!info || !info->fruitPlantSpawner) return false;
    plant = info->fruitPlantSpawner;
    // The question needs both a fruit and a panel; without a panel the plant is dug up at once,
    // fruit included. While the question is open, the plant field carries the target over to
    // ConfirmDig.
    if (BearsFruit(*plant) && digPanel) {
        if (Text* question = digQuestion) question->text = "Dig up " + plant->itemId + " with its fruit?";
        digPanel->SetActive(true);
        return true;
    }
    DigUp(plant->gameObject());
    plant = nullptr;
    return true;
}

void PlantTools::ConfirmDig() {
    if (GameObject* panel = digPanel) panel->SetActive(false);
    // The plant may have vanished while the question was open; the Ref is then null and only the
    // panel closes. Clearing the field afterwards makes a second confirm harmless to the garden.
    if (FruitPlantSpawner* target = plant) DigUp(target->gameObject());
    plant = nullptr;
}

void PlantTools::CancelDig() {
    if (GameObject* panel = digPanel) panel->SetActive(false);
    plant = nullptr;
}

void PlantTools::DigUp(GameObject& target) {
    ::verdant::Destroy(target);  // its fruits are its children and go with it
    GardenSaveHook::Save();      // the walk leaves out what was removed in this step
}

bool PlantTools::Water(GameObject& hit) {
    if (const SeedInfo* info = hit.GetComponent<SeedInfo>(); info && info->seedGrowth) {
        seed = info->seedGrowth;
        // Adds to the time already grown, with no upper limit here: a timer at 50 goes to 230, and
        // a second splash to 410.
        seed->SetTimer(seed->timer + kWaterSeconds);
    } else if (const FruitInfo* fruitInfo = hit.GetComponent<FruitInfo>(); fruitInfo && fruitInfo->fruitGrowth) {
        fruit = fruitInfo->fruitGrowth;
        fruit->SetTimer(fruit->timer + kWaterSeconds);
    } else {
        return false;
    }
    // Reached only when something was watered, so a miss does not write a save.
    GardenSaveHook::Save();
    return true;
}

bool PlantTools::Break(GameObject& hit, std::string_view toolId) {
    // The stone is looked for before the store is touched, so a tap on anything else costs no
    // pickaxe.
    Stone* stone = hit.GetComponent<Stone>();
    if (!stone) return false;
    InventoryManager* store = InventoryManager::Instance;
    // The stone breaks only for a pickaxe actually used up.
    if (!store || !store->RemoveItem(toolId, 1)) return false;
    // The last one gone: nothing is selected any more, in the hand as in the hotbar.
    if (!store->HasItem(toolId)) store->SetSelectedIndex(-1);
    stone->Destroy();
    return true;
}

// Unlike Break, it does not touch the inventory, so the axe stays in the hotbar.
bool PlantTools::Fell(GameObject& hit) {
    Tree* tree = hit.GetComponent<Tree>();
    if (!tree) return false;
    tree->Destroy();
    return true;
}

}  // namespace verdant
