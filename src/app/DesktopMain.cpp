// The desktop game: a window with the GPU, the player's input and the sound card, running the
// game's scenes on real time. Shares everything but the backends with the headless runner.
//
//   verdant [--profile DIR] [--frames N] [--touch] [--no-audio]
//
// --frames N quits after N frames (smoke runs under Xvfb); --touch makes the desktop act as a
// phone (touch controls, the mouse as a finger). SIGTERM and SIGINT quit cleanly, like closing the
// window: the quit calls run and everything is written.
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/CommandLine.h"
#include "platform/device/Device.h"
#include "platform/device/Profile.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/render/FrameRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/ui/EventSystem.h"

#if __has_include("platform/gl/GlRenderer.h")
#include "platform/gl/GlRenderer.h"
#define VERDANT_HAS_GL_RENDERER 1
#endif
#if __has_include("platform/gl/DemoScene.h")
#include "platform/gl/DemoScene.h"
#define VERDANT_HAS_DEMO_SCENE 1
#endif

// On phones SDL owns the process entry and calls the game's main through this header's renaming.
#include <SDL2/SDL_main.h>

#include <csignal>
#include <memory>
#include <string>
#include <type_traits>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

// F12 saves through the renderer when it knows how (the OpenGL one reads its frame back).
template <class R>
verdant::ScreenshotWriter ScreenshotWriterFor(R* renderer) {
    if constexpr (requires(R& r, const std::string& path) { r.SaveScreenshot(path); }) {
        if (!renderer) return {};
        return [renderer](const std::string& path) {
            if constexpr (std::is_void_v<decltype(renderer->SaveScreenshot(path))>) {
                renderer->SaveScreenshot(path);
                return true;
            } else {
                return static_cast<bool>(renderer->SaveScreenshot(path));
            }
        };
    } else {
        (void)renderer;
        return {};
    }
}

void BuildFirstScene() {
    using namespace verdant;
    if (SceneManager::SceneCount() > 0) {
        SceneManager::LoadScene(0);
        return;
    }
#if defined(VERDANT_HAS_DEMO_SCENE)
    Log::Debug("[Desktop] No scenes are built into the game yet; showing the renderer's demo scene.");
    BuildDemoScene();
#else
    Log::Debug("[Desktop] No scenes are built into the game yet; running an empty world.");
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace verdant;
    CommandLine cl = ParseCommandLine(argc, argv);
    if (cl.headless) Log::Warning("[Desktop] --headless belongs to verdant_headless; this one opens a window.");
    if (cl.touch) Device::SetPlatformOverride(DevicePlatform::Mobile);
    std::string profile = ResolveProfileFolder(cl);
    if (!EnsureFolder(profile)) Log::Warning("[Desktop] Could not create the profile folder " + profile);

    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    RuntimeOptions options;
    options.profileFolder = profile;
    options.logToFile = true;
    Runtime runtime(options);
    Log::Debug("[Desktop] Verdant; profile " + profile);

    // The event system adds the input system ahead of itself, so input is read first each frame.
    runtime.world().GetOrAddService<EventSystem>();
    runtime.world().GetOrAddService<AudioSystem>().SetBackend(
        MakeDesktopAudioBackend(OpenOptions::FromCommandLine(argc, argv)));

    DesktopWindowOptions windowOptions;
    windowOptions.touchMode = cl.touch;
    DesktopWindow window(runtime, windowOptions);
    if (!window.Open()) {
        Log::Error("[Desktop] No window could be opened; for a run without a display use verdant_headless.");
        runtime.Quit();
        return 1;
    }

    // Made after the window (it needs the GL context) and dropped before it (it frees GL objects).
    std::unique_ptr<FrameRenderer> renderer;
    DesktopLoopOptions loop;
#if defined(VERDANT_HAS_GL_RENDERER)
    renderer = MakeGlRenderer();
    if (!renderer) Log::Error("[Desktop] The OpenGL renderer could not start; frames are cleared only.");
    loop.saveScreenshot = ScreenshotWriterFor(dynamic_cast<GlRenderer*>(renderer.get()));
#else
    Log::Debug("[Desktop] This build has no renderer yet; frames are cleared only.");
#endif

    BuildFirstScene();

    loop.maxFrames = cl.frames;
    loop.stopFlag = &stopRequested;
    loop.screenshotFolder = profile + "/screenshots";
    RunDesktopLoop(runtime, window, renderer.get(), loop);

    renderer.reset();
    window.Close();
    return 0;
}
