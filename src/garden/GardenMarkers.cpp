/*
 * Links colliders to growing things and routes taps to them. On enable each marker searches upward
 * for its component; on a tap it ignores presses over the UI and, if it has a target, records the
 * frame in GardenTapRecord before calling MouseDownEvent. The record belongs to the world, so
 * other tap handling can ask TakenThisFrame in the same frame.
 */
#include "garden/GardenMarkers.h"

#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/SeedGrowth.h"
#include "platform/ui/EventSystem.h"

namespace verdant {

namespace {

constexpr int kLevelsSearched = 4;  // the marker's object, its parent, grandparent and great-grandparent

// The climb stops at the first match, so the nearest one wins; it also ends early at an object
// without a parent.
template <class T>
void FindNearby(const Component& marker, Ref<T>& field) {
    Transform* t = &marker.transform();
    for (int level = 0; level < kLevelsSearched && t; ++level, t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) {
            field = found;
            return;
        }
    }
}

bool PointerOverUI() {
    EventSystem* events = EventSystem::current();
    return events && events->IsPrimaryPointerOverGameObject();
}

}  // namespace

bool GardenTapRecord::TakenThisFrame() {
    if (!World::HasCurrent()) return false;
    // Only looks the record up, so asking never creates one; no record means no tap was taken.
    const GardenTapRecord* record = World::Current().FindService<GardenTapRecord>();
    return record && record->frame == Time::frameCount();
}

void GardenTapRecord::NoteTaken() {
    if (!World::HasCurrent()) return;
    World::Current().GetOrAddService<GardenTapRecord>().frame = Time::frameCount();
}

void SeedInfo::OnEnable() { FindNearby(*this, seedGrowth); }

void SeedInfo::OnMouseDown() {
    if (PointerOverUI()) return;
    if (SeedGrowth* seed = seedGrowth) {
        GardenTapRecord::NoteTaken();
        seed->MouseDownEvent();
    }
}

void FruitInfo::OnEnable() { FindNearby(*this, fruitGrowth); }

void FruitInfo::OnMouseDown() {
    if (PointerOverUI()) return;
    if (FruitGrowth* fruit = fruitGrowth) {
        GardenTapRecord::NoteTaken();
        fruit->MouseDownEvent();
    }
}

void PlantInfo::OnEnable() { FindNearby(*this, fruitPlantSpawner); }

void PlantInfo::OnMouseDown() {
    if (PointerOverUI()) return;
    FruitPlantSpawner* plant = fruitPlantSpawner;
    if (!plant) return;
    // Ripe first; among unripe fruits the one with the least time left.
    auto left = [](const FruitGrowth& f) { return f.Matured() ? -1.0f : f.GrowDuration() - f.Timer(); };
    FruitGrowth* best = nullptr;
    for (const SlotState& slot : plant->states) {
        FruitGrowth* fruit = slot.instance.Get();
        if (!fruit || fruit->gameObject().IsDestroyed()) continue;
        // A ripe fruit scores -1, below any unripe one. 5 of 10 seconds left beats 6 of 30, though
        // that fruit is less grown in proportion; ties keep the earlier slot.
        if (!best || left(*fruit) < left(*best)) best = fruit;
    }
    if (!best) return;
    GardenTapRecord::NoteTaken();
    best->MouseDownEvent();
}

}  // namespace verdant
