/*
 * Drives the game one turn at a time: wait for the pacer, poll the window, run a world frame on
 * the measured time, then draw and swap if the window can be seen. DesktopLoopStepper keeps the
 * timing state between turns. RunDesktopLoop repeats its Step until that returns false or the
 * frame limit is reached, then makes the quit calls. Screenshot requests are served inside a drawn
 * turn.
 */
#include "platform/sdl/DesktopLoop.h"

#include "platform/device/Profile.h"
#include "platform/log/Log.h"
#include "platform/render/FrameRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/FramePacing.h"

#include <ctime>
#include <filesystem>
#include <thread>
#include <utility>

namespace verdant {

namespace {

bool StopAsked(const DesktopLoopOptions& o) { return o.stopFlag && *o.stopFlag != 0; }

void TakeScreenshot(const DesktopLoopOptions& o, DesktopLoopResult& result) {
    if (!o.saveScreenshot || o.screenshotFolder.empty()) {
        Log::Warning("[DesktopLoop] Screenshots need the OpenGL renderer; none was taken.");
        return;
    }
    if (!EnsureFolder(o.screenshotFolder)) {
        Log::Warning("[DesktopLoop] Could not make the screenshot folder " + o.screenshotFolder);
        return;
    }
    std::string path = ScreenshotPath(o.screenshotFolder, std::time(nullptr));
    if (o.saveScreenshot(path)) {
        ++result.screenshots;
        Log::Debug("[DesktopLoop] Screenshot saved to " + path);
    } else {
        Log::Warning("[DesktopLoop] Could not save the screenshot " + path);
    }
}

}  // namespace

std::string ScreenshotPath(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = folder + "/verdant-" + stamp;
    std::string path = base + ".png";
    std::error_code ignored;
    // Stops at the first free name: with the plain name and -2 taken, the result ends in -3.png. A
    // failing exists check reads as free, so it ends the search instead of throwing.
    for (int n = 2; std::filesystem::exists(path, ignored) && n < 1000; ++n) {
        path = base + "-" + std::to_string(n) + ".png";
    }
    return path;
}

DesktopLoopStepper::DesktopLoopStepper(Runtime& runtime, DesktopWindow& w, FrameRenderer* r,
                                       DesktopLoopOptions options)
    : rt(runtime), window(w), renderer(r), o(std::move(options)), lastFrame(PaceClock::now()) {}

bool DesktopLoopStepper::Step() {
    // Sleeping before polling lets the frame see input that arrived during the wait.
    if (!firstFrame && !rt.QuitRequested()) pacer.Wait(window.TargetFrameRate());
    while (true) {
        if (!window.isOpen()) return false;
        window.PollEvents();
        if (StopAsked(o) || window.closeRequested() || rt.QuitRequested()) return false;
        if (!window.inBackground()) break;
        // A phone that has not suspended the process yet: no frames until the app is back.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kHiddenFrameRate));
    }

    PaceClock::time_point now = PaceClock::now();
    bool resumed = window.TakeResumed();
    // The pacer's schedule dates from before the stay in the background, so it starts afresh.
    if (resumed) pacer.Reset();
    // The time away was reported to the game already; it does not also become one long frame.
    double dt = firstFrame || resumed ? 1.0 / window.TargetFrameRate()
                                        : std::chrono::duration<double>(now - lastFrame).count();
    // Measured from frame start to frame start, so the next dt includes this turn's work, swap and
    // the wait after it.
    lastFrame = now;
    firstFrame = false;
    rt.RunFrame(dt);
    ++done.frames;

    if (window.ShouldDraw()) {
        if (renderer) {
            renderer->DrawFrame(rt.world(), window.drawableWidth(), window.drawableHeight());
        } else {
            window.Clear(o.clearColor[0], o.clearColor[1], o.clearColor[2]);
        }
        // Sits between drawing and swapping, since the back buffer's content is undefined after a
        // swap. While nothing is drawn, the request stays pending.
        if (window.TakeScreenshotRequest()) TakeScreenshot(o, done);
        // A swap with vsync can block, so the renderer is told how long it took, in milliseconds.
        PaceClock::time_point beforeSwap = PaceClock::now();
        window.Swap();
        if (renderer) {
            renderer->FrameShown(std::chrono::duration<double, std::milli>(PaceClock::now() - beforeSwap).count());
        }
        ++done.drawnFrames;
    }
    return true;
}

DesktopLoopResult RunDesktopLoop(Runtime& rt, DesktopWindow& window, FrameRenderer* renderer,
                                 const DesktopLoopOptions& o) {
    DesktopLoopStepper loop(rt, window, renderer, o);
    Log::Debug("[DesktopLoop] Running.");
    // The limit is tested before the step, so a maxFrames of 0 runs no frame.
    while (!(o.maxFrames && loop.result().frames >= *o.maxFrames) && loop.Step()) {
    }
    rt.Quit();
    Log::Debug("[DesktopLoop] Stopped after " + std::to_string(loop.result().frames) + " frames.");
    return loop.result();
}

}  // namespace verdant
