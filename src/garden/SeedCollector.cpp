/*
 * Finds ripe fruits around the collector and harvests them through one shared target,
 * nearestFruit. A search loop started with the component refreshes that target, the button and the
 * outline, while a second loop runs only during a hold and both searches and harvests. Clicks and
 * holds meet in CollectOnce, which takes whatever nearestFruit holds at that moment, so a search
 * has to come first. Searching also shows or hides the panel as a side effect.
 */
#include "garden/SeedCollector.h"

#include "core/Feedback.h"
#include "core/GameManager.h"
#include "core/SoundPitchController.h"
#include "garden/GardenMarkers.h"
#include "garden/GardenSaveHook.h"
#include "items/InventoryManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/Outline.h"

namespace verdant {

void SeedCollector::Start() {
    if (Button* button = collectButton) {
        // The listener keeps a Ref rather than the bare pointer, so a click that comes after the
        // collector is gone does nothing.
        button->onClick.AddListener([self = Ref<SeedCollector>(this)] {
            if (SeedCollector* c = self) c->OnClickCollect();
        });
        CollectButtonRelay* relay = button->GetComponent<CollectButtonRelay>();
        if (!relay) relay = &button->AddComponent<CollectButtonRelay>();
        relay->collector = this;
    }
    StartCoroutine(CheckNearbyFruitsLoop());
}

Routine SeedCollector::CheckNearbyFruitsLoop() {
    for (;;) {
        nearestFruit = GetNearestMaturedFruit();
        if (Button* button = collectButton) button->gameObject().SetActive(nearestFruit.Get() != nullptr);
        HandleOutlinable(nearestFruit);
        co_await WaitSeconds(checkInterval);
    }
}

void SeedCollector::ShowPanel(bool show, Transform* target) {
    if (GameManager* manager = gm) manager->ShowCollectPanel(show, target);
}

FruitGrowth* SeedCollector::GetNearestMaturedFruit() {
    const Vec3 here = transform().position();
    const int count = Physics::OverlapSphereNonAlloc(here, collectRadius, overlapBuffer);
    FruitGrowth* best = nullptr;
    float bestDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        Collider* collider = overlapBuffer[i];
        FruitInfo* marker = collider ? collider->GetComponent<FruitInfo>() : nullptr;
        FruitGrowth* fruit = marker ? marker->fruitGrowth.Get() : nullptr;
        if (!fruit || !fruit->Matured()) continue;
        const float distance = Distance(here, marker->transform().position());
        // The first ripe fruit gets in through !best, since no distance is below the initial 0.
        // With fruits at 1.5, 0.8 and 0.8 the second one is kept.
        if (!best || distance < bestDistance) {
            best = fruit;
            bestDistance = distance;
        }
    }
    overlapBuffer.fill(nullptr);  // no stale pointers between searches
    if (best) {
        ShowPanel(true, &best->transform());
    } else {
        ShowPanel(false, nullptr);
    }
    return best;
}

void SeedCollector::HandleOutlinable(FruitGrowth* newFruit) {
    FruitGrowth* current = currentHighlightedFruit;
    if (current && current != newFruit) {
        if (Outline* outline = current->GetComponent<Outline>()) outline->SetEnabled(false);
    }
    if (newFruit) {
        Outline* outline = newFruit->GetComponent<Outline>();
        if (!outline) outline = &newFruit->AddComponent<Outline>();
        outline->SetEnabled(true);
    }
    currentHighlightedFruit = newFruit;
}

void SeedCollector::StartHold() {
    // A repeated press must not start a second loop, which would harvest at double pace and leave
    // the first handle lost.
    if (isHolding) return;
    isHolding = true;
    holdRoutine = StartCoroutine(CollectLoop());
}

Routine SeedCollector::CollectLoop() {
    while (isHolding) {
        nearestFruit = GetNearestMaturedFruit();
        // The search loop keeps running during this wait and may replace nearestFruit: with the
        // defaults a 0.3 s search normally falls inside each 0.5 s hold, so the harvest takes the
        // later choice.
        co_await WaitSeconds(holdDelay);
        CollectOnce();
    }
}

void SeedCollector::StopHold() {
    isHolding = false;
    // Stopping the routine cancels a harvest still waiting. Clearing isHolding alone would let it
    // through, because the loop tests the flag only before the wait.
    if (holdRoutine) {
        StopCoroutine(holdRoutine);
        holdRoutine = {};
    }
}

void SeedCollector::OnClickCollect() {
    if (!nearestFruit) nearestFruit = GetNearestMaturedFruit();
    CollectOnce();
    // CollectOnce has hidden the panel and cleared the target; this search restores both when a
    // ripe fruit is found.
    nearestFruit = GetNearestMaturedFruit();
}

void SeedCollector::CollectOnce() {
    ShowPanel(false, nullptr);
    // A hidden button means the last periodic search found nothing. Without a button assigned,
    // this check is skipped.
    if (Button* button = collectButton; button && !button->gameObject().activeSelf()) {
        isHolding = false;  // a running hold ends at its next check
        return;
    }
    FruitGrowth* fruit = nearestFruit;
    if (!fruit) return;
    if (SoundPitchController* sound = SoundPitchController::Instance) sound->PlaySoundWithIncreasingPitch();
    if (InventoryManager* store = InventoryManager::Instance) store->AddItem(fruit->plantName, fruit->weight, 1);
    Feedback::Harvested(fruit->transform().position(), fruit->SaleWorth());
    // Destroyed only after the inventory and the feedback have read the fruit, and before the
    // save, which thus follows both changes.
    Destroy(fruit->gameObject());
    nearestFruit = nullptr;
    GardenSaveHook::Save();
}

void CollectButtonRelay::OnPointerDown(PointerEventData&) {
    if (SeedCollector* c = collector) c->StartHold();
}

void CollectButtonRelay::OnPointerUp(PointerEventData&) {
    if (SeedCollector* c = collector) c->StopHold();
}

}  // namespace verdant
