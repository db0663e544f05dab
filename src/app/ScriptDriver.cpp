#include "app/ScriptDriver.h"

namespace verdant {

HeadlessScriptDriver::HeadlessScriptDriver(GameLaunch& game, const volatile std::sig_atomic_t* stopFlag)
    : launch(game), stop(stopFlag) {
    if (!launch.running()) launch.Start();
}

bool HeadlessScriptDriver::RunFrame() {
    if (!launch.running() || (stop && *stop != 0)) return false;
    Runtime& rt = launch.runtime();
    if (rt.QuitRequested()) return false;
    rt.Step();
    return true;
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
