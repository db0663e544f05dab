#include "core/GameManager.h"

#include "core/ScreenFade.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIProjection.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// Desktop players of the two systems the game ships for on desktop; other builds keep the
// scene's choice of controls.
constexpr bool kWindowsOrMacDesktop =
#if defined(_WIN32) || defined(__APPLE__)
    true;
#else
    false;
#endif

}  // namespace

std::string GameManager::PercentText(float timer, float growDuration) {
    // Something with no growth time to wait for is fully grown.
    float p = growDuration > 0.0f ? timer / growDuration : 1.0f;
    p = std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f) * 100.0f;
    return std::to_string(std::lround(p)) + "%";
}

void GameManager::Awake() {
    Instance = this;
    SetPanelShown(false);
    if (Device::IsMobile()) {
        isPC = false;
        Log::Debug("Это мобильное устройство");
    } else if (kWindowsOrMacDesktop) {
        isPC = true;
        Log::Debug("Это ПК");
    }
}

void GameManager::Start() {
    if (GameObject* p = player.Get()) startPosition = p->transform().position();
    StartCoroutine(WireButtonSounds());
}

Routine GameManager::WireButtonSounds() {
    // A moment later, so that buttons made by other objects' start-up are there too.
    co_await WaitSeconds(0.1f);
    for (const Ref<Button>& b : btns) {
        Button* button = b.Get();
        if (!button) continue;
        button->onClick.AddListener([self = Ref<GameManager>(this)] {
            if (GameManager* manager = self.Get()) manager->OnClickBtnSound();
        });
    }
}

void GameManager::Update() {
    if (collectPanelShow) {
        Transform* fruit = collectObj.Get();
        GameObject* panel = collectPanel.Get();
        if (fruit && panel) PlaceOver(*panel, fruit->position());
    }

    CanvasGroup* panel = plantInfoPanel.Get();
    if (!panel || panel->alpha == 0.0f) return;
    if (justOpened) {
        justOpened = false;  // the press that opened the panel must not close it
        return;
    }
    if (Input::PrimaryPointerDown()) {
        HidePanel();
        return;
    }
    if (!showingPlant) return;
    IPlantInfoProvider* plant = currentPlant.Get();
    if (!plant) {
        HidePanel();  // the shown seed or fruit is gone (grown into a plant, harvested, dug up)
        return;
    }
    if (Text* progress = plantProgressText.Get()) progress->text = PercentText(plant->Timer(), plant->GrowDuration());
    if (auto* component = dynamic_cast<Component*>(plant)) PlaceOver(panel->gameObject(), component->transform().position());
}

void GameManager::PlaceOver(GameObject& panel, Vec3 worldPosition) const {
    Camera* camera = Camera::main();
    RectTransform* rect = panel.GetComponent<RectTransform>();
    int height = Screen::height();
    if (!camera || !rect || height <= 0) return;
    float lift = panelYOffset / static_cast<float>(height) * camera->orthographicSize;
    UIProjection::PlaceAtWorldPoint(*rect, worldPosition + Vec3::up * lift, Vec2(), camera);
}

void GameManager::SetPanelShown(bool shown) {
    CanvasGroup* panel = plantInfoPanel.Get();
    if (!panel) return;
    panel->alpha = shown ? 1.0f : 0.0f;
    panel->interactable = shown;
    panel->blocksRaycasts = shown;
}

void GameManager::ShowPlantInfo(IPlantInfoProvider* plant) {
    if (!plant || !plantInfoPanel) return;
    currentPlant = plant;
    showingPlant = true;
    if (Text* name = plantNameText.Get()) name->text = plant->PlantName();
    if (Text* progress = plantProgressText.Get()) progress->text = PercentText(plant->Timer(), plant->GrowDuration());
    SetPanelShown(true);
    justOpened = true;
}

void GameManager::HidePanel() {
    currentPlant = nullptr;
    showingPlant = false;
    SetPanelShown(false);
}

void GameManager::ShowCollectPanel(bool value, Transform* obj) {
    collectPanelShow = value;
    if (GameObject* panel = collectPanel.Get()) panel->SetActive(value);
    if (value) collectObj = obj;
}

void GameManager::OnClickChangePosition(Transform* position) {
    GameObject* p = player.Get();
    if (p && position) p->transform().SetPosition(position->position());
}

void GameManager::Respawn() {
    if (GameObject* p = player.Get()) p->transform().SetPosition(startPosition);
    ScreenFade::Flash();  // the jump back reads as a cut, not a glitch
    PlaySound(opsAudioClip);
}

void GameManager::PlaySound(const AudioClipPtr& sound) {
    if (AudioSource* source = audioSourceForClip.Get()) source->PlayOneShot(sound);
}

void GameManager::OnClickBtnSound() { PlaySound(buttonSound); }

void GameManager::OnClickBtnSound2() { PlaySound(buttonSound2); }

void GameManager::SetBlackLineStart(Transform* value) {
    IGuideLine* line = lineDrawer.Get();
    if (!line) return;
    if (auto* component = dynamic_cast<Component*>(line)) component->gameObject().SetActive(true);
    line->SetPointButton(value);
}

void GameManager::SetBlackLineFinish() {
    IGuideLine* line = lineDrawer.Get();
    if (!line) return;
    if (auto* component = dynamic_cast<Component*>(line)) component->gameObject().SetActive(false);
}

void GameManager::OnClickOpenLink(std::string_view url) { Device::OpenUrl(url); }

}  // namespace verdant
