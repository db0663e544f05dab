// What a frame costs the OpenGL renderer: a garden of 10,000 fruit (small meshes of five kinds in
// two colours, on a lawn under a sky) drawn with instanced batching and with one draw call per fruit,
// against the floor of a frame with nothing to draw. Runs in one process with a hidden 1280 x 720
// window (under xvfb-run on a machine without a display). The same 10,000 as plain cubes give a
// figure to set against other measurements of the machine.
//
// Counters per frame: frame_ms is DrawFrame plus the buffer swap (which waits for the picture);
// cpu_ms is DrawFrame until its last GL call was issued (no finish, no swap);
// own_ms is cpu_ms without the time spent inside draw calls and frame copies, where a software
// driver such as llvmpipe shades vertices and waits for its rasteriser (work a GPU does itself);
// collect_ms, prepare_ms and submit_ms split cpu_ms into the scene walk, culling and batching, and
// issuing GL calls (driver time included).
#include "platform/core/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Render.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace verdant {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFruit = 10000;

// The window and context, made once for every benchmark of the process.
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
        window = SDL_CreateWindow("render bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetSwapInterval(0);
    }
};

// The garden: fruit on a 100 x 100 grid over 50 x 50 metres, seen from above at an angle (the far
// rows and the sides fall outside the view and are culled).
void BuildGarden(bool shadows, bool cubes) {
    auto lawn = Meshes::Plane(Vec2(80.0f, 80.0f));
    Meshes::Paint(*lawn, Color(0.48f, 0.79f, 0.31f));
    GameObject& ground = GameObject::Create("Lawn");
    MeshRenderer& lawnRenderer = ground.AddComponent<MeshRenderer>();
    lawnRenderer.mesh = lawn;
    lawnRenderer.SetSharedMaterial(std::make_shared<Material>());

    MeshPtr kinds[] = {
        Meshes::Flat(*Meshes::Icosphere(0.12f, 0)),   // tomato, 20 triangles
        Meshes::Sphere(0.11f, 8, 5),                  // apple, 64
        Meshes::Flat(*Meshes::Cone(0.08f, 0.2f, 6)),  // pepper, 12
        Meshes::Box(Vec3(0.15f, 0.15f, 0.15f)),       // squash, 12
        Meshes::Flat(*Meshes::Icosphere(0.07f, 0)),   // berry, 20
    };
    MaterialPtr colours[] = {std::make_shared<Material>(), std::make_shared<Material>()};
    colours[0]->color = Color(0.95f, 0.25f, 0.15f);
    colours[1]->color = Color(0.98f, 0.80f, 0.20f);
    for (int i = 0; i < kFruit; ++i) {
        GameObject& go = GameObject::Create("Fruit");
        go.transform().SetPosition(Vec3(-25.0f + 0.5f * static_cast<float>(i % 100), 0.12f,
                                        -10.0f + 0.5f * static_cast<float>(i / 100)));
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = cubes ? kinds[3] : kinds[i % 5];
        r.SetSharedMaterial(colours[(i / 5) % 2]);
    }

    RenderSettings& settings = RenderSettings::current();
    settings.skybox = std::make_shared<Material>("Skybox/Procedural");
    GameObject& sunObject = GameObject::Create("Sun");
    sunObject.transform().SetRotation(Euler(50.0f, -30.0f, 0.0f));
    Light& sun = sunObject.AddComponent<Light>();
    sun.shadows = shadows ? LightShadows::Soft : LightShadows::None;

    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(Vec3(0.0f, 14.0f, -22.0f));
    eye.transform().LookAt(Vec3(0.0f, 0.0f, 8.0f));
    eye.AddComponent<Camera>();
}

// Cubes (one mesh, 12 triangles) are there to compare with other measurements of this machine.
enum Scene { kFloor = 0, kBatched = 1, kPerObject = 2, kCubesBatched = 3, kCubesPerObject = 4 };

void BM_RenderFrame(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (!stage.context) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    auto scene = static_cast<Scene>(state.range(0));
    bool shadows = state.range(1) != 0;
    World world;
    world.MakeCurrent();
    Screen::SetSize(kWidth, kHeight);
    bool cubes = scene == kCubesBatched || scene == kCubesPerObject;
    if (scene != kFloor) BuildGarden(shadows, cubes);
    GlRendererOptions options;
    options.msaaSamples = 0;
    options.batching = scene != kPerObject && scene != kCubesPerObject;
    GlRenderer renderer(options);
    world.RunFrame(1.0 / 60.0);
    for (int i = 0; i < 3; ++i) {  // uploads and first-frame work out of the way
        renderer.DrawFrame(world, kWidth, kHeight);
        SDL_GL_SwapWindow(stage.window);
    }
    double frame = 0, cpu = 0, own = 0, collect = 0, prepare = 0, submit = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        renderer.DrawFrame(world, kWidth, kHeight);
        SDL_GL_SwapWindow(stage.window);
        frame += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const GlFrameStats& s = renderer.stats();
        cpu += s.cpuMs;
        own += s.ownMs();
        collect += s.collectMs;
        prepare += s.prepareMs;
        submit += s.submitMs;
    }
    double n = static_cast<double>(state.iterations());
    const GlFrameStats& s = renderer.stats();
    state.counters["frame_ms"] = frame / n;
    state.counters["cpu_ms"] = cpu / n;
    state.counters["own_ms"] = own / n;
    state.counters["collect_ms"] = collect / n;
    state.counters["prepare_ms"] = prepare / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["draws"] = s.drawCalls;
    state.counters["drawn"] = s.instancesDrawn;
    state.counters["culled"] = s.instancesCulled;
    const char* labels[] = {"floor: clear, blit, swap", "10k fruit, batched", "10k fruit, a draw each",
                            "10k cubes, batched", "10k cubes, a draw each"};
    state.SetLabel(labels[scene]);
}

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"scene", "shadows"})
    ->Args({kFloor, 0})
    ->Args({kBatched, 0})
    ->Args({kPerObject, 0})
    ->Args({kBatched, 1})
    ->Args({kPerObject, 1})
    ->Args({kCubesBatched, 0})
    ->Args({kCubesPerObject, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace verdant
