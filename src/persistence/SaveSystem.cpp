#include "persistence/SaveSystem.h"

#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenSaveHook.h"
#include "garden/SeedGrowth.h"
#include "platform/device/Device.h"
#include "platform/device/UtcClock.h"
#include "platform/json/Json.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Settings.h"

#include <algorithm>
#include <unordered_map>

namespace verdant {

namespace {

// Every T on the container and below it, on active objects only, in hierarchy order.
template <class T>
std::vector<T*> Below(const Ref<Transform>& container) {
    Transform* t = container.Get();
    if (!t) return {};
    return t->gameObject().GetComponentsInChildren<T>(false);
}

// What a save collects below the garden root, each list in hierarchy order, active objects only.
struct GardenContents {
    std::vector<const SeedGrowth*> seeds;
    std::vector<const FruitGrowth*> looseFruits;  // not in a plant's slot
    std::vector<const FruitPlantSpawner*> plants;
};

// One walk for all three kinds: the save runs after every harvest, and a big garden has tens of
// thousands of objects, so walking it once per kind (and looking up each fruit's parent) shows.
void CollectBelow(const GameObject& go, bool parentIsPlant, GardenContents& out) {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    bool isPlant = false;
    for (const auto& c : go.Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* seed = dynamic_cast<const SeedGrowth*>(c.get())) {
            out.seeds.push_back(seed);
        } else if (auto* fruit = dynamic_cast<const FruitGrowth*>(c.get())) {
            if (!parentIsPlant) out.looseFruits.push_back(fruit);  // slot fruits are stored through their slot
        } else if (auto* plant = dynamic_cast<const FruitPlantSpawner*>(c.get())) {
            out.plants.push_back(plant);
            isPlant = true;
        }
    }
    for (const Transform* child : go.transform().Children()) CollectBelow(child->gameObject(), isPlant, out);
}

// The stored garden as the save system writes it: an object whose lists, where present, are lists.
// Anything else is not ours to read: reading it would drop the player's garden at the next save.
bool ReadStoredGarden(std::string_view stored, SaveData& out, std::string& why) {
    JsonTree tree;
    if (JsonResult parsed = tree.Parse(stored); !parsed) {
        why = parsed.error;
        return false;
    }
    for (std::string_view key : {"seeds", "fruits", "spawners", "fruitPlants", "decors"}) {
        const uint32_t member = tree.FindMember(0, key);
        if (member != JsonTree::kNone && tree.At(member).kind != JsonKind::Array) {
            why = "\"" + std::string(key) + "\" is not a list";
            return false;
        }
    }
    JsonResult read = Json::Read(stored, out);
    if (!read) why = read.error;
    return static_cast<bool>(read);
}

}  // namespace

void SaveSystem::Awake() {
    if (Instance && Instance.Get() != this) {
        isDuplicate = true;
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    // The hook checks that this save system still lives: at world shutdown objects go without OnDestroy.
    Ref<SaveSystem> self(this);
    GardenSaveHook::save = [self] {
        if (SaveSystem* s = self.Get()) s->Save();
    };
    GardenSaveHook::gardenRoot = [self]() -> Transform* {
        SaveSystem* s = self.Get();
        return s ? s->root.Get() : nullptr;
    };
}

void SaveSystem::Start() { Load(); }

void SaveSystem::OnDestroy() {
    if (!isDuplicate) GardenSaveHook::Clear();
}

void SaveSystem::OnApplicationPause(bool paused) {
    if (paused || !loaded) return;
    // The frame loop stood still in the background, so the garden would lose that time.
    const double away = Application::lastSecondsAway();
    if (away > kMinSecondsAwayCredited) CreditTimeAway(static_cast<float>(away));
}

const InventoryManager* SaveSystem::Catalogue() const {
    if (const InventoryManager* store = inventoryManager.Get()) return store;
    return InventoryManager::Instance.Get();
}

const Item* SaveSystem::LookUp(const std::string& id) const {
    const InventoryManager* store = Catalogue();
    return store ? store->GetItemDefinition(id) : nullptr;
}

void SaveSystem::KeepAside(const std::string& stored, const std::string& why) {
    settings.SetString(UNREADABLE_KEY, stored);
    Log::Error("[SaveSystem] The stored garden cannot be read (" + why + "); it is kept under \"" +
               std::string(UNREADABLE_KEY) + "\" and the garden starts as the scene has it.");
}

SaveData SaveSystem::Collect(std::chrono::system_clock::time_point moment) const {
    SaveData data;
    data.timestamp = ToUtcTicks(moment);

    GardenContents garden;
    if (const Transform* r = root.Get()) {
        const Transform* parent = r->parent();
        bool rootParentIsPlant = parent && parent->gameObject().GetComponent<FruitPlantSpawner>();
        CollectBelow(r->gameObject(), rootParentIsPlant, garden);
    }
    for (const SeedGrowth* seed : garden.seeds) {
        data.seeds.push_back({seed->itemId, seed->transform().position(), seed->timer, seed->seedWeight});
    }
    for (const FruitGrowth* fruit : garden.looseFruits) {
        data.fruits.push_back({fruit->plantName, fruit->transform().position(), fruit->timer, fruit->weight});
    }
    const std::vector<const FruitPlantSpawner*>& plants = garden.plants;
    for (const FruitPlantSpawner* plant : plants) {
        if (plant->states.empty()) continue;
        SpawnerSaveData record;
        record.spawnerID = plant->ID;
        for (size_t j = 0; j < plant->states.size(); ++j) {
            const SlotState& state = plant->states[j];
            SlotStateData slot;
            slot.slotIndex = static_cast<int>(j);
            if (const FruitGrowth* fruit = state.instance.Get()) {
                slot.hasFruit = true;
                slot.weight = fruit->weight;
                slot.timerInFruit = fruit->timer;
            } else {
                slot.timer = state.timer;
                slot.weight = state.plantWeight;
            }
            record.slots.push_back(slot);
        }
        data.spawners.push_back(std::move(record));
    }
    for (const FruitPlantSpawner* plant : plants) {
        if (plant->slots.empty() || plant->itemId.empty()) continue;
        data.fruitPlants.push_back(
            {plant->itemId, plant->transform().position(), plant->transform().localScale().x});
    }
    return data;
}

void SaveSystem::Save() {
    if (loading || !loaded) {
        savePending = true;
        return;
    }
    WriteNow();
}

void SaveSystem::WriteNow() {
    savePending = false;
    if (!root) {
        Log::Error("[SaveSystem] No garden root: the garden is not saved.");
        return;
    }
    Json::Write(Collect(Device::UtcNow()), text);
    settings.SetString(SAVE_KEY, text);
    settings.Save();
    Log::Debug("[SaveSystem] Saved.");
}

void SaveSystem::Load() {
    if (loaded || loading) return;
    loading = true;
    Restore();
    loading = false;
    loaded = true;
    // Saves asked for meanwhile (a seed maturing while restored) become one save of the whole garden.
    if (savePending) WriteNow();
}

void SaveSystem::Restore() {
    if (!settings.HasKey(SAVE_KEY)) return;
    const std::string stored = settings.GetString(SAVE_KEY);
    SaveData data;
    if (std::string why; !ReadStoredGarden(stored, data, why)) {
        KeepAside(stored, why);
        return;
    }
    // Without these every record would be skipped, and the next save would write an empty garden over it.
    if (!root || !Catalogue()) {
        KeepAside(stored, !root ? "no garden root" : "no inventory store to look items up in");
        return;
    }
    const std::chrono::duration<double> awayDuration = Device::UtcNow() - FromUtcTicks(data.timestamp);
    const float away = static_cast<float>(awayDuration.count());

    std::unordered_map<std::string, Ref<FruitPlantSpawner>> spawnersById;
    size_t k = 0;
    for (const FruitPlantSaveData& record : data.fruitPlants) {
        const Item* item = LookUp(record.itemId);
        if (!item || !item->def.plant) continue;
        GameObject* plant = Instantiate(*item->def.plant, record.position, Quat::identity, root.Get());
        if (!plant) continue;
        const float s = record.scaleFactor;
        plant->transform().SetLocalScale(Vec3(s, s, s));
        if (FruitPlantSpawner* spawner = plant->GetComponent<FruitPlantSpawner>()) {
            // A plant past the last slot record keeps the fresh ID it gets when started.
            if (k < data.spawners.size()) {
                spawner->ID = data.spawners[k].spawnerID;
                if (!spawner->ID.empty()) spawnersById[spawner->ID] = spawner;
            }
        }
        ++k;
    }

    for (const SeedSaveData& record : data.seeds) {
        const Item* item = LookUp(record.itemId);
        if (!item || !item->def.seed) continue;
        GameObject* go = Instantiate(*item->def.seed, record.position, Quat::identity, root.Get());
        if (!go) continue;
        if (SeedGrowth* seed = go->GetComponent<SeedGrowth>()) {
            seed->SetItemId(record.itemId);
            // A weight of 0 was saved before the seed's first start had rolled it; the seed rolls
            // it when its timer is set rather than growing on the 0.1 kg floor for ever.
            if (record.weight > 0.0f) seed->SetSeedWeight(std::max(record.weight, SeedGrowth::kMinWeight));
            seed->SetTimer(record.timer + away);  // may mature the seed into its plant or fruit here
        }
    }

    for (const FruitSaveData& record : data.fruits) {
        const Item* item = LookUp(record.itemId);
        if (!item || !item->def.fruit) continue;
        GameObject* go = Instantiate(*item->def.fruit, record.position, Quat::identity, root.Get());
        if (!go) continue;
        if (FruitGrowth* fruit = go->GetComponent<FruitGrowth>()) {
            const float weight = std::max(record.weight, FruitGrowth::kMinWeight);
            fruit->SetPlantName(record.itemId);
            fruit->SetWeight(weight);
            fruit->SetGrowDuration(std::max(weight * item->def.time, FruitGrowth::kMinDuration));
            fruit->SetTimer(record.timer + away);
        }
    }

    for (const SpawnerSaveData& record : data.spawners) {
        auto found = spawnersById.find(record.spawnerID);
        if (found == spawnersById.end()) continue;
        FruitPlantSpawner* spawner = found->second.Get();
        if (!spawner) continue;
        spawner->InitStatesIfNeeded();
        for (const SlotStateData& slot : record.slots) {
            if (slot.slotIndex < 0 || static_cast<size_t>(slot.slotIndex) >= spawner->states.size()) continue;
            SlotState& state = spawner->states[static_cast<size_t>(slot.slotIndex)];
            if (slot.hasFruit) {
                state.preloadTimer = slot.timerInFruit + away;
                state.preloadWeight = slot.weight;
                state.instance = nullptr;
            } else {
                state.timer = slot.timer + away;
                state.plantWeight = slot.weight;
                state.preloadTimer.reset();
                state.preloadWeight.reset();
            }
        }
    }

    Log::Debug("[SaveSystem] Load complete.");
}

void SaveSystem::CreditTimeAway(float seconds) {
    // Seeds may mature on the way and ask for a save; that happens in their own step, as during play.
    for (SeedGrowth* seed : Below<SeedGrowth>(root)) {
        // A seed not yet started has lived no time yet, and its first start still has to roll its weight.
        if (seed->isInit && !seed->matured) seed->SetTimer(seed->timer + seconds);
    }
    for (FruitGrowth* fruit : Below<FruitGrowth>(root)) {
        if (fruit->isInit) fruit->SetTimer(fruit->timer + seconds);
    }
    for (FruitPlantSpawner* plant : Below<FruitPlantSpawner>(root)) {
        for (SlotState& state : plant->states) {
            if (!state.instance) state.timer += seconds;
        }
    }
}

}  // namespace verdant
