#include "content/GameScenes.h"

#include "platform/core/Engine.h"

namespace verdant::GameScenes {

void Register() {
    if (SceneManager::SceneCount() > 0) return;
    SceneManager::Register(kStartup, [] { SceneManager::LoadScene(kGame); });
    SceneManager::Register(kGame, [] {});
}

}  // namespace verdant::GameScenes
