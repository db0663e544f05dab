/*
 * Shows one message at a time and fades it on game time. Show logs the text and passes it to the
 * current Instance; Display restarts the clock at full alpha, and Update counts, fades and finally
 * hides the strip.
 */
#include "core/Notice.h"

#include "platform/log/Log.h"
#include "platform/ui/UI.h"

#include <algorithm>

namespace verdant {

void Notice::Show(std::string_view text) {
    Log::Debug("[Notice] " + std::string(text));
    if (Notice* notice = Instance.Get()) notice->Display(text);
}

void Notice::Awake() {
    Instance = this;
    if (GameObject* strip = Strip()) strip->SetActive(false);
}

void Notice::OnDestroy() {
    // Clears only its own registration, so a strip destroyed after a newer one took over leaves
    // that one reachable.
    if (Instance.Get() == this) Instance = nullptr;
}

GameObject* Notice::Strip() const {
    if (GameObject* p = panel.Get()) return p;
    if (Text* t = label.Get()) return &t->gameObject();
    return nullptr;
}

void Notice::SetAlpha(float alpha) {
    if (Text* t = label.Get()) t->color.a = alpha;
    if (GameObject* p = panel.Get()) {
        if (auto* group = p->GetComponent<CanvasGroup>()) group->alpha = alpha;
    }
}

void Notice::Display(std::string_view text) {
    current.assign(text);
    shown = true;
    elapsed = 0.0f;
    if (Text* t = label.Get()) t->text = current;
    SetAlpha(1.0f);
    if (GameObject* strip = Strip()) strip->SetActive(true);
}

void Notice::Update() {
    if (!shown) return;
    elapsed += Time::deltaTime();
    // With showSeconds 2.2 and fadeSeconds 0.4, 2.4 seconds elapsed gives 0.5, half faded. A zero
    // fade avoids the division and cuts off at showSeconds.
    const float fade = fadeSeconds > 0.0f ? std::clamp((elapsed - showSeconds) / fadeSeconds, 0.0f, 1.0f)
                                          : (elapsed >= showSeconds ? 1.0f : 0.0f);
    SetAlpha(1.0f - fade);
    if (fade >= 1.0f) {
        shown = false;
        current.clear();
        if (GameObject* strip = Strip()) strip->SetActive(false);
        SetAlpha(1.0f);
    }
}

}  // namespace verdant
