/*
 * Greets a returning player once with the fruit that ripened while the game was closed. Awake
 * keeps the stored save as text, Update waits until loading has settled, counts the ripe fruit in
 * the garden and takes away what RipeInStoredGarden finds was ripe at leaving. If anything is
 * left, the window made hidden by Build is filled and shown; otherwise it stays hidden.
 */
#include "content/WelcomeBack.h"

#include "core/UiBuilder.h"
#include "garden/FruitGrowth.h"
#include "items/InventoryManager.h"
#include "persistence/SaveData.h"
#include "persistence/SaveSystem.h"
#include "platform/json/Json.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"

#include <algorithm>

#include <cmath>
#include <map>

namespace verdant {

namespace {

using namespace UiBuilder;

const Color kPanelColor(0.12f, 0.16f, 0.12f, 0.94f);

// Rounds to whole minutes before choosing the unit, so 3570 seconds is 59.5, becomes 60 and reads
// "1 h 0 min". From 48 hours on only full days count: 71 hours is "2 days".
std::string AwayText(float seconds) {
    const long minutes = std::lround(seconds / 60.0f);
    if (minutes < 60) return std::to_string(minutes) + " min";
    const long hours = minutes / 60;
    if (hours < 48) return std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
    return std::to_string(hours / 24) + " days";
}

// A stored fruit was ripe when its growth reached weight x its item's time (never under the shortest).
bool WasRipe(const InventoryManager& store, const std::string& kind, float weight, float timer) {
    const Item* item = store.GetItemDefinition(kind);
    // An unknown kind counts as not ripe, so it takes nothing off the greeting's numbers.
    if (!item) return false;
    // A weight of zero or less, or one that is not a number, becomes the minimum, and smaller
    // positive weights are raised to it.
    const float w = std::max(weight > 0.0f ? weight : FruitGrowth::kMinWeight, FruitGrowth::kMinWeight);
    // For example, weight 2 and an item time of 30 mean ripe from 60 on, unless the shortest
    // duration is longer.
    return timer >= std::max(w * item->def.time, FruitGrowth::kMinDuration);
}

}  // namespace

std::map<std::string, int> WelcomeBack::RipeInStoredGarden(const std::string& stored) {
    std::map<std::string, int> ripe;
    const InventoryManager* store = InventoryManager::Instance.Get();
    SaveData data;
    // No save, no inventory or unreadable text all give an empty map, and Update then treats every
    // ripe fruit as newly ripened.
    if (stored.empty() || !store || !Json::Read(stored, data)) return ripe;
    for (const FruitSaveData& fruit : data.fruits) {
        if (WasRipe(*store, fruit.itemId, fruit.weight, fruit.timer)) ++ripe[fruit.itemId];
    }
    // Slot records go with the plant records of the same place in their lists.
    const size_t plants = std::min(data.spawners.size(), data.fruitPlants.size());
    for (size_t i = 0; i < plants; ++i) {
        const std::string& kind = data.fruitPlants[i].itemId;
        for (const SlotStateData& slot : data.spawners[i].slots) {
            // Slots hold no kind of their own; it comes from the plant record.
            if (slot.hasFruit && WasRipe(*store, kind, slot.weight, slot.timerInFruit)) ++ripe[kind];
        }
    }
    return ripe;
}

// Expects a list with something in it, such as "3 Apple, 1 Pear"; Update returns before calling
// this with an empty one.
std::string WelcomeBack::Greeting(float secondsAway, const std::string& ripeList) {
    return "Welcome back! You were away " + AwayText(secondsAway) + ".\nReady to harvest: " + ripeList + ".";
}

WelcomeBack& WelcomeBack::Build(Transform* parent) {
    GameObject& root = CanvasRoot("WelcomeBackCanvas", parent, 32);
    // The component sits on the canvas root, not on the window, because the window starts inactive
    // and Update would not run there.
    WelcomeBack& greeter = root.AddComponent<WelcomeBack>();
    GameObject& window = Placed(root.transform(), "WelcomeBack", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(),
                                Vec2(560, 220));
    Panel(window, kPanelColor, true);
    GameObject& textObject = Stretched(window.transform(), "Message", RectOffset{20, 20, 16, 80});
    Text& text = Label(textObject, "", 26.0f, TextAnchor::MiddleCenter);
    text.bestFit = true;
    text.minFontSize = 16.0f;
    text.maxFontSize = 26.0f;
    Button& ok = MakeButton(window.transform(), "OkButton", "OK", kButtonColor, Vec2(0.5f, 0), Vec2(0.5f, 0),
                            Vec2(0, 16), Vec2(160, 56));
    Ref<GameObject> windowRef(window);
    ok.onClick.AddListener([windowRef] {
        if (GameObject* w = windowRef.Get()) w->SetActive(false);
    });
    window.SetActive(false);
    greeter.panel = &window;
    greeter.message = &text;
    return greeter;
}

void WelcomeBack::Awake() {
    // Read before the garden is rebuilt: its first save after that writes over what the player left.
    storedAtStart = settings.GetString(SaveSystem::SAVE_KEY);
}

void WelcomeBack::Update() {
    if (done) return;
    SaveSystem* save = SaveSystem::Instance.Get();
    if (!save || !save->IsLoaded()) return;
    // Counts only frames after loading is complete. With a limit of 3, two frames are let pass and
    // the third goes on.
    if (++framesLoaded < kFramesAfterLoad) return;
    // Set before the checks below, so a short absence or an empty list also ends the matter and
    // the garden is searched only once.
    done = true;
    if (save->SecondsAwayAtLoad() < kMinSecondsAway) return;
    std::map<std::string, int> ripe;  // by kind, in name order
    for (const FruitGrowth* fruit : FindObjectsOfType<FruitGrowth>()) {
        // PlantName must give the same text as the stored itemId, or the subtraction below finds
        // no match.
        if (fruit->Matured()) ++ripe[fruit->PlantName()];
    }
    // Nothing is harvested while the game is closed: what was ripe at leaving is still among these.
    const std::map<std::string, int> before = RipeInStoredGarden(storedAtStart);
    storedAtStart.clear();
    std::string list;
    for (const auto& [kind, count] : ripe) {
        const auto found = before.find(kind);
        // With 5 ripe now and 2 ripe at leaving, 3 are reported. Zero or a negative difference
        // leaves the kind out.
        const int ripened = count - (found == before.end() ? 0 : found->second);
        if (ripened > 0) list += (list.empty() ? "" : ", ") + std::to_string(ripened) + " " + kind;
    }
    if (list.empty()) return;
    if (Text* t = message.Get()) t->text = Greeting(save->SecondsAwayAtLoad(), list);
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

}  // namespace verdant
