// What the living world costs a frame in the window: the real game scene in the garden view (the
// view a new player starts with), one frame being the simulation step plus DrawFrame plus the swap,
// with the bots and the rain on, against the same scene with the bots put away under a clear day;
// the fresh view at Low and High (with each pass timed), and a garden of about 1,000 plants at Low.
// Run the two side by side in one process (under xvfb-run on a machine without a display), e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/world_window_bench
//       --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true  (one line)
// Measured on a software renderer (llvmpipe) the wall time is mostly the rasteriser's other
// threads and swings widely; the CPU column (the game's own thread) is the steadier figure.
#include "BenchGarden.h"
#include "bots/BotBehavior.h"
#include "content/GameScenes.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/render/RenderQuality.h"
#include "platform/runtime/Runtime.h"
#include "sky/SkyDebugView.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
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

// Plants a grid of reusable seeds on the two unlocked plots, 2 x perSide x perSide, and lets them
// grow into plants with fruit (as the headless scene benchmark does).
void PlantGarden(Runtime& runtime, int perSide) {
    bench::PlantStrawberryGrid(perSide);
    runtime.Step(60 * 40);
}

// One measured run of the garden view: world (bit 0 bots, bit 1 rain), the quality level, whether
// each pass is waited for (pass times then include the rasteriser's drawing), and a garden of
// 2 x garden x garden plants (0: the fresh profile's).
void RunGardenView(benchmark::State& state, int world, QualityLevel quality, bool finish, int garden,
                   float viewScale = 1.0f, bool keepFrames = false) {
    Stage& stage = Stage::Get();
    if (!stage.context) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    const bool bots = (world & 1) != 0;
    const bool rain = (world & 2) != 0;
    LogCapture quiet(true);
    Screen::SetSize(kWidth, kHeight);
    auto runtime = std::make_unique<Runtime>(RuntimeOptions{});
    GameScenes::Register();
    SceneManager::LoadScene(GameScenes::kGame);
    runtime->Step(120);
    if (garden > 0) PlantGarden(*runtime, garden);
    std::string error;
    SkyDebugView::Set(rain ? "rain" : "day", error);
    if (!bots) {
        for (BotBehavior* bot : FindObjectsOfType<BotBehavior>()) bot->gameObject().SetActive(false);
    }
    runtime->Step(120);
    GlRendererOptions options;
    options.msaaSamples = quality == QualityLevel::High ? 0 : options.msaaSamples;
    options.quality = quality;
    options.finishPasses = finish;
    options.viewScale = viewScale;
    options.drawToWindow = !keepFrames;
    GlRenderer renderer(options);
    for (int i = 0; i < 5; ++i) {  // uploads and first-frame work out of the way
        runtime->Step();
        renderer.DrawFrame(runtime->world(), kWidth, kHeight);
        SDL_GL_SwapWindow(stage.window);
    }
    double frame = 0.0, cpu = 0.0, step = 0.0, own = 0.0, driver = 0.0, draws = 0.0, triangles = 0.0;
    GlPassTimes passes;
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
        triangles += s.triangles + s.shadowTriangles;
        passes.shadow += s.passes.shadow;
        passes.opaque += s.passes.opaque;
        passes.sky += s.passes.sky;
        passes.transparent += s.passes.transparent;
        passes.effects += s.passes.effects;
        passes.post += s.passes.post;
        passes.ui += s.passes.ui;
        passes.copy += s.passes.copy;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n;
    state.counters["fps"] = 1000.0 * n / frame;
    state.counters["render_cpu_ms"] = cpu / n;
    // The game thread's parts: the simulation step, the renderer's own work, the driver's vertex
    // work inside draw calls; and the draw calls themselves.
    state.counters["step_ms"] = step / n;
    state.counters["own_ms"] = own / n;
    state.counters["driver_ms"] = driver / n;
    state.counters["draws"] = draws / n;
    state.counters["triangles"] = triangles / n;
    if (finish) {
        state.counters["p_shadow"] = passes.shadow / n;
        state.counters["p_opaque"] = passes.opaque / n;
        state.counters["p_sky"] = passes.sky / n;
        state.counters["p_transparent"] = passes.transparent / n;
        state.counters["p_effects"] = passes.effects / n;
        state.counters["p_post"] = passes.post / n;
        state.counters["p_ui"] = passes.ui / n;
        state.counters["p_copy"] = passes.copy / n;
    }
    // VERDANT_BENCH_SCREENSHOTS=DIR keeps each run's last frame there, to see what was measured.
    if (const char* dir = std::getenv("VERDANT_BENCH_SCREENSHOTS"); dir && *dir) {
        renderer.CaptureNextFrame();
        renderer.DrawFrame(runtime->world(), kWidth, kHeight);
        renderer.SaveScreenshot(std::string(dir) + "/" + std::string(QualityName(quality)) + "_world" +
                                std::to_string(world) + (garden > 0 ? "_garden" : "") + ".png");
    }
    std::string scaled = viewScale != 1.0f ? ", view at " + std::to_string(std::lround(100.0f * viewScale)) + " % of the level's" : "";
    state.SetLabel(std::string(QualityName(quality)) + scaled + ", " + (bots ? "bots walking" : "no bots") +
                   (rain ? ", rain" : ", clear day") + (garden > 0 ? ", big garden" : "") +
                   (keepFrames ? ", every frame kept and copied" : "") + (finish ? ", passes waited for" : ""));
    runtime.reset();
    SceneManager::ClearRegistry();
}

// The living world's cost: world 0 neither, 1 bots, 2 rain, 3 both; at High without multisampling
// (quality 2) and at Low (quality 0, what a software rasteriser draws at).
void BM_GardenViewFrame(benchmark::State& state) {
    RunGardenView(state, static_cast<int>(state.range(0)), static_cast<QualityLevel>(state.range(1)), false, 0);
}
BENCHMARK(BM_GardenViewFrame)->ArgNames({"world", "quality"})->ArgsProduct({{0, 1, 2, 3}, {2, 0}})
    ->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The fresh garden view (bots walking, a clear day) at each quality level: quality 0 Low, 1 Medium,
// 2 High; finish 1 waits for each pass to time it.
void BM_GardenViewQuality(benchmark::State& state) {
    RunGardenView(state, 1, static_cast<QualityLevel>(state.range(0)), state.range(1) != 0, 0);
}
BENCHMARK(BM_GardenViewQuality)->ArgNames({"quality", "finish"})->Args({0, 0})->Args({2, 0})->Args({0, 1})->Args({2, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Low with the 3D view stepped down as automatic quality does on a slow device: scale 80 gives 60 %
// of the window, 67 50 % (the floor), 53 40 % (the floor with a few rasteriser threads).
void BM_GardenViewLowScaled(benchmark::State& state) {
    RunGardenView(state, 1, QualityLevel::Low, state.range(1) != 0, 0, static_cast<float>(state.range(0)) / 100.0f);
}
BENCHMARK(BM_GardenViewLowScaled)->ArgNames({"scale", "finish"})->ArgsProduct({{80, 67, 53}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Low at 40 % as above with every frame drawn into the renderer's own frame and copied to the window
// (what a screenshot frame costs, and every frame did before frames went straight to the window).
void BM_GardenViewLowKeptFrame(benchmark::State& state) {
    RunGardenView(state, 1, QualityLevel::Low, state.range(0) != 0, 0, 0.53f, true);
}
BENCHMARK(BM_GardenViewLowKeptFrame)->ArgName("finish")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The big garden (2 x 22 x 22 = 968 plants with their fruit) in the garden view at Low.
void BM_BigGardenView(benchmark::State& state) {
    RunGardenView(state, 1, static_cast<QualityLevel>(state.range(0)), false, 22);
}
BENCHMARK(BM_BigGardenView)->ArgName("quality")->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The big garden at Low with the 3D view stepped down as automatic quality does (scale 67: 50 % of
// the window, where the game settles on a software rasteriser).
void BM_BigGardenViewLowScaled(benchmark::State& state) {
    RunGardenView(state, 1, QualityLevel::Low, false, 22, static_cast<float>(state.range(0)) / 100.0f);
}
BENCHMARK(BM_BigGardenViewLowScaled)->ArgName("scale")->Arg(67)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace verdant
