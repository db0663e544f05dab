#include "content/WelcomeBack.h"

#include "core/UiBuilder.h"
#include "garden/FruitGrowth.h"
#include "persistence/SaveSystem.h"
#include "platform/ui/UI.h"

#include <cmath>
#include <map>

namespace verdant {

namespace {

using namespace UiBuilder;

const Color kPanelColor(0.12f, 0.16f, 0.12f, 0.94f);

std::string AwayText(float seconds) {
    const long minutes = std::lround(seconds / 60.0f);
    if (minutes < 60) return std::to_string(minutes) + " min";
    const long hours = minutes / 60;
    if (hours < 48) return std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
    return std::to_string(hours / 24) + " days";
}

}  // namespace

std::string WelcomeBack::Greeting(float secondsAway, const std::string& ripeList) {
    return "Welcome back! You were away " + AwayText(secondsAway) + ".\nReady to harvest: " + ripeList + ".";
}

WelcomeBack& WelcomeBack::Build(Transform* parent) {
    GameObject& root = CanvasRoot("WelcomeBackCanvas", parent, 32);
    WelcomeBack& greeter = root.AddComponent<WelcomeBack>();
    GameObject& window = Placed(root.transform(), "WelcomeBack", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(),
                                Vec2(560, 220));
    Panel(window, kPanelColor, true);
    GameObject& textObject = Stretched(window.transform(), "Message", RectOffset{20, 20, 16, 80});
    Text& text = Label(textObject, "", 26.0f, TextAnchor::MiddleCenter);
    text.bestFit = true;
    text.minFontSize = 16.0f;
    text.maxFontSize = 26.0f;
    Button& ok = MakeButton(window.transform(), "OkButton", "OK", kButtonColor, Vec2(0.5f, 0), Vec2(0.5f, 0),
                            Vec2(0, 16), Vec2(160, 56));
    Ref<GameObject> windowRef(window);
    ok.onClick.AddListener([windowRef] {
        if (GameObject* w = windowRef.Get()) w->SetActive(false);
    });
    window.SetActive(false);
    greeter.panel = &window;
    greeter.message = &text;
    return greeter;
}

void WelcomeBack::Update() {
    if (done) return;
    SaveSystem* save = SaveSystem::Instance.Get();
    if (!save || !save->IsLoaded()) return;
    if (++framesLoaded < kFramesAfterLoad) return;
    done = true;
    if (save->SecondsAwayAtLoad() < kMinSecondsAway) return;
    std::map<std::string, int> ripe;  // by kind, in name order
    for (const FruitGrowth* fruit : FindObjectsOfType<FruitGrowth>()) {
        if (fruit->Matured()) ++ripe[fruit->PlantName()];
    }
    if (ripe.empty()) return;
    std::string list;
    for (const auto& [kind, count] : ripe) list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    if (Text* t = message.Get()) t->text = Greeting(save->SecondsAwayAtLoad(), list);
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

}  // namespace verdant
