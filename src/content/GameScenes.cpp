/*
 * Hands the scene manager one build function per scene name.
 */
#include "content/GameScenes.h"

#include "content/GameScene.h"
#include "content/StartupScene.h"
#include "platform/core/Engine.h"

namespace verdant::GameScenes {

void Register() {
    // Any scene already registered, even another one, skips both.
    if (SceneManager::SceneCount() > 0) return;
    SceneManager::Register(kStartup, [] { StartupScene::Build(); });
    SceneManager::Register(kGame, [] { GameScene::Build(); });
}

}  // namespace verdant::GameScenes
