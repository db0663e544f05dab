/*
 * Runs the loading screen from one coroutine, begun in Start and stepped once per frame. Each step
 * moves the bar, changes the hint when its timer runs out, and lifts the hold on scene activation
 * once both load and time allow. GetRandomHintIndex records its pick in shownHints, and ShowHint
 * writes it to the label.
 */
#include "core/LoadScreen.h"

#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace verdant {

void LoadScreen::Start() {
    currentHintIndex = GetRandomHintIndex();
    ShowHint(currentHintIndex);
    StartCoroutine(LoadAsync());
}

int LoadScreen::GetRandomHintIndex() {
    const int count = static_cast<int>(hints.size());
    if (count == 0) return -1;  // a screen without hints keeps its label as authored
    // Cleared before the draw, because the loop below could never end with every index already
    // listed. The new cycle may open with the hint just shown.
    if (static_cast<int>(shownHints.size()) >= count) shownHints.clear();
    int index = 0;
    do {
        index = Random::Range(0, count);
    } while (std::find(shownHints.begin(), shownHints.end(), index) != shownHints.end());
    shownHints.push_back(index);
    return index;
}

void LoadScreen::ShowHint(int index) {
    if (!hintText || index < 0 || index >= static_cast<int>(hints.size())) return;
    hintText->text = hints[static_cast<size_t>(index)];
}

Routine LoadScreen::LoadAsync() {
    load = SceneManager::LoadSceneAsync(nextScene);
    if (!load) {
        Log::Error("[LoadScreen] No scene named " + nextScene);
        loadFailed = true;
        if (Text* text = errorText) text->text = kLoadError;
        if (GameObject* panel = errorPanel) panel->SetActive(true);
        co_return;
    }
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        elapsedTime += Time::deltaTime();
        // Progress of 0.9 counts as a full load here, so 0.45 gives half a bar. With loadTime 15
        // and 6 seconds elapsed, byTime is 0.4 and the bar shows 0.4.
        const float byLoad = load->progress() / 0.9f;
        const float byTime = loadTime > 0 ? elapsedTime / static_cast<float>(loadTime) : 1.0f;
        if (loadingBar) loadingBar->SetValue(std::clamp(std::min(byLoad, byTime), 0.0f, 1.0f));

        hintTimer += Time::deltaTime();
        if (hintTimer >= static_cast<float>(hintChangeInterval)) {
            hintTimer = 0.0f;
            currentHintIndex = GetRandomHintIndex();
            ShowHint(currentHintIndex);
        }
        if (load->progress() >= 0.9f && elapsedTime >= static_cast<float>(loadTime)) {
            load->allowSceneActivation = true;
        }
        co_await NextFrame{};
    }
}

}  // namespace verdant
