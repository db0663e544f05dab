// One frame of the real game scene, headless (no window, no GPU): the start a new player sees,
// walking across the island, the same with the two unlocked plots full of growing crops, and a big
// garden of about 1,000 plants whose fruit are still growing (each fruit's growth display rescales
// it, and with it its collider, in steps of 1/64 of its growth). Every frame carries the bots walking their rounds, the
// sky cycle and the world props; one variant walks in the rain (the rain's particles simulated every
// frame).
#include "BenchGarden.h"
#include "content/GameScenes.h"
#include "garden/FruitGrowth.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "sky/SkyDebugView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace verdant {
namespace {

struct Game {
    Game() {
        Screen::SetSize(1280, 720);
        quiet = std::make_unique<LogCapture>(true);
        runtime = std::make_unique<Runtime>(RuntimeOptions{});
        GameScenes::Register();
        SceneManager::LoadScene(GameScenes::kGame);
        runtime->Step(120);  // everything started, the first stock rolled
        input = std::make_unique<ScriptedInput>(runtime->world());
    }
    ~Game() {
        input.reset();
        runtime.reset();
        SceneManager::ClearRegistry();
    }
    /// Plants a grid of reusable seeds on the unlocked plots (they grow into plants with fruit slots).
    void PlantGarden(int perSide, int growFrames = 60 * 40) {
        bench::PlantStrawberryGrid(perSide);
        runtime->Step(growFrames);  // grown into plants with their fruit
    }
    std::unique_ptr<LogCapture> quiet;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<ScriptedInput> input;
};

void BM_GameSceneIdle(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.runtime->Step();
    state.counters["objects"] = static_cast<double>(game.runtime->world().ObjectCount());
}
BENCHMARK(BM_GameSceneIdle)->Unit(benchmark::kMicrosecond);

void BM_GameSceneWalking(benchmark::State& state) {
    Game game;
    game.input->PressKey(KeyCode::W);
    game.input->PressKey(KeyCode::D);
    int frames = 0;
    for (auto _ : state) {
        game.runtime->Step();
        if (++frames % 240 == 0) {  // turn around now and then so the walk stays on the island
            game.input->ReleaseAll();
            game.input->PressKey(frames % 480 == 0 ? KeyCode::W : KeyCode::S);
        }
    }
}
BENCHMARK(BM_GameSceneWalking)->Unit(benchmark::kMicrosecond);

void BM_GameSceneWalkingInRain(benchmark::State& state) {
    Game game;
    std::string error;
    SkyDebugView::Set("rain", error);
    game.runtime->Step(120);  // the rain has filled the air around the camera
    game.input->PressKey(KeyCode::W);
    game.input->PressKey(KeyCode::D);
    int frames = 0;
    for (auto _ : state) {
        game.runtime->Step();
        if (++frames % 240 == 0) {
            game.input->ReleaseAll();
            game.input->PressKey(frames % 480 == 0 ? KeyCode::W : KeyCode::S);
        }
    }
}
BENCHMARK(BM_GameSceneWalkingInRain)->Unit(benchmark::kMicrosecond);

void BM_GameSceneFullPlots(benchmark::State& state) {
    Game game;
    game.PlantGarden(static_cast<int>(state.range(0)));
    for (auto _ : state) game.runtime->Step();
    state.counters["objects"] = static_cast<double>(game.runtime->world().ObjectCount());
}
BENCHMARK(BM_GameSceneFullPlots)->Arg(5)->Unit(benchmark::kMicrosecond);

// 2 x 22 x 22 = 968 plants, measured over 4 s of game time while their fruit grow (a fixed count
// of frames: the fruit ripen within a minute, and a ripe fruit costs nothing).
void BM_GameSceneBigGarden(benchmark::State& state) {
    Game game;
    game.PlantGarden(static_cast<int>(state.range(0)));
    auto growing = [] {
        int n = 0;
        for (const FruitGrowth* f : FindObjectsOfType<FruitGrowth>()) n += f->Matured() ? 0 : 1;
        return n;
    };
    const int before = growing();
    for (auto _ : state) game.runtime->Step();
    state.counters["objects"] = static_cast<double>(game.runtime->world().ObjectCount());
    state.counters["growing_fruit"] = before;
    state.counters["growing_at_end"] = growing();
}
BENCHMARK(BM_GameSceneBigGarden)->Arg(22)->Unit(benchmark::kMillisecond)->Iterations(240)->Repetitions(3);

}  // namespace
}  // namespace verdant
