/*
 * Counts a fruit's growth in game time and turns a tap into plant information or a harvest.
 * SetTimer fixes the starting point, finds the growth display and plans the next moment worth
 * drawing; Update then only adds time until that moment, redraws and plans again. Once matured is
 * set, Update stops counting and MouseDownEvent takes the harvest path. Set the weight before the
 * first SetTimer, which may scale the display by it.
 */
#include "garden/FruitGrowth.h"

#include "core/Feedback.h"
#include "core/GameManager.h"
#include "core/SoundPitchController.h"
#include "garden/GardenSaveHook.h"
#include "core/TutorialHooks.h"
#include "items/InventoryManager.h"
#include "platform/runtime/Settings.h"
#include "shops/ShopManager.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// The object's name without the "(Clone)" marks copies get, trimmed.
std::string NameWithoutClone(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    // Each search starts again from the front, so stacked marks go too: "Carrot (Clone)(Clone)"
    // becomes "Carrot".
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) name.erase(at, kClone.size());
    const char* space = " \t\r\n";
    size_t first = name.find_first_not_of(space);
    if (first == std::string::npos) return {};
    size_t last = name.find_last_not_of(space);
    return name.substr(first, last - first + 1);
}

}  // namespace

void FruitGrowth::SetWeight(float value) { weight = std::max(value, kMinWeight); }

void FruitGrowth::SetGrowDuration(float value) {
    growDuration = std::max(value, kMinDuration);
    nextShowAt = 0.0f;  // the display's moments move with the duration
}

float FruitGrowth::Progress() const {
    // The negated test also catches a NaN duration; without a usable duration the fruit counts as
    // ripe and nothing is divided by zero.
    if (!(growDuration > 0.0f)) return 1.0f;
    float p = timer / growDuration;
    return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
}

void FruitGrowth::SetTimer(float newTimer) {
    if (plantName.empty()) plantName = NameWithoutClone(gameObject().name());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; a NaN timer becomes 0.
    timer = std::clamp(std::isnan(newTimer) ? 0.0f : newTimer, 0.0f, std::max(growDuration, 0.0f));
    float p = Progress();
    if (!growVisual) {
        growVisual = GetComponentInChildren<GrowVisual>();
        // Done only when the display is first found here, so a later SetWeight leaves its scales
        // alone.
        if (growVisual) {
            const Item* record = InventoryManager::Instance ? InventoryManager::Instance->GetItemDefinition(plantName)
                                                            : nullptr;
            if (record) {
                growVisual->startScale = record->def.startScale * weight;
                growVisual->endScale = record->def.endScale * weight;
            }
        }
    }
    if (growVisual) growVisual->SetProgress(p);
    matured = p >= 1.0f;
    isInit = true;
    PlanNextShow(p);
}

void FruitGrowth::PlanNextShow(float progress) {
    // With 15 seconds and a next step at 0.5, nextShowAt becomes about 7.4999; without a display
    // the only moment left is ripeness.
    float next = growVisual ? std::min(growVisual->NextStepProgress(progress), 1.0f) : 1.0f;
    // A hair early: a frame that lands on the moment itself must not miss it to rounding (one too
    // early only looks again the frame after).
    nextShowAt = next * growDuration * (1.0f - 1e-5f);
}

void FruitGrowth::OnEnable() {
    nextShowAt = 0.0f;  // a display enabled again shows its start size until told the progress
}

void FruitGrowth::Start() {
    if (!isInit) SetTimer(timer);
}

void FruitGrowth::Update() {
    if (matured) return;
    timer += Time::deltaTime();
    if (timer < nextShowAt) return;
    float p = Progress();
    if (growVisual) growVisual->ShowProgress(p);
    if (p >= 1.0f) matured = true;
    PlanNextShow(p);
}

void FruitGrowth::MouseDownEvent() {
    if (gameObject().IsDestroyed()) return;  // already taken this frame
    if (!matured) {
        if (GameManager* gm = GameManager::Instance) gm->ShowPlantInfo(this);
        return;
    }
    SetTutor();
    if (InventoryManager* store = InventoryManager::Instance) store->AddItem(plantName, weight, 1);
    Feedback::Harvested(transform().position(), SaleWorth());  // what it will fetch, where it was picked
    if (SoundPitchController* sound = SoundPitchController::Instance) sound->PlaySoundWithIncreasingPitch();
    // Listeners run before the object is destroyed and the save is requested, so the spawner's
    // HandleHarvest has already emptied its slot by then.
    OnHarvest.Invoke();
    Destroy(gameObject());
    GardenSaveHook::Save();
}

int FruitGrowth::SaleWorth() const {
    const InventoryManager* store = InventoryManager::Instance;
    const Item* item = store ? store->GetItemDefinition(plantName) : nullptr;
    return item ? ShopManager::SalePrice(weight, item->def.priceToSell) : 0;
}

void FruitGrowth::SetTutor() {
    // The flag is set before Done is called, so later harvests return here.
    if (settings.GetInt(TutorialHooks::kFirstHarvestKey, 0) == 1) return;
    settings.SetInt(TutorialHooks::kFirstHarvestKey, 1);
    TutorialHooks::Done(3);
}

}  // namespace verdant
