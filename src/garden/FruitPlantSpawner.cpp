#include "garden/FruitPlantSpawner.h"

#include "garden/GardenSaveHook.h"
#include "garden/RefillBudget.h"
#include "items/InventoryManager.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace verdant {

void FruitPlantSpawner::Start() {
    TrimSlotsToFiveRandom();
    if (ID.empty()) ID = NewGuid();
    if (!isInit) InitStatesIfNeeded();
}

void FruitPlantSpawner::TrimSlotsToFiveRandom() {
    // Once per plant object: the model has spare points so that plants of one kind differ.
    if (trimmed) return;
    trimmed = true;
    if (static_cast<int>(slots.size()) <= kMaxShownSlots) return;
    std::vector<Ref<Transform>> candidates = slots;
    std::vector<Ref<Transform>> kept;
    kept.reserve(kMaxShownSlots);
    for (int n = 0; n < kMaxShownSlots; ++n) {
        int pick = Random::Range(0, static_cast<int>(candidates.size()));
        kept.push_back(candidates[pick]);
        candidates.erase(candidates.begin() + pick);
    }
    slots = std::move(kept);
}

std::string FruitPlantSpawner::NewGuid() {
    // Identity only, never game luck: it must not use up rolls of the game's random source. Seeded
    // once from the device: reading the device costs more than the rest of a plant's start, and after
    // a long absence hundreds of seeds come up into plants in one frame.
    static std::mt19937_64 bits = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    uint64_t hi = bits(), lo = bits();
    hi = (hi & ~0xF000ull) | 0x4000ull;                     // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);     // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

void FruitPlantSpawner::InitStatesIfNeeded() {
    // The garden loader may come before the first start: the states must match the slots kept.
    TrimSlotsToFiveRandom();
    if (states.size() != slots.size()) states.assign(slots.size(), SlotState{});
    isInit = true;
}

void FruitPlantSpawner::Update() {
    const float dt = Time::deltaTime();
    // Every slot has the same record: it is looked up (a search of the catalogue by id) once per
    // frame rather than once per empty slot, and again only after a fruit was made, since making
    // one runs the fruit's own code.
    const ItemDefinition* def = nullptr;
    bool lookedUp = false;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].instance) continue;
        if (i >= slots.size()) continue;  // no record for a state without its slot
        if (!lookedUp) {
            def = GetDefinition(static_cast<int>(i));
            lookedUp = true;
        }
        if (!def) continue;
        SlotState& slot = states[i];
        if (slot.refillWaiting) {
            // Its fruit would have been growing since the frame it became due.
            slot.preloadTimer = slot.preloadTimer.value_or(0.0f) + dt;
        } else {
            slot.timer += dt;
            if (slot.timer < def->respawnInterval) continue;
        }
        if (!TakeRefill()) {
            WaitForRefill(slot, *def);
            continue;
        }
        SpawnFruit(static_cast<int>(i));
        lookedUp = false;
        if (i < states.size()) {
            states[i].timer = 0.0f;
            states[i].refillWaiting = false;
        }
    }
}

bool FruitPlantSpawner::TakeRefill() {
    // Looked up once: the plant stays below its garden root (the shovel removes it, nothing moves it).
    if (!budgetFound) {
        budget = RefillBudget::For(transform().parent());
        budgetFound = true;
    }
    return !budget || budget->Take();
}

void FruitPlantSpawner::WaitForRefill(SlotState& slot, const ItemDefinition& def) {
    if (slot.refillWaiting) return;
    // Rolled now, in the order the rolls would have come had every due fruit been made at once.
    if (!slot.preloadWeight) {
        slot.preloadWeight = GenerateWeight(def.fruitMinWeight, def.fruitMaxWeight);
        GardenSaveHook::Save();  // the roll is the slot's next fruit: kept as one
    }
    slot.refillWaiting = true;
}

FruitGrowth* FruitPlantSpawner::FillSlot(int index) {
    InitStatesIfNeeded();
    if (index < 0 || index >= static_cast<int>(states.size())) return nullptr;
    const ItemDefinition* def = GetDefinition(index);
    if (!def || !def->fruit || !slots[index].Get()) return nullptr;  // nothing would be placed: nothing waits
    if (!TakeRefill()) {
        WaitForRefill(states[index], *def);
        return nullptr;
    }
    FruitGrowth* made = SpawnFruit(index);
    if (made && index < static_cast<int>(states.size())) states[index].refillWaiting = false;
    return made;
}

const ItemDefinition* FruitPlantSpawner::GetDefinition(int index) const {
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    InventoryManager* store = InventoryManager::Instance;
    const Item* item = store ? store->GetItemDefinition(itemId) : nullptr;
    return item ? &item->def : nullptr;
}

float FruitPlantSpawner::GenerateWeight(float min, float max) {
    float u1 = Random::Value();
    float u2 = Random::Value();
    if (u1 < kTopWeightChance) return max;
    return min + (max - min) * std::clamp(u2 * kOrdinaryWeightSpan, 0.0f, 1.0f);
}

FruitGrowth* FruitPlantSpawner::SpawnFruit(int index, std::optional<float> overrideTimer,
                                           std::optional<float> overrideWeight) {
    InitStatesIfNeeded();  // first, since it may choose the slot points
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    const ItemDefinition* def = GetDefinition(index);
    if (!def || !def->fruit) return nullptr;
    Transform* point = slots[index].Get();
    if (!point) return nullptr;
    const SlotState& before = states[index];
    // A weight already kept as the slot's next fruit (restored by the loader, or rolled while the slot
    // waited for its turn) is in the stored garden already.
    const bool newWeight = overrideWeight || !before.preloadWeight;

    float w = overrideWeight ? *overrideWeight
              : before.preloadWeight ? *before.preloadWeight
                                     : GenerateWeight(def->fruitMinWeight, def->fruitMaxWeight);
    float d = w * def->time;
    float t = overrideTimer ? *overrideTimer : before.preloadTimer.value_or(0.0f);
    t = std::clamp(t, 0.0f, std::max(d, 0.0f));

    GameObject* made = Instantiate(*def->fruit, point->position(), point->rotation(), &transform());
    if (!made) return nullptr;
    FruitGrowth* growth = made->GetComponent<FruitGrowth>();
    if (!growth) growth = &made->AddComponent<FruitGrowth>();
    growth->plantName = def->id;
    growth->SetWeight(w);
    growth->SetGrowDuration(d);

    if (GrowVisual* visual = made->GetComponentInChildren<GrowVisual>()) {
        visual->startScale = def->startScale * w;
        visual->endScale = def->endScale * w;
        visual->SetProgress(d > 0.0f ? t / d : 1.0f);
    }
    StartCoroutine(DelayedSetTimer(Ref<FruitGrowth>(growth), t));
    growth->OnHarvest.AddListener(*this, [this, index] { HandleHarvest(index); });

    // Looked up again: the fruit's waking may have run code that touched the list.
    if (index >= static_cast<int>(states.size())) return growth;
    SlotState& slot = states[index];
    slot.instance = growth;
    slot.timer = 0.0f;
    slot.plantWeight = w;
    slot.preloadTimer.reset();
    slot.preloadWeight.reset();
    // A new fruit's weight is the slot's state now; kept once per frame however many grew.
    if (newWeight) GardenSaveHook::Save();
    return growth;
}

Routine FruitPlantSpawner::DelayedSetTimer(Ref<FruitGrowth> growth, float timer) {
    co_await NextFrame();
    if (FruitGrowth* g = growth.Get()) g->SetTimer(timer);
}

void FruitPlantSpawner::SetSlotWeight(int index, float weight) {
    if (index < 0 || index >= static_cast<int>(states.size())) return;
    states[index].plantWeight = weight;
}

void FruitPlantSpawner::HandleHarvest(int index) {
    if (index >= 0 && index < static_cast<int>(states.size())) states[index].instance = nullptr;
}

}  // namespace verdant
