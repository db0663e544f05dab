#include "app/GameProgram.h"

#include "app/GameLaunch.h"
#include "app/ProfileLock.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "app/Version.h"
#include "app/WindowedScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/device/CommandLine.h"
#include "app/GameRenderer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/DesktopWindow.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace verdant {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

// F12 saves through the OpenGL renderer, which reads the frame from the window's back buffer (the
// loop asks before it swaps the buffers).
ScreenshotWriter ScreenshotWriterFor(FrameRenderer* renderer) {
    auto* gl = dynamic_cast<GlRenderer*>(renderer);
    if (!gl) return {};
    return [gl](const std::string& path) { return gl->SaveScreenshot(path); };
}

DesktopLoopOptions LoopOptions(const CommandLine& cl, const LaunchOptions& launch) {
    DesktopLoopOptions loop;
    loop.maxFrames = cl.frames;
    loop.stopFlag = &stopRequested;
    loop.screenshotFolder = launch.profileFolder + "/screenshots";
    return loop;
}

int RunHeadless(GameLaunch& game, const CommandLine& cl) {
    game.Start();
    Runtime& runtime = game.runtime();
    const int frames = cl.frames.value_or(600);
    int ran = 0;
    while (ran < frames && !stopRequested && !runtime.QuitRequested()) {
        runtime.Step();
        ++ran;
    }
    runtime.Quit();
    Log::Debug("[Headless] Ran " + std::to_string(ran) + " frames.");
    game.Quit();
    return 0;
}

int RunWindowed(GameLaunch& game, const CommandLine& cl) {
    game.Start();
    DesktopWindowOptions windowOptions;
    windowOptions.touchMode = cl.touch;
    DesktopWindow window(game.runtime(), windowOptions);
    if (!window.Open()) {
        Log::Error("[Desktop] No window could be opened; for a run without a display use --headless.");
        game.Quit();
        return 1;
    }
    // Made after the window (it needs the GL context) and dropped before it (it frees GL objects).
    std::unique_ptr<FrameRenderer> renderer = MakeGameRenderer();
    if (!renderer) Log::Error("[Desktop] The OpenGL renderer could not start; frames are cleared only.");
    DesktopLoopOptions loop = LoopOptions(cl, game.options());
    loop.saveScreenshot = ScreenshotWriterFor(renderer.get());
    RunDesktopLoop(game.runtime(), window, renderer.get(), loop);
    renderer.reset();
    window.Close();
    game.Quit();
    return 0;
}

int RunScript(GameLaunch& game, const CommandLine& cl, bool headless) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (*cl.script != "-") {
        file.open(*cl.script);
        if (!file) {
            std::cout << "{\"error\":\"cannot read the script file\",\"line\":0}" << std::endl;
            Log::Error("[Script] Cannot read the script " + *cl.script);
            return kScriptFailed;
        }
        in = &file;
    }
    // A driving program that goes away must not kill the game mid-frame: the run then ends at the
    // end of its input with the normal quit.
    std::signal(SIGPIPE, SIG_IGN);
    int status = kScriptOk;
    if (headless) {
        HeadlessScriptDriver driver(game, &stopRequested);
        ScriptRunner runner(driver, std::cout);
        status = runner.Run(*in);
        // The quit calls see the script's clock, as every other frame of the run did.
        game.Quit();
    } else {
        WindowedScriptDriver driver(game, LoopOptions(cl, game.options()));
        if (!driver.Open()) {
            game.Quit();
            return 1;
        }
        ScriptRunner runner(driver, std::cout);
        status = runner.Run(*in);
        if (game.running()) game.runtime().Quit();  // the quit calls while the window is still up
    }
    game.Quit();
    return status;
}

}  // namespace

int RunGameProgram(int argc, char** argv, AppKind kind) {
    const CommandLine cl = ParseCommandLine(argc, argv);
    const std::string program = kind == AppKind::Headless ? "verdant_headless" : "verdant";
    if (cl.help) {
        std::cout << "Verdant " << kGameVersion << ", a gardening game.\n"
                  << CommandLineHelp(program) << ScriptHelp();
        return 0;
    }
    if (cl.version) {
        std::cout << program << " " << kGameVersion << "\n";
        return 0;
    }
    const bool headless = kind == AppKind::Headless || cl.headless;
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    // Past a file-size limit a write fails with an error the store reports and retries; by default
    // the signal would end the game on the spot instead.
    std::signal(SIGXFSZ, SIG_IGN);

    LaunchOptions launch = LaunchOptionsFrom(cl);
    ProfileLock lock;
    if (!launch.profileFolder.empty()) {
        std::string why;
        if (!lock.Acquire(launch.profileFolder, why)) {
            std::cerr << why << std::endl;
            return kProfileBusyStatus;
        }
        if (!why.empty()) std::cerr << "Verdant: " << why << "; a second copy on this profile is not kept out." << std::endl;
    }
    launch.headless = headless;
    GameLaunch game(launch);
    if (cl.script) return RunScript(game, cl, headless);
    return headless ? RunHeadless(game, cl) : RunWindowed(game, cl);
}

}  // namespace verdant
