#include "app/WindowedScriptDriver.h"

#include "app/GameRenderer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/log/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/sdl/DesktopWindow.h"

#include <utility>

namespace verdant {

WindowedScriptDriver::WindowedScriptDriver(GameLaunch& game, DesktopLoopOptions loop)
    : launch(game), loopOptions(std::move(loop)) {}

WindowedScriptDriver::~WindowedScriptDriver() { CloseWindow(); }

bool WindowedScriptDriver::Open() {
    if (!launch.running()) launch.Start();
    DesktopWindowOptions options;
    options.touchMode = launch.options().touch;
    window = std::make_unique<DesktopWindow>(launch.runtime(), options);
    if (!window->Open()) {
        Log::Error("[Script] No window could be opened; run the script with --headless.");
        window.reset();
        return false;
    }
    renderer = MakeGameRenderer();
    if (!renderer) Log::Error("[Script] The OpenGL renderer could not start; frames are cleared only.");
    stepper = std::make_unique<DesktopLoopStepper>(launch.runtime(), *window, renderer.get(), loopOptions);
    // The window system hands the new window its focus a few frames in, and a focus change lets go of
    // everything held: the script's first press must not fall into that. Bounded, for a display that
    // never gives the focus.
    for (int i = 0; i < kFocusFrames && !window->focused(); ++i) {
        if (!stepper->Step()) return false;
    }
    return stepper->Step();
}

void WindowedScriptDriver::CloseWindow() {
    stepper.reset();
    renderer.reset();
    if (window) window->Close();
    window.reset();
}

bool WindowedScriptDriver::RunFrame() {
    if (!stepper || !launch.running()) return false;
    return stepper->Step();
}

bool WindowedScriptDriver::Restart(bool kill) {
    CloseWindow();
    if (kill) {
        launch.Kill();
    } else {
        launch.Quit();
    }
    launch.Start();
    return launch.running() && Open();
}

std::string WindowedScriptDriver::Screenshot(const std::string& path) {
    auto* gl = dynamic_cast<GlRenderer*>(renderer.get());
    if (!gl) return "screenshots need the OpenGL renderer, which did not start";
    // Frames go straight to the window, whose buffer is gone once shown: one more frame is kept.
    gl->CaptureNextFrame();
    if (!RunFrame()) return "could not draw a frame for the screenshot " + path;
    if (!gl->SaveScreenshot(path)) return "could not save a screenshot to " + path + " (no frame shown yet?)";
    return "";
}

FrameStats WindowedScriptDriver::Stats() {
    if (auto* gl = dynamic_cast<GlRenderer*>(renderer.get())) return StatsOf(*gl);
    return FrameStats{};
}

}  // namespace verdant
