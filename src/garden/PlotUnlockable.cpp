/*
 * Sells one plot of the garden and keeps it sold. Start takes the shared panel from the game
 * manager and restores the stored state; while the plot is locked, Update turns a tap on it into
 * OpenPanel. ConfirmUnlock, called by the panel's button, makes every check first, then pays,
 * stores the flag and calls ApplyUnlockedState, which Start also uses for a plot bought earlier.
 */
#include "garden/PlotUnlockable.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "core/GameManager.h"
#include "core/Money.h"
#include "core/Notice.h"
#include "core/StringManager.h"
#include "garden/WorldTap.h"
#include "platform/core/Layers.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"

namespace verdant {

// An object named Plot2 gives "PlotUnlocked_Plot2". Plots need distinct names, as equal ones share
// a flag, and renaming a bought plot locks it again.
std::string PlotUnlockable::GetSaveKey() const { return std::string(kKeyPrefix) + gameObject().name(); }

void PlotUnlockable::Start() {
    gm = GameManager::Instance;
    if (GameManager* manager = gm) {
        unlockPanel = manager->unlockPanelUnlockable;
        nameText = manager->nameTextUnlockable;
        titleText = manager->titleTextUnlockable;
        costText = manager->costTextUnlockable;
        confirmButton = manager->confirmButtonUnlockable;
        cancelButton = manager->cancelButtonUnlockable;
    }
    ClosePanel();
    plotRenderer = GetComponent<MeshRenderer>();
    isUnlocked = settings.GetInt(GetSaveKey(), 0) == 1;
    // Written before the bought state is applied, because that removes the label.
    if (TextMesh* label = text) label->text = StringManager::FormatMoney(unlockCost);
    if (isUnlocked) ApplyUnlockedState();
    WorldTap::Watch();
}

void PlotUnlockable::Update() {
    if (isUnlocked) return;
    Vec2 at;
    if (!WorldTap::Released(at)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    RaycastHit hit;
    // The hit must be the plot's own object; a hit on a child or on something in front does not
    // open the panel.
    if (Physics::Raycast(camera->ScreenPointToRay(at), hit) && hit.gameObject() == &gameObject()) OpenPanel();
}

void PlotUnlockable::OpenPanel() {
    GameObject* panel = unlockPanel;
    if (!panel) return;
    const Ref<PlotUnlockable> self(this);
    if (Button* confirm = confirmButton) {
        // The panel is shared, so the handlers of the plot opened before must go; otherwise one
        // press would try to buy both plots.
        confirm->onClick.RemoveAllListeners();
        confirm->onClick.AddListener([self] {
            if (PlotUnlockable* plot = self) plot->ConfirmUnlock();
        });
    }
    if (Button* cancel = cancelButton) {
        cancel->onClick.RemoveAllListeners();
        cancel->onClick.AddListener([self] {
            if (PlotUnlockable* plot = self) plot->ClosePanel();
        });
    }
    panel->SetActive(true);
    if (Text* name = nameText) name->text = "Expansion";
    if (Text* title = titleText) title->text = "Buy a plot of garden?";
    if (Text* cost = costText) cost->text = StringManager::FormatMoney(unlockCost);
}

bool PlotUnlockable::ConfirmUnlock() {
    if (isUnlocked) return false;
    // Subtracting a negative price would add coins: 50 - (-100) makes 150. A price of 0 passes and
    // the plot is free.
    if (unlockCost < 0) {
        Log::Warning("[PlotUnlockable] " + gameObject().name() + " has a negative price: not sold.");
        return false;
    }
    // Must come before the payment, since ApplyUnlockedState silently skips a layer that does not
    // exist.
    if (Layers::NameToLayer(plantableLayerName) < 0) {
        Log::Error("[PlotUnlockable] No layer named \"" + plantableLayerName + "\": " + gameObject().name() +
                   " could never be planted, so it is not sold.");
        return false;
    }
    // Exactly enough is accepted: 100 coins buy a plot for 100 and leave 0. A refusal leaves the
    // panel open.
    if (Money::Coins() < unlockCost) {
        Log::Debug("Недостаточно монет");
        Notice::Show("Not enough coins");
        return false;
    }
    const std::string event = "Unlock plot: " + std::to_string(index);
    if (FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance) {
        analytics->LogEvent(event);
    } else {
        FirebaseAnalyticsManager::Send(event);
    }
    Money::SetCoins(Money::Coins() - unlockCost);
    isUnlocked = true;
    // Uses the same key and value that Start reads back, and is saved at once instead of waiting
    // for a later save.
    settings.SetInt(GetSaveKey(), 1);
    settings.Save();
    ApplyUnlockedState();
    ClosePanel();
    return true;
}

void PlotUnlockable::ClosePanel() {
    if (GameObject* panel = unlockPanel) panel->SetActive(false);
}

void PlotUnlockable::ApplyUnlockedState() {
    if (const int layer = Layers::NameToLayer(plantableLayerName); layer >= 0) gameObject().SetLayer(layer);
    if (MeshRenderer* renderer = plotRenderer; renderer && unlockedMaterial) {
        renderer->SetSharedMaterial(unlockedMaterial);
    }
    if (GameObject* blocked = blockedVisual) ::verdant::Destroy(blocked);
    // Removes the label's whole object, not just its TextMesh, so the label must sit on an object
    // of its own and not on the plot.
    if (TextMesh* label = text) ::verdant::Destroy(label->gameObject());
}

}  // namespace verdant
