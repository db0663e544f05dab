#include "core/SaveNotice.h"

#include "core/UiBuilder.h"
#include "platform/runtime/Settings.h"
#include "platform/settings/SettingsStore.h"

namespace verdant {

SaveNotice& SaveNotice::Build(Transform& hud) {
    // Below the guide's hint and its skip button (down to 236 px from the top), which would cover it.
    GameObject& panel =
        UiBuilder::Placed(hud, "SaveNotice", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -248), Vec2(760, 48));
    UiBuilder::Panel(panel, Color(0.55f, 0.12f, 0.10f, 0.9f), false);
    UiBuilder::PlacedLabel(panel.transform(), "Text", kText, 22.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0.5f),
                           Vec2(0.5f, 0.5f), Vec2(), Vec2(740, 44));
    panel.SetActive(false);
    // The watcher lives beside the panel, not on it: a hidden object gets no updates.
    SaveNotice& watcher = hud.gameObject().AddComponent<SaveNotice>();
    watcher.notice = &panel;
    return watcher;
}

void SaveNotice::Update() {
    GameObject* shown = notice.Get();
    if (!shown) return;
    const bool failing = settings.Store().SavingFails();
    if (shown->activeSelf() != failing) shown->SetActive(failing);
}

}  // namespace verdant
