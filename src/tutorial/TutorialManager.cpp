#include "tutorial/TutorialManager.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "core/TutorialHooks.h"
#include "platform/runtime/Settings.h"
#include "tutorial/LineDrawer.h"

#include <algorithm>

namespace verdant {

namespace {

void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go.Get()) g->SetActive(value);
}

}  // namespace

void TutorialManager::Awake() {
    Instance = this;
    if (reportFlags.empty()) {
        reportFlags = {{1, std::string(TutorialHooks::kFirstPlantingKey)},
                       {3, std::string(TutorialHooks::kFirstHarvestKey)},
                       {TutorialHooks::kSellStep, std::string(TutorialHooks::kSellStepKey)},
                       {TutorialHooks::kBuyStep, std::string(TutorialHooks::kBuyStepKey)}};
    }
    Ref<TutorialManager> self(this);
    TutorialHooks::done = [self](int step) {
        if (TutorialManager* t = self.Get()) t->Done(step);
    };
}

void TutorialManager::OnDestroy() {
    // A reload may wake the next scene's tutorial before this one goes: its link stays.
    if (Instance.Get() != this) return;
    Instance = nullptr;
    TutorialHooks::done = nullptr;
}

void TutorialManager::Start() {
    currentTutor = settings.GetInt(kCurrentKey, 0);
    if (settings.GetInt(kFirstOpenKey, 0) == 1 || items.empty()) {
        Finish();
        return;
    }
    if (!IsStep(currentTutor)) {
        Log::Warning("[TutorialManager] Stored step " + std::to_string(currentTutor) + " is not a step; starting over");
        currentTutor = 0;
    }
    // Steps the game reported before this run (or before there was a tutorial) are done already.
    for (const auto& [step, key] : reportFlags) {
        if (IsStep(step) && settings.GetInt(key, 0) == 1) items[static_cast<size_t>(step)].isDO = true;
    }
    isRunning = true;
    for (const Ref<GameObject>& button : uiButtons) SetActive(button, false);
    SetActive(skipButton, true);
    StartTutorial(currentTutor);
}

void TutorialManager::StartTutorial(int index) {
    const TutorItem& item = items[static_cast<size_t>(index)];
    // A step already done reports itself while it starts, which starts the next step inside this
    // call: only the newest step's routine is kept.
    const int generation = ++stepGeneration;
    const RoutineHandle handle = StartCoroutine(item.isTime ? TutorialIsTIME(index) : TutorialIsDO(index));
    if (generation == stepGeneration) stepRoutine = handle;
}

Routine TutorialManager::TutorialIsDO(int value) {
    UpdateState(value);
    while (!items[static_cast<size_t>(value)].isDO) co_await WaitSeconds(1.0f);
    Log::Debug("TutorialIsDO is DONE");
    Done(value);
}

Routine TutorialManager::TutorialIsTIME(int value) {
    UpdateState(value);
    co_await WaitSeconds(items[static_cast<size_t>(value)].time);
    Done(value);
}

void TutorialManager::HideHints() {
    for (const TutorItem& item : items) SetActive(item.tutorObj, false);
    for (const Ref<GameObject>& go : itemsObjs) SetActive(go, false);
}

void TutorialManager::ShowButtons(int step) {
    const std::vector<Ref<GameObject>>& needed = items[static_cast<size_t>(step)].buttons;
    for (const Ref<GameObject>& button : uiButtons) {
        SetActive(button, std::find(needed.begin(), needed.end(), button) != needed.end());
    }
}

void TutorialManager::UpdateState(int value) {
    HideHints();
    TutorItem& item = items[static_cast<size_t>(value)];
    if (static_cast<size_t>(value) < itemsObjs.size()) SetActive(itemsObjs[static_cast<size_t>(value)], true);
    SetActive(item.tutorObj, true);
    ShowButtons(value);
    if (item._event) item._event();
    if (LineDrawer* line = lineDrawer) {
        line->gameObject().SetActive(item.isArrow);
        line->SetPosition(item.pos.Get());
    }
}

void TutorialManager::Done(int value) {
    if (!isRunning || !IsStep(value) || value == lastIndex) return;
    lastIndex = value;
    HideHints();
    items[static_cast<size_t>(value)].isDO = true;
    currentTutor = value + 1;
    if (stepRoutine) StopCoroutine(stepRoutine);
    stepRoutine = {};
    ++stepGeneration;
    // Stored and logged before the next step starts, since a step that is already done reports
    // itself at once and its own record must come after this one.
    settings.SetInt(kCurrentKey, currentTutor);
    FirebaseAnalyticsManager::Send("tutorial_step_" + std::to_string(value));
    if (currentTutor < static_cast<int>(items.size())) {
        StartTutorial(currentTutor);
    } else {
        Finish();
    }
}

void TutorialManager::Finish() {
    isRunning = false;
    // A step still waiting would otherwise bring its hints and the line back.
    if (stepRoutine) StopCoroutine(stepRoutine);
    stepRoutine = {};
    SetActive(skipButton, false);
    if (LineDrawer* line = lineDrawer) line->gameObject().SetActive(false);
    for (const Ref<GameObject>& button : uiButtons) SetActive(button, true);
    HideHints();
    settings.SetInt(kFirstOpenKey, 1);
    Log::Debug("FINISH TUTOR");
}

}  // namespace verdant
