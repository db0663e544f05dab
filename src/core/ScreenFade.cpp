/*
 * Turns the screen black at once, holds it, then fades the cover away on unscaled time, so the
 * game's time scale does not change its length. Flash starts the run over through Instance, and
 * Update advances it. Begin(false) sets the resting state, both in Awake and when a run ends.
 */
#include "core/ScreenFade.h"

#include "core/UiBuilder.h"
#include "platform/ui/UI.h"

#include <algorithm>

namespace verdant {

void ScreenFade::Flash() {
    if (ScreenFade* fade = Instance.Get()) fade->Begin(true);
}

ScreenFade& ScreenFade::Build(Transform* parent) {
    World& world = parent ? parent->gameObject().world() : World::Current();
    world.BeginBuild();
    GameObject& root = UiBuilder::CanvasRoot("FadeCanvas", parent, 90);
    GameObject& cover = UiBuilder::Stretched(root.transform(), "Cover");
    Image& image = UiBuilder::Panel(cover, Color::black, false);
    image.raycastTarget = false;
    ScreenFade& fade = root.AddComponent<ScreenFade>();
    // Begin(false) in Awake hides the cover through this reference and skips it while empty.
    fade.cover = &image;
    Ref<ScreenFade> made(fade);
    world.EndBuild();
    return *made;
}

void ScreenFade::Awake() {
    Instance = this;
    Begin(false);
}

void ScreenFade::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void ScreenFade::Begin(bool run) {
    running = run;
    elapsed = 0.0f;
    if (Image* image = cover.Get()) {
        image->color.a = run ? 1.0f : 0.0f;
        image->gameObject().SetActive(run);
    }
}

float ScreenFade::Opacity() const {
    const Image* image = cover.Get();
    return image && image->gameObject().activeSelf() ? image->color.a : 0.0f;
}

void ScreenFade::Update() {
    if (!running) return;
    elapsed += Time::unscaledDeltaTime();
    // Stays 0 through the hold, then rises to 1: a 0.1 second hold and 0.4 second fade give 0.5 at
    // 0.3 seconds.
    const float t = fadeSeconds > 0.0f ? std::clamp((elapsed - holdSeconds) / fadeSeconds, 0.0f, 1.0f) : 1.0f;
    if (Image* image = cover.Get()) image->color.a = 1.0f - t;
    if (t >= 1.0f) Begin(false);
}

}  // namespace verdant
