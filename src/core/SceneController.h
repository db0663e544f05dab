// src/core/SceneController.h
// Scene changes for the interface's buttons: load a scene by name or build index, or start the
// current one over.
#pragma once

#include "platform/core/Engine.h"

#include <string_view>

namespace verdant {

/// Loads and restarts scenes for buttons.
class SceneController : public Component {
public:
    /// The scene's controller.
    static inline Ref<SceneController> Instance;

    void Awake() override { Instance = this; }

    /// Loads the scene of that name.
    void LoadScene(std::string_view name) { SceneManager::LoadScene(name); }
    /// Loads the scene with that build index.
    void LoadScene(int index) { SceneManager::LoadScene(index); }
    /// Loads the active scene again, by its build index.
    void RestartScene() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); }
};

}  // namespace verdant
