/*
 * Handles keyboard shortcuts that toggle canvases, reload the scene, change the coin balance and
 * speed up time, plus a full reset of stored data. Start decides once whether the shortcuts are
 * live, and Update returns at once when they are not. The reset does not consult that decision: it
 * deletes the keys first, rewrites inventory and garden from their emptied state, and reloads the
 * scene last. A second component adds random items by category and reads the static switch every
 * frame, without the PC condition.
 */
#include "core/CreativeModeManager.h"

#include "core/GameManager.h"
#include "core/Money.h"
#include "core/MoneyManager.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/input/Input.h"
#include "platform/runtime/Settings.h"

namespace verdant {

void CreativeModeManager::Start() {
    gm = GameManager::Instance;
    // Fixed for this object's life: changing switchedOn later has no effect here until a Start
    // runs again.
    on = switchedOn && gm && gm->isPC;
    if (GameObject* label = fpsLabel) label->SetActive(on);
    if (!on) return;
    moneyManager = MoneyManager::Instance;
    Log::Debug("[CreativeModeManager] Creator mode is on");
    creativeModeEvent.Invoke();
}

void CreativeModeManager::Update() {
    if (!on) return;
    if (Input::GetKeyDown(KeyCode::V)) {
        isActiveCanvas = !isActiveCanvas;
        for (const Ref<GameObject>& canvas : canvases) {
            if (GameObject* c = canvas.Get()) c->SetActive(isActiveCanvas);
        }
    }
    if (Input::GetKeyDown(KeyCode::R)) {
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
        // The scene is being replaced, so other shortcuts pressed in the same frame are dropped.
        return;
    }
    if (Input::GetKeyDown(KeyCode::I)) {
        if (GameObject* panel = instructionPanel) panel->SetActive(!panel->activeSelf());
    }
    MoneyManager* money = moneyManager;
    // Without a money manager the balance is changed directly; a negative amount, as F8 passes,
    // takes coins away.
    auto grant = [money](int amount) {
        if (money) {
            money->PlusCoins(amount, false, false, true);
        } else {
            Money::Add(amount);
        }
    };
    if (Input::GetKeyDown(KeyCode::F6)) grant(2500);
    if (Input::GetKeyDown(KeyCode::F7)) grant(25000);
    if (Input::GetKeyDown(KeyCode::F8)) grant(-5000);
    // Any speed other than exactly 1 goes back to 1, so a scale of 0 becomes 1, not 4.
    if (Input::GetKeyDown(KeyCode::F9)) Time::SetTimeScale(Time::timeScale() == 1.0f ? 4.0f : 1.0f);
}

void CreativeModeManager::ClearData() {
    settings.DeleteAll();
    // The inventory store and the save system outlive the reload: empty them too, or they would
    // write the old inventory and garden straight back.
    if (InventoryManager* store = InventoryManager::Instance) {
        store->items.clear();
        for (const StartInventoryItem& start : store->startItems) store->AddItem(start.ID, 1.0f, start.value);
        settings.SetInt(InventoryManager::FIRST_OPEN_KEY, 1);
        store->SaveInventory();
    }
    if (SaveSystem* save = SaveSystem::Instance) {
        for (const Ref<Transform>& container : {save->root, save->decor}) {
            Transform* parent = container.Get();
            if (!parent) continue;
            // Counts down so that the indices still to visit stay valid even if a destroyed child
            // leaves the list.
            for (int i = parent->childCount() - 1; i >= 0; --i) Destroy(parent->GetChild(i)->gameObject());
        }
        save->Save();
    }
    Log::Debug("[CreativeModeManager] Every stored key was deleted");
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
}

void InventoryTest::Update() {
    if (!CreativeModeManager::switchedOn) return;
    InventoryManager* store = InventoryManager::Instance;
    // Without a store or database every list below is null, and a key press only logs the warning.
    const ItemCategoryDatabase* database = store ? store->categoryDatabase.get() : nullptr;
    const struct {
        KeyCode key;
        const ItemCategoryDatabase::List* list;
    } keys[] = {
        {keyCode1, database ? &database->seedDatabase : nullptr},
        {keyCode2, database ? &database->fruitDefinitions : nullptr},
        {keyCode3, database ? &database->decorationDefinitions : nullptr},
        {keyCode4, database ? &database->petDefinitions : nullptr},
        {keyCode5, database ? &database->toolDefinitions : nullptr},
    };
    for (const auto& k : keys) {
        if (!Input::GetKeyDown(k.key)) continue;
        if (!store || !k.list || k.list->empty()) {
            Log::Warning("[InventoryTest] Пустая категория");
            continue;
        }
        // The empty check above guarantees at least one entry to draw from.
        const Item* item = (*k.list)[static_cast<size_t>(Random::Range(0, static_cast<int>(k.list->size())))].get();
        if (!item) continue;
        store->AddItem(item->def.id, 1.0f, 1);
        Log::Debug("[InventoryTest] Добавлен предмет: " + item->def.id + " (ID: " + item->def.id + ")");
    }
}

}  // namespace verdant
