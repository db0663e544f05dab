// One headless frame of the real game scene with the wardrobe open (the stand, its camera and the
// card grid shown) and, beside it, the same scene with the wardrobe closed again.
#include "content/GameScenes.h"
#include "customisation/PlayerCustomManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace verdant {
namespace {

struct Game {
    Game() {
        Screen::SetSize(1280, 720);
        quiet = std::make_unique<LogCapture>(true);
        runtime = std::make_unique<Runtime>(RuntimeOptions{});
        GameScenes::Register();
        SceneManager::LoadScene(GameScenes::kGame);
        runtime->Step(120);
    }
    ~Game() {
        runtime.reset();
        SceneManager::ClearRegistry();
    }
    std::unique_ptr<LogCapture> quiet;
    std::unique_ptr<Runtime> runtime;
};

void BM_WardrobeOpen(benchmark::State& state) {
    Game game;
    PlayerCustomManager::Instance->ShowPlayerCustomPanel();
    game.runtime->Step(10);
    for (auto _ : state) game.runtime->Step();
}
BENCHMARK(BM_WardrobeOpen)->Unit(benchmark::kMicrosecond);

void BM_WardrobeClosedAgain(benchmark::State& state) {
    Game game;
    PlayerCustomManager::Instance->ShowPlayerCustomPanel();
    game.runtime->Step(10);
    PlayerCustomManager::Instance->ExitMenu();
    game.runtime->Step(10);
    for (auto _ : state) game.runtime->Step();
}
BENCHMARK(BM_WardrobeClosedAgain)->Unit(benchmark::kMicrosecond);

void BM_GameSceneLoad(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        SceneManager::LoadScene(GameScenes::kGame);
        game.runtime->Step(2);
    }
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace verdant
