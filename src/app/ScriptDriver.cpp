/*
 * Steps the game one frame at a time without a window and times each step for the stats. The
 * launch and the stop flag are held by reference and pointer, so both must outlive the driver.
 */
#include "app/ScriptDriver.h"

#include "platform/runtime/QualitySetting.h"

#include <chrono>

namespace verdant {

HeadlessScriptDriver::HeadlessScriptDriver(GameLaunch& game, const volatile std::sig_atomic_t* stopFlag)
    : launch(game), stop(stopFlag) {
    if (!launch.running()) launch.Start();
}

bool HeadlessScriptDriver::RunFrame() {
    // Tested before the runtime is fetched, so an ended run is never stepped; a null stop flag is
    // simply ignored.
    if (!launch.running() || (stop && *stop != 0)) return false;
    Runtime& rt = launch.runtime();
    if (rt.QuitRequested()) return false;
    auto t0 = std::chrono::steady_clock::now();
    rt.Step();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The first timing seeds the average, then each frame moves it a thirtieth of the way: from 10
    // ms, a 40 ms frame gives 11 ms.
    frameMs = frameMs <= 0.0 ? ms : frameMs + (ms - frameMs) * (1.0 / 30.0);
    return true;
}

FrameStats HeadlessScriptDriver::Stats() {
    FrameStats s;
    s.frameMs = frameMs;
    s.fps = frameMs > 0.0 ? 1000.0 / frameMs : 0.0;
    s.quality = StoredQuality().value_or(QualityLevel::High);
    return s;
}

std::optional<double> HeadlessScriptDriver::fixedStep() const {
    if (!launch.running()) return std::nullopt;
    return launch.runtime().options().frameStep;
}

bool HeadlessScriptDriver::Restart(bool kill) {
    if (kill) {
        launch.Kill();
    } else {
        launch.Quit();
    }
    launch.Start();
    return launch.running();
}

std::string HeadlessScriptDriver::Screenshot(const std::string&) {
    return "screenshot needs the window (run without --headless)";
}

}  // namespace verdant
