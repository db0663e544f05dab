// What the living world costs a frame in the window: the real game scene in the garden view (the
// view a new player starts with), one frame being the simulation step plus DrawFrame plus the swap,
// with the bots and the rain on, against the same scene with the bots put away under a clear day.
// Run the two side by side in one process (under xvfb-run on a machine without a display), e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/world_window_bench
//       --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true  (one line)
// Measured on a software renderer (llvmpipe) the wall time is mostly the rasteriser's other
// threads and swings widely; the CPU column (the game's own thread) is the steadier figure.
#include "bots/BotBehavior.h"
#include "content/GameScenes.h"
#include "platform/core/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/runtime/Runtime.h"
#include "sky/SkyDebugView.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace verdant {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Stage {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    static Stage& Get() {
        static Stage stage;
        return stage;
    }

private:
    Stage() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("world bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetSwapInterval(0);
    }
};

void BM_GardenViewFrame(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (!stage.context) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    const bool bots = (state.range(0) & 1) != 0;
    const bool rain = (state.range(0) & 2) != 0;
    LogCapture quiet(true);
    Screen::SetSize(kWidth, kHeight);
    auto runtime = std::make_unique<Runtime>(RuntimeOptions{});
    GameScenes::Register();
    SceneManager::LoadScene(GameScenes::kGame);
    runtime->Step(120);
    std::string error;
    SkyDebugView::Set(rain ? "rain" : "day", error);
    if (!bots) {
        for (BotBehavior* bot : FindObjectsOfType<BotBehavior>()) bot->gameObject().SetActive(false);
    }
    runtime->Step(120);
    GlRendererOptions options;
    options.msaaSamples = 0;
    GlRenderer renderer(options);
    for (int i = 0; i < 5; ++i) {  // uploads and first-frame work out of the way
        runtime->Step();
        renderer.DrawFrame(runtime->world(), kWidth, kHeight);
        SDL_GL_SwapWindow(stage.window);
    }
    double frame = 0.0, cpu = 0.0, step = 0.0, own = 0.0, driver = 0.0, draws = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        runtime->Step();
        auto t1 = std::chrono::steady_clock::now();
        renderer.DrawFrame(runtime->world(), kWidth, kHeight);
        SDL_GL_SwapWindow(stage.window);
        frame += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        step += std::chrono::duration<double, std::milli>(t1 - t0).count();
        const GlFrameStats& s = renderer.stats();
        cpu += s.cpuMs;
        own += s.ownMs();
        driver += s.driverDrawMs;
        draws += s.drawCalls;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n;
    state.counters["render_cpu_ms"] = cpu / n;
    // The game thread's parts: the simulation step, the renderer's own work, the driver's vertex
    // work inside draw calls; and the draw calls themselves.
    state.counters["step_ms"] = step / n;
    state.counters["own_ms"] = own / n;
    state.counters["driver_ms"] = driver / n;
    state.counters["draws"] = draws / n;
    state.SetLabel(std::string(bots ? "bots walking" : "no bots") + (rain ? ", rain" : ", clear day"));
    runtime.reset();
    SceneManager::ClearRegistry();
}
// world: 0 neither, 1 bots, 2 rain, 3 both.
BENCHMARK(BM_GardenViewFrame)->ArgName("world")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace verdant
