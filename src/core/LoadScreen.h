// src/core/LoadScreen.h
// The loading screen of the start-up scene: loads the game scene in the background while a bar
// fills and hints rotate, and lets the game in only after a minimum time, so the hints get read and
// the first start never flashes. The bar follows the slower of the real load and the minimum time.
// Every hint is shown once before any repeats. When the next scene cannot be loaded, the screen
// says so on its error panel (with a quit button) instead of waiting for ever.
#pragma once

#include "platform/core/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace verdant {

class AsyncSceneLoad;
class Slider;
class Text;

/// Shows progress and hints while the game scene loads.
class LoadScreen : public Component {
public:
    std::string nextScene = "Game";    ///< name of the scene to load
    int loadTime = 15;                 ///< minimum seconds the loading screen stays
    float animationDuration = 1.0f;    ///< kept with the screen's data; nothing reads it
    int hintChangeInterval = 5;        ///< seconds between hint changes
    Ref<Text> hintText;                ///< shows the current hint
    std::vector<std::string> hints;    ///< the hint texts
    Ref<Slider> loadingBar;            ///< the progress bar, 0..1
    float elapsedTime = 0.0f;          ///< seconds since loading started
    float hintTimer = 0.0f;            ///< seconds since the last hint change
    int currentHintIndex = 0;          ///< index of the hint shown
    std::vector<int> shownHints;       ///< hints already shown in the current cycle
    Ref<GameObject> errorPanel;        ///< shown when the next scene cannot be loaded
    Ref<Text> errorText;               ///< the error message on it

    /// The message of the error panel.
    static constexpr const char* kLoadError = "The game could not be loaded. Please reinstall it.";

    void Start() override;

    /// True once loading failed.
    bool failed() const { return loadFailed; }

    /// Picks the next hint: uniformly among those not yet shown in this cycle, starting a new
    /// cycle once all were shown. -1 when there are no hints.
    int GetRandomHintIndex();

private:
    Routine LoadAsync();
    void ShowHint(int index);

    std::shared_ptr<AsyncSceneLoad> load;  // kept so activation can be allowed from the routine
    bool loadFailed = false;
};

}  // namespace verdant
