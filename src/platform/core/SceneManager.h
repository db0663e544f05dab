// src/platform/core/SceneManager.h
// Scenes by name or index. A scene is a builder that makes the scene's objects in the current world;
// loading one removes every object not kept across loads and builds the new scene in their place.
// A load asked for during a frame happens at the end of that frame; asked for between frames, at once.
// A background load reports progress and can hold back its activation (for the loading screen):
// it is ready (progress 0.9) at the end of the frame it was asked in (of the next frame when asked
// between frames), and replaces the scene at the first end of frame at which allowSceneActivation
// is true (progress 1, isDone).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace verdant {

/// A scene load running in the background.
class AsyncSceneLoad {
public:
    /// 0 when asked, 0.9 when ready and waiting for activation, 1 when done.
    float progress() const { return loadProgress; }
    /// True once the new scene has replaced the old one.
    bool isDone() const { return done; }
    /// While false, a ready load waits; set it to true to let the new scene in.
    bool allowSceneActivation = true;

private:
    friend class SceneLoadDriver;
    std::string sceneName;
    float loadProgress = 0.0f;
    bool done = false;
};

namespace SceneManager {
/// Adds a scene to the game's scene list; its index is its position in the list.
void Register(std::string name, std::function<void()> build);
/// Number of scenes in the list.
int SceneCount();
/// Name of the scene at index, or "" when out of range.
std::string SceneName(int index);
/// Loads a scene by name; false (and an error line) when there is no such scene.
bool LoadScene(std::string_view name);
/// Loads a scene by index; false when out of range.
bool LoadScene(int index);
/// Starts a background load; null when there is no such scene.
std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
/// Starts a background load by index; null when out of range.
std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int index);
/// Name of the scene loaded last ("" before the first load).
std::string ActiveSceneName();
/// Index of the scene loaded last (-1 before the first load).
int ActiveSceneIndex();
/// Empties the scene list (tests).
void ClearRegistry();
}  // namespace SceneManager

}  // namespace verdant
