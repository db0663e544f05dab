#include "persistence/SaveSystem.h"

#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenSaveHook.h"
#include "garden/PendingSeed.h"
#include "garden/SeedGrowth.h"
#include "items/StoredValues.h"
#include "persistence/DecorRecords.h"
#include "platform/device/Device.h"
#include "platform/device/UtcClock.h"
#include "platform/json/Json.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Settings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <typeinfo>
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
    std::vector<const PendingSeed*> pendingSeeds;  // planted, not yet come up: stored as seeds
};

// What a component is to the save, found with dynamic_cast once per dynamic type rather than three
// casts per component: a big garden has tens of thousands of components, and a failing cast compares
// type names.
class GardenKinds {
public:
    enum Kind : uint8_t { kOther, kSeed, kFruit, kPlant, kPending };

    Kind Of(const Component& c) {
        const std::type_info* type = &typeid(c);
        for (size_t i = 0; i < count; ++i) {
            if (types[i] == type) return kinds[i];
        }
        const Kind kind = dynamic_cast<const SeedGrowth*>(&c)          ? kSeed
                          : dynamic_cast<const FruitGrowth*>(&c)       ? kFruit
                          : dynamic_cast<const FruitPlantSpawner*>(&c) ? kPlant
                          : dynamic_cast<const PendingSeed*>(&c)       ? kPending
                                                                       : kOther;
        if (count < kMaxTypes) {
            types[count] = type;
            kinds[count] = kind;
            ++count;
        }
        return kind;
    }

private:
    static constexpr size_t kMaxTypes = 32;  // a garden holds a handful of component types
    const std::type_info* types[kMaxTypes] = {};
    Kind kinds[kMaxTypes] = {};
    size_t count = 0;
};

// The walk is bound by memory latency: the objects and components of a big garden lie all over the
// heap, and looked at one after the other every one of them is a wait. So before a run of siblings
// is walked, their memory is asked for in passes, each pass reading only what the pass before it
// fetched (the objects, then their component and child lists, then the components): the fetches of
// one pass overlap, and a run of siblings costs a few waits instead of a few per sibling.
// Always inlined: g++ takes a function that only prefetches for one without effects and drops
// its calls.
struct Walk {
    GardenKinds kinds;
    GardenContents out;
    ptrdiff_t transformOffset = 0;  // of an object's transform within the object (the same for all)
    const GameObject* top = nullptr;  // the garden root's object
};

constexpr size_t kSiblingsPerPass = 16;

[[gnu::always_inline]] inline void PrefetchSiblings(const Transform* const* children, size_t count,
                                                    ptrdiff_t transformOffset) {
    for (size_t i = 0; i < count; ++i) {
        // The object around the transform, found without reading the transform first.
        const char* object = reinterpret_cast<const char*>(children[i]) - transformOffset;
        for (size_t offset = 0; offset < sizeof(GameObject); offset += 64) __builtin_prefetch(object + offset);
    }
    for (size_t i = 0; i < count; ++i) {
        const GameObject& go = children[i]->gameObject();
        __builtin_prefetch(go.Components().data());
        __builtin_prefetch(go.transform().Children().data());
    }
    for (size_t i = 0; i < count; ++i) {
        for (const auto& c : children[i]->gameObject().Components()) __builtin_prefetch(c.get());
    }
}

// One walk for all three kinds: the save runs after every harvest, and a big garden has tens of
// thousands of objects, so walking it once per kind (and looking up each fruit's parent) shows.
void CollectBelow(const GameObject& go, bool parentIsPlant, Walk& walk) {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    GardenContents& out = walk.out;
    bool isPlant = false;
    bool isGrowing = false;  // a seed or a fruit
    for (const auto& c : go.Components()) {
        if (c->IsDestroyed()) continue;
        switch (walk.kinds.Of(*c)) {
            case GardenKinds::kSeed:
                out.seeds.push_back(static_cast<const SeedGrowth*>(c.get()));
                isGrowing = true;
                break;
            case GardenKinds::kFruit:
                // Slot fruits are stored through their slot.
                if (!parentIsPlant) out.looseFruits.push_back(static_cast<const FruitGrowth*>(c.get()));
                isGrowing = true;
                break;
            case GardenKinds::kPlant:
                out.plants.push_back(static_cast<const FruitPlantSpawner*>(c.get()));
                isPlant = true;
                break;
            case GardenKinds::kPending:
                out.pendingSeeds.push_back(static_cast<const PendingSeed*>(c.get()));
                break;
            case GardenKinds::kOther:
                break;
        }
    }
    // Below a growing seed or fruit there are only its models, stages and colliders: nothing the garden
    // stores, and in a big garden most of the objects (every fruit's display and model). The garden
    // root itself is always walked.
    if (isGrowing && &go != walk.top) return;
    const std::vector<Transform*>& children = go.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (i % kSiblingsPerPass == 0) {
            PrefetchSiblings(children.data() + i, std::min(kSiblingsPerPass, children.size() - i), walk.transformOffset);
        }
        CollectBelow(children[i]->gameObject(), isPlant, walk);
    }
}

GardenContents CollectGarden(const Transform* root) {
    GardenContents garden;
    if (!root) return garden;
    garden.seeds.reserve(256);
    garden.plants.reserve(256);
    const Transform* parent = root->parent();
    const bool rootParentIsPlant = parent && parent->gameObject().GetComponent<FruitPlantSpawner>();
    Walk walk;
    walk.out = std::move(garden);
    const GameObject& top = root->gameObject();
    walk.top = &top;
    walk.transformOffset = reinterpret_cast<const char*>(&top.transform()) - reinterpret_cast<const char*>(&top);
    CollectBelow(top, rootParentIsPlant, walk);
    return std::move(walk.out);
}

// The records of the stored garden, filled in place so that a save reuses one record per kind.
void FillSeed(const SeedGrowth& seed, SeedSaveData& out) {
    out.itemId.assign(seed.itemId);
    out.position = seed.transform().position();
    out.timer = seed.timer;
    out.weight = seed.seedWeight;
}

// A seed about to come up: it has grown no time, and a weight of 0 has it rolled when restored.
void FillPending(const PendingSeed& seed, SeedSaveData& out) {
    out.itemId.assign(seed.itemId);
    out.position = seed.transform().position();
    out.timer = 0.0f;
    out.weight = 0.0f;
}

void FillFruit(const FruitGrowth& fruit, FruitSaveData& out) {
    out.itemId.assign(fruit.plantName);
    out.position = fruit.transform().position();
    out.timer = fruit.timer;
    out.weight = fruit.weight;
}

// Only for plants with slot states.
void FillSpawner(const FruitPlantSpawner& plant, SpawnerSaveData& out) {
    out.spawnerID.assign(plant.ID);
    out.slots.resize(plant.states.size());
    for (size_t j = 0; j < plant.states.size(); ++j) {
        const SlotState& state = plant.states[j];
        SlotStateData& slot = out.slots[j];
        slot.slotIndex = static_cast<int>(j);
        if (const FruitGrowth* fruit = state.instance.Get()) {
            slot.timer = 0.0f;
            slot.hasFruit = true;
            slot.weight = fruit->weight;
            slot.timerInFruit = fruit->timer;
        } else if (state.preloadWeight) {
            // A restored fruit the plant places on its next update: stored as the fruit it is.
            slot.timer = 0.0f;
            slot.hasFruit = true;
            slot.weight = *state.preloadWeight;
            slot.timerInFruit = state.preloadTimer.value_or(0.0f);
        } else {
            slot.timer = state.timer;
            slot.hasFruit = false;
            slot.weight = state.plantWeight;
            slot.timerInFruit = 0.0f;
        }
    }
}

bool IsStoredAsSpawner(const FruitPlantSpawner& plant) { return !plant.states.empty(); }
bool IsStoredAsPlant(const FruitPlantSpawner& plant) { return !plant.slots.empty() && !plant.itemId.empty(); }

void FillPlant(const FruitPlantSpawner& plant, FruitPlantSaveData& out) {
    out.itemId.assign(plant.itemId);
    out.position = plant.transform().position();
    out.scaleFactor = plant.transform().localScale().x;
}

// Writes a SaveData's fields in their declared order, taking the garden lists straight from the
// walk: one reused record per kind instead of a record of the whole garden built and then written.
class GardenStreamer {
public:
    GardenStreamer(JsonWriter& writer, const GardenContents& garden, const SaveData& kept)
        : writer(writer), garden(garden), kept(kept) {}

    void operator()(std::string_view key, const std::vector<SeedSaveData>&) {
        SeedSaveData record;
        Begin(key);
        Items(garden.seeds, [&](const SeedGrowth* seed) {
            FillSeed(*seed, record);
            return &record;
        });
        Items(garden.pendingSeeds, [&](const PendingSeed* seed) {
            FillPending(*seed, record);
            return &record;
        });
        End(kept.seeds);
    }
    void operator()(std::string_view key, const std::vector<FruitSaveData>&) {
        FruitSaveData record;
        Begin(key);
        Items(garden.looseFruits, [&](const FruitGrowth* fruit) {
            FillFruit(*fruit, record);
            return &record;
        });
        End(kept.fruits);
    }
    void operator()(std::string_view key, const std::vector<SpawnerSaveData>&) {
        SpawnerSaveData record;
        Begin(key);
        Items(garden.plants, [&](const FruitPlantSpawner* plant) -> const SpawnerSaveData* {
            if (!IsStoredAsSpawner(*plant)) return nullptr;
            FillSpawner(*plant, record);
            return &record;
        });
        End(kept.spawners);
    }
    void operator()(std::string_view key, const std::vector<FruitPlantSaveData>&) {
        FruitPlantSaveData record;
        Begin(key);
        Items(garden.plants, [&](const FruitPlantSpawner* plant) -> const FruitPlantSaveData* {
            if (!IsStoredAsPlant(*plant)) return nullptr;
            FillPlant(*plant, record);
            return &record;
        });
        End(kept.fruitPlants);
    }
    // Everything else (the timestamp, the decorations) is written as the record holds it.
    template <class V>
    void operator()(std::string_view key, const V& value) {
        writer.Key(key);
        Json::Append(writer, value);
    }

private:
    void Begin(std::string_view key) {
        writer.Key(key);
        writer.BeginArray();
    }
    // The records fill gives for each item (null: the item is not stored).
    template <class Item, class Fill>
    void Items(const std::vector<Item>& items, Fill fill) {
        for (const Item& item : items) {
            if (const auto* record = fill(item)) {
                writer.Element();
                Json::Append(writer, *record);
            }
        }
    }
    // Closes the list after the records kept as they were read (items the catalogue does not know).
    template <class Record>
    void End(const std::vector<Record>& keptRecords) {
        for (const Record& record : keptRecords) {
            writer.Element();
            Json::Append(writer, record);
        }
        writer.EndArray();
    }

    JsonWriter& writer;
    const GardenContents& garden;
    const SaveData& kept;
};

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
        if (SaveSystem* s = self.Get()) s->RequestSave();
    };
    GardenSaveHook::gardenRoot = [self]() -> Transform* {
        SaveSystem* s = self.Get();
        return s ? s->root.Get() : nullptr;
    };
    GardenSaveHook::decorRoot = [self]() -> Transform* {
        SaveSystem* s = self.Get();
        return s ? s->decor.Get() : nullptr;
    };
}

void SaveSystem::Start() { Load(); }

void SaveSystem::OnDestroy() {
    if (!isDuplicate) GardenSaveHook::Clear();
}

void SaveSystem::OnApplicationPause(bool paused) {
    // Going to the background may be the last moment this process has: the store commits right after.
    if (paused) {
        Save();
        return;
    }
    if (!loaded) return;
    // The frame loop stood still in the background, so the garden would lose that time.
    const double away = Application::lastSecondsAway();
    if (away > kMinSecondsAwayCredited) CreditTimeAway(static_cast<float>(away));
}

void SaveSystem::OnApplicationQuit() { Save(); }

void SaveSystem::RequestSave() {
    if (saveQueued) return;
    saveQueued = true;
    // At the end of the frame, before the store's commit: every change of the frame in one save.
    Ref<SaveSystem> self(this);
    World::Current().AtEndOfFrame([self] {
        if (SaveSystem* s = self.Get()) {
            s->saveQueued = false;
            s->Save();
        }
    });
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
    data.decors = DecorRecords::Collect(decor.Get(), keptDecors);
    const GardenContents garden = CollectGarden(root.Get());
    for (const SeedGrowth* seed : garden.seeds) FillSeed(*seed, data.seeds.emplace_back());
    for (const FruitGrowth* fruit : garden.looseFruits) FillFruit(*fruit, data.fruits.emplace_back());
    for (const PendingSeed* seed : garden.pendingSeeds) FillPending(*seed, data.seeds.emplace_back());
    for (const FruitPlantSpawner* plant : garden.plants) {
        if (IsStoredAsSpawner(*plant)) FillSpawner(*plant, data.spawners.emplace_back());
    }
    for (const FruitPlantSpawner* plant : garden.plants) {
        if (IsStoredAsPlant(*plant)) FillPlant(*plant, data.fruitPlants.emplace_back());
    }
    data.seeds.insert(data.seeds.end(), kept.seeds.begin(), kept.seeds.end());
    data.fruits.insert(data.fruits.end(), kept.fruits.begin(), kept.fruits.end());
    data.spawners.insert(data.spawners.end(), kept.spawners.begin(), kept.spawners.end());
    data.fruitPlants.insert(data.fruitPlants.end(), kept.fruitPlants.begin(), kept.fruitPlants.end());
    return data;
}

void SaveSystem::WriteText(std::chrono::system_clock::time_point moment, std::string& out) const {
    SaveData shell;  // the lists stay empty: the streamer takes them from the walk
    shell.timestamp = ToUtcTicks(moment);
    shell.decors = DecorRecords::Collect(decor.Get(), keptDecors);
    const GardenContents garden = CollectGarden(root.Get());
    JsonWriter writer(std::move(out));
    writer.BeginObject();
    GardenStreamer streamer(writer, garden, kept);
    shell.Fields(streamer);
    writer.EndObject();
    out = writer.Take();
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
    WriteText(Device::UtcNow(), text);
    // Committed at the end of the frame, in one transaction with the coins and inventory of the same action.
    settings.SetString(SAVE_KEY, text);
    Log::Debug("[SaveSystem] Saved.");
}

void SaveSystem::Load() {
    if (loaded || loading) return;
    loading = true;
    Restore();
    loading = false;
    loaded = true;
    // Saves asked for meanwhile (a seed maturing while restored) become one save of the whole garden,
    // together with whatever else the frame changes (the restored fruits placed on their plants).
    if (savePending) {
        savePending = false;
        RequestSave();
    }
}

namespace {

// Brings one record's numbers inside the stored-value bounds; what was out of them is named in a warning.
template <class Record>
void Sanitize(Record& record, const char* kind, float minWeight) {
    const float weightBefore = record.weight;
    const bool position = StoredValues::ClampPosition(record.position);
    const bool timer = StoredValues::ClampSeconds(record.timer);
    // A seed's 0 means "not rolled yet" and is kept as it is.
    const bool weight = !(record.weight == 0.0f) && StoredValues::ClampWeight(record.weight, minWeight, minWeight);
    if (!position && !timer && !weight) return;
    Log::Warning(std::string("[SaveSystem] A stored ") + kind + " of \"" + record.itemId + "\" had " +
                 (position ? "a position " : "") + (timer ? "a timer " : "") +
                 (weight ? "a weight (" + std::to_string(weightBefore) + ") " : "") +
                 "out of bounds; it is brought within them.");
}

void SanitizeSlot(SlotStateData& slot, float minWeight) {
    bool changed = StoredValues::ClampSeconds(slot.timer);
    changed |= StoredValues::ClampSeconds(slot.timerInFruit);
    changed |= StoredValues::ClampWeight(slot.weight, minWeight, 1.0f);
    if (changed) Log::Warning("[SaveSystem] A stored fruit slot had a timer or weight out of bounds; it is brought within them.");
}

}  // namespace

bool SaveSystem::Known(const Item* item, const std::string& id, std::set<std::string>& logged) const {
    if (item) return true;
    // Kept as it was read: a later catalogue may know the item again.
    if (logged.insert(id).second) {
        Log::Warning("[SaveSystem] The stored garden holds \"" + id +
                     "\", which the catalogue does not know; it is kept in the save unchanged.");
    }
    return false;
}

void SaveSystem::Restore() {
    kept = SaveData{};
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
    // A clock set back since the save gives no time away: nothing grows backwards.
    float away = static_cast<float>(awayDuration.count());
    if (!(away > 0.0f)) away = 0.0f;
    away = std::min(away, StoredValues::kMaxSeconds);
    secondsAwayAtLoad = away;
    std::set<std::string> unknown;

    std::unordered_map<std::string, Ref<FruitPlantSpawner>> spawnersById;
    size_t k = 0;
    for (FruitPlantSaveData& record : data.fruitPlants) {
        const size_t index = k++;
        const Item* item = LookUp(record.itemId);
        if (!Known(item, record.itemId, unknown)) {
            kept.fruitPlants.push_back(record);
            if (index < data.spawners.size()) {
                kept.spawners.push_back(data.spawners[index]);
                data.spawners[index].spawnerID.clear();  // not restored onto another plant
            }
            continue;
        }
        if (!item->def.plant) continue;
        if (StoredValues::ClampPosition(record.position)) {
            Log::Warning("[SaveSystem] A stored plant of \"" + record.itemId +
                         "\" stood out of bounds; it is brought within them.");
        }
        if (!std::isfinite(record.scaleFactor) || record.scaleFactor <= 0.0f || record.scaleFactor > 100.0f) {
            Log::Warning("[SaveSystem] A stored plant of \"" + record.itemId + "\" had a scale of " +
                         std::to_string(record.scaleFactor) + "; it grows at scale 1.");
            record.scaleFactor = 1.0f;
        }
        GameObject* plant = Instantiate(*item->def.plant, record.position, Quat::identity, root.Get());
        if (!plant) continue;
        const float s = record.scaleFactor;
        plant->transform().SetLocalScale(Vec3(s, s, s));
        if (FruitPlantSpawner* spawner = plant->GetComponent<FruitPlantSpawner>()) {
            // A plant past the last slot record keeps the fresh ID it gets when started.
            if (index < data.spawners.size()) {
                spawner->ID = data.spawners[index].spawnerID;
                if (!spawner->ID.empty()) spawnersById[spawner->ID] = spawner;
            }
        }
    }

    DecorRecords::Restore(data.decors, decor.Get(), Catalogue(), keptDecors);

    for (SeedSaveData& record : data.seeds) {
        const Item* item = LookUp(record.itemId);
        if (!Known(item, record.itemId, unknown)) {
            kept.seeds.push_back(record);
            continue;
        }
        if (!item->def.seed) continue;
        Sanitize(record, "seed", SeedGrowth::kMinWeight);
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

    for (FruitSaveData& record : data.fruits) {
        const Item* item = LookUp(record.itemId);
        if (!Known(item, record.itemId, unknown)) {
            kept.fruits.push_back(record);
            continue;
        }
        if (!item->def.fruit) continue;
        if (record.weight == 0.0f) record.weight = FruitGrowth::kMinWeight;
        Sanitize(record, "fruit", FruitGrowth::kMinWeight);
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

    for (SpawnerSaveData& record : data.spawners) {
        if (record.spawnerID.empty()) continue;
        auto found = spawnersById.find(record.spawnerID);
        if (found == spawnersById.end()) continue;
        FruitPlantSpawner* spawner = found->second.Get();
        if (!spawner) continue;
        spawner->InitStatesIfNeeded();
        const Item* fruitItem = LookUp(spawner->itemId);
        for (SlotStateData& slot : record.slots) {
            if (slot.slotIndex < 0 || static_cast<size_t>(slot.slotIndex) >= spawner->states.size()) continue;
            SanitizeSlot(slot, FruitGrowth::kMinWeight);
            SlotState& state = spawner->states[static_cast<size_t>(slot.slotIndex)];
            if (slot.hasFruit) {
                state.preloadTimer = slot.timerInFruit + away;
                state.preloadWeight = slot.weight;
                state.instance = nullptr;
                state.refillWaiting = false;
                // Placed by the plant's next update, with its stored weight and growth, instead of
                // the slot standing empty for a whole respawn wait first.
                state.timer = fruitItem ? std::max(fruitItem->def.respawnInterval, 0.0f) : 0.0f;
            } else {
                state.timer = slot.timer + away;
                state.plantWeight = slot.weight;
                state.preloadTimer.reset();
                state.preloadWeight.reset();
                state.refillWaiting = false;
            }
        }
    }

    Log::Debug("[SaveSystem] Load complete.");
}

void SaveSystem::CreditTimeAway(float seconds) {
    if (!(seconds > 0.0f)) return;  // a clock set back is no time away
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
