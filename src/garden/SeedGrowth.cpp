#include "garden/SeedGrowth.h"

#include "core/GameManager.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenSaveHook.h"
#include "items/InventoryManager.h"

#include <algorithm>
#include <cmath>

namespace verdant {

void SeedGrowth::LookUpDefinition() {
    if (def) return;
    InventoryManager* store = InventoryManager::Instance;
    if (!store) return;  // asked again once a store exists
    if (lookedUp) return;
    lookedUp = true;
    def = store->GetItemDefinition(itemId);
}

std::string SeedGrowth::PlantName() const { return def ? def->def.id : "Unknown"; }

float SeedGrowth::GrowDuration() const { return def ? def->def.time : 0.0f; }

void SeedGrowth::SetSeedWeight(float weight) { seedWeight = std::max(weight, kMinWeight); }

float SeedGrowth::Progress() const {
    if (!def) return 0.0f;
    if (!(def->def.time > 0.0f)) return 1.0f;
    float p = timer / def->def.time;
    return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
}

float SeedGrowth::GenerateSeedWeight() const {
    if (!def) return seedWeight;
    const ItemDefinition& d = def->def;
    const float min = d.fruitMinWeight, max = d.fruitMaxWeight;
    float r = Random::Range(0.0f, 100.0f);
    if (r <= d.rareWeightChance) return Random::Range(max, max * d.rareWeightMultiplier);
    float t = std::clamp(Random::Range(0.0f, d.fruitWeightVariance), 0.0f, 1.0f);
    return std::clamp(min + (max - min) * t, min, max);
}

void SeedGrowth::Start() {
    if (itemId.empty()) {
        Log::Error("[SeedGrowth] itemId пуст при старте");
        SetEnabled(false);
        return;
    }
    if (isInit) return;
    LookUpDefinition();
    if (def && seedWeight <= 0.0f) seedWeight = GenerateSeedWeight();
    SetTimer(timer);
}

void SeedGrowth::SetTimer(float newTimer) {
    LookUpDefinition();
    if (std::isnan(newTimer)) newTimer = 0.0f;
    if (!def) {
        // Without a record nothing grows; the timer is only kept for the save.
        timer = std::max(newTimer, 0.0f);
        isInit = true;
        return;
    }
    // A seed given its timer before its first start (the garden loader restoring a seed saved the
    // moment it was planted, before it had rolled its weight) rolls its weight now, so it never grows
    // or matures weightless.
    if (seedWeight <= 0.0f) seedWeight = GenerateSeedWeight();
    const float time = def->def.time;
    timer = std::clamp(newTimer, 0.0f, std::max(time, 0.0f));
    const float p = Progress();
    if (!growVisual) growVisual = GetComponentInChildren<GrowVisual>();
    if (GrowVisual* visual = growVisual) {
        const float w = seedWeight;
        visual->startScale = Vec3(w / 10.0f, w / 10.0f, w / 10.0f);
        visual->endScale = Vec3(w, w, w);
        visual->SetProgress(p);
        // In Scale mode the display's own scale already carries the weight.
        if (visual->mode != GrowMode::Scale) transform().SetLocalScale(Vec3(w, w, w));
    }
    if (p >= 1.0f && !matured) Mature();
    isInit = true;
}

void SeedGrowth::Update() {
    if (matured || !def) return;
    timer += Time::deltaTime();
    const float p = Progress();
    if (GrowVisual* visual = growVisual) visual->ShowProgress(p);
    if (p >= 1.0f) Mature();
}

void SeedGrowth::Mature() {
    matured = true;
    const Vec3 position = transform().position();
    // Removed first, so that the save the new plant asks for no longer sees the seed.
    Destroy(gameObject());
    SpawnFruitPlant(position);
}

void SeedGrowth::SpawnFruitPlant(Vec3 position) {
    const ItemDefinition& d = def->def;
    const float w = seedWeight;
    Transform* root = GardenSaveHook::GardenRoot();
    if (d.plantType == PlantType::SingleUse) {
        if (!d.fruit) {
            Log::Warning("[SeedGrowth] У одноразового растения " + d.id + " не назначен fruit.");
            return;
        }
        GameObject* fruit = Instantiate(*d.fruit, position, Quat::identity, root);
        if (!fruit) return;
        fruit->transform().SetLocalScale(Vec3(w, w, w));
        FruitGrowth* growth = fruit->GetComponent<FruitGrowth>();
        if (!growth) growth = &fruit->AddComponent<FruitGrowth>();
        growth->SetGrowDuration(1.0f);
        growth->SetWeight(std::max(w, kMinWeight));
        growth->SetTimer(1.0f);
        if (GrowVisual* visual = fruit->GetComponentInChildren<GrowVisual>()) {
            visual->startScale = d.startScale * w;
            visual->endScale = d.endScale * w;
            visual->SetProgress(1.0f);
        }
    } else {
        if (!d.plant) {
            Log::Warning("[SeedGrowth] У растения " + d.id + " не назначен plant.");
            return;
        }
        GameObject* plant = Instantiate(*d.plant, position, Quat::identity, root);
        if (!plant) return;
        plant->transform().SetLocalScale(Vec3(w, w, w));
        if (FruitPlantSpawner* spawner = plant->GetComponent<FruitPlantSpawner>()) {
            if (!isInit) {
                // Come up before its first frame: the garden loader restoring a seed whose time ran out
                // while the player was away. Its slots fill (or roll the weights of the fruits that wait
                // for the refill budget) now, so that the load's own save keeps those rolls; the next
                // frame would need a second save of the whole garden, which in a big garden alone
                // costs more than a frame.
                FillSlots(*spawner, w);
            } else {
                // Run by the plant itself: this seed is gone by the next frame.
                spawner->StartCoroutine(SpawnFruitNextFrame(Ref<FruitPlantSpawner>(spawner), w));
            }
        }
    }
    GardenSaveHook::Save();
}

Routine SeedGrowth::SpawnFruitNextFrame(Ref<FruitPlantSpawner> spawner, float weight) {
    co_await NextFrame();  // the plant has started: slots chosen, states made
    if (FruitPlantSpawner* s = spawner.Get()) FillSlots(*s, weight);
}

void SeedGrowth::FillSlots(FruitPlantSpawner& spawner, float weight) {
    spawner.InitStatesIfNeeded();  // before the plant's first start: slots chosen, states made
    for (int i = 0; i < static_cast<int>(spawner.slots.size()); ++i) {
        spawner.SetSlotWeight(i, weight);
        spawner.FillSlot(i);  // past the garden's refill budget (many seeds come up at once) a later frame
    }
}

void SeedGrowth::MouseDownEvent() {
    if (GameManager* gm = GameManager::Instance) gm->ShowPlantInfo(this);
}

}  // namespace verdant
