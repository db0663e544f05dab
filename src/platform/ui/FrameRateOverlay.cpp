/*
 * Builds a small text label on its own canvas and rewrites it a few times a second while it shows.
 * The component sits on the root and the label is a child, so hiding the label leaves Update
 * running to notice the key that shows it again.
 */
#include "platform/ui/FrameRateOverlay.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/UI.h"

#include <cstdio>

namespace verdant {

namespace {
constexpr float kRefreshSeconds = 0.25f;
constexpr int kSortOrder = 32000;  // above every game canvas
}  // namespace

FrameRateOverlay& FrameRateOverlay::Create() {
    GameObject& root = GameObject::Create("FrameRateOverlay");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    FrameRateOverlay& overlay = root.AddComponent<FrameRateOverlay>();
    GameObject& label = root.AddChild("Label");
    RectTransform& rt = label.AddComponent<RectTransform>();
    // Pivot and anchors share the top middle, so the offset of -8 leaves a gap of 8 units above
    // the label.
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.5f, 1.0f);  // top middle, over the sky
    rt.anchoredPosition = Vec2(0.0f, -8.0f);
    rt.sizeDelta = Vec2(320.0f, 28.0f);
    Text& text = label.AddComponent<Text>();
    text.fontSize = 18.0f;
    text.alignment = TextAnchor::UpperCenter;
    text.wrap = false;
    text.raycastTarget = false;  // never takes a tap from the game
    text.color = Color(1.0f, 1.0f, 0.6f, 1.0f);
    overlay.label = &label;
    overlay.text = &text;
    label.SetActive(false);
    return overlay;
}

void FrameRateOverlay::SetShown(bool show) {
    if (GameObject* l = label.Get()) l->SetActive(show);
    // Zero makes the next refresh check write the text at once instead of showing an old rate.
    refresh = 0.0f;
}

bool FrameRateOverlay::shown() const {
    const GameObject* l = label.Get();
    return l && l->activeSelf();
}

std::string FrameRateOverlay::Describe(const RenderQuality* quality) {
    if (!quality || !quality->hasRenderer()) return "no renderer";
    double ms = quality->frameIntervalMs();
    std::string level(QualityName(quality->inUse()));
    // Without a measured interval there is no rate to divide out, so only the level is given.
    if (ms <= 0.0) return level;
    char line[96];
    // An interval of 20 ms reads as 50 fps and 20.0 ms.
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  %s", 1000.0 / ms, ms, level.c_str());
    return line;
}

void FrameRateOverlay::Update() {
    if (Input::GetKeyDown(KeyCode::F3)) SetShown(!shown());
    if (!shown()) return;
    refresh -= Time::unscaledDeltaTime();
    if (refresh > 0.0f) return;
    refresh = kRefreshSeconds;
    if (Text* t = text.Get()) t->text = Describe(world().FindService<RenderQuality>());
}

}  // namespace verdant
