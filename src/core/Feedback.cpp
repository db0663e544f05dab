#include "core/Feedback.h"

#include "core/StringManager.h"
#include "core/UiBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UI.h"

#include <algorithm>

namespace verdant {

namespace {

const Color kHarvestColor(1.0f, 0.93f, 0.35f, 1.0f);
const Color kSaleColor(0.55f, 1.0f, 0.45f, 1.0f);
const Color kSparkColor(1.0f, 0.95f, 0.55f, 1.0f);
constexpr int kSparks = 18;
constexpr float kHarvestLift = 50.0f;  // canvas units above the fruit, clear of the hand and the fruit

}  // namespace

void Feedback::Harvested(Vec3 at, int64_t worth) {
    if (Feedback* f = Instance.Get()) f->ShowHarvest(at, worth);
}

void Feedback::Sold(int64_t coins) {
    if (Feedback* f = Instance.Get()) f->ShowSale(coins);
}

Feedback& Feedback::Build(Transform* parent, RectTransform* coinCounter) {
    World& world = parent ? parent->gameObject().world() : World::Current();
    world.BeginBuild();
    GameObject& root = UiBuilder::CanvasRoot("FeedbackCanvas", parent, 30);
    root.AddComponent<CanvasGroup>().blocksRaycasts = false;  // never in the way of a tap
    Feedback& feedback = root.AddComponent<Feedback>();
    feedback.coinAnchor = coinCounter;
    Ref<Feedback> made(feedback);
    world.EndBuild();
    return *made;
}

void Feedback::Awake() { Instance = this; }

void Feedback::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
    for (Shown& s : shown) {
        if (GameObject* g = s.object.Get()) Destroy(g);
    }
    shown.clear();
}

Text& Feedback::MakeText(const std::string& name, const std::string& text, Color color) {
    GameObject& go = GameObject::Create(name, &transform());
    RectTransform& rect = go.AddComponent<RectTransform>();
    rect.sizeDelta = Vec2(260, 48);
    Text& label = UiBuilder::Label(go, text, 34.0f, TextAnchor::MiddleCenter);
    label.color = color;
    label.raycastTarget = false;
    return label;
}

void Feedback::ShowHarvest(Vec3 at, int64_t worth) {
    GameObject& burst = GameObject::Create("HarvestBurst");
    burst.transform().SetPositionAndRotation(at, Euler(-90.0f, 0.0f, 0.0f));  // sparks leave upward
    ParticleSystem& sparks = burst.AddComponent<ParticleSystem>();
    sparks.main.looping = false;
    sparks.main.duration = 0.05f;
    sparks.main.startLifetime = MinMaxValue(0.4f, 0.7f);
    sparks.main.startSpeed = MinMaxValue(1.5f, 3.0f);
    sparks.main.startSize = MinMaxValue(0.08f, 0.16f);
    sparks.main.startColor = kSparkColor;
    sparks.main.gravityModifier = 0.6f;
    sparks.main.simulationSpace = ParticleSystemSimulationSpace::World;
    sparks.emission.enabled = false;
    sparks.shape.boxSize = Vec3(0.2f, 0.2f, 0.2f);
    sparks.shape.randomDirectionAmount = 0.7f;
    sparks.colorOverLifetime.enabled = true;
    sparks.colorOverLifetime.end = Color(1.0f, 1.0f, 1.0f, 0.0f);
    sparks.Emit(kSparks);
    shown.push_back(Shown{Ref<GameObject>(burst), Ref<Text>(), 0.0f, burstSeconds, Vec2(), true});

    Text& label = MakeText("HarvestGain", "+" + StringManager::FormatMoney(worth), kHarvestColor);
    WorldSpaceLabel& follow = label.gameObject().AddComponent<WorldSpaceLabel>();
    follow.worldPosition = at;
    follow.screenOffset = Vec2(0, kHarvestLift);
    follow.Refresh();
    shown.push_back(Shown{Ref<GameObject>(label.gameObject()), Ref<Text>(label), 0.0f, lifeSeconds,
                          Vec2(0, kHarvestLift), true});
}

void Feedback::ShowSale(int64_t coins) {
    Text& label = MakeText("SaleGain", "+" + StringManager::FormatMoney(coins), kSaleColor);
    RectTransform& rect = *label.GetComponent<RectTransform>();
    // Just under the coin counter, in this canvas's units, rising over it.
    Vec2 start(-160, -110);
    rect.anchorMin = rect.anchorMax = Vec2(1, 1);
    if (RectTransform* anchor = coinAnchor.Get()) {
        RectTransform* mine = GetComponent<RectTransform>();
        Rect counter = anchor->GetScreenRect();
        if (mine) {
            // From this canvas's pivot to its top-right corner, where the label is anchored.
            RectPlacement frame = mine->placement();
            Vec2 local = frame.ToLocal(Vec2(counter.center().x, counter.yMin()));
            start = Vec2(local.x - frame.size.x * (1.0f - frame.pivot.x),
                         local.y - frame.size.y * (1.0f - frame.pivot.y) - 30.0f);
        }
    }
    rect.anchoredPosition = start;
    shown.push_back(Shown{Ref<GameObject>(label.gameObject()), Ref<Text>(label), 0.0f, lifeSeconds, start, false});
}

void Feedback::Update() {
    const float dt = Time::deltaTime();
    for (Shown& s : shown) {
        s.age += dt;
        GameObject* g = s.object.Get();
        Text* text = s.text.Get();
        if (!g || !text) continue;
        const float t = std::clamp(s.age / s.life, 0.0f, 1.0f);
        const float rise = riseUnits * (1.0f - (1.0f - t) * (1.0f - t));  // quick at first, settling
        if (s.inWorld) {
            if (auto* follow = g->GetComponent<WorldSpaceLabel>()) follow->screenOffset = glm::vec2(s.start) + glm::vec2(0, rise);
        } else if (auto* rect = g->GetComponent<RectTransform>()) {
            rect->anchoredPosition = glm::vec2(s.start) + glm::vec2(0, rise);
        }
        text->color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;  // fades over its last 40 %
    }
    std::erase_if(shown, [](const Shown& s) {
        if (s.age < s.life && s.object.Get()) return false;
        if (GameObject* g = s.object.Get()) Destroy(g);
        return true;
    });
}

}  // namespace verdant
