// src/app/WindowedScriptDriver.h
// Runs the automation script in the game's window: the desktop loop one turn at a time on real
// time, drawn by the OpenGL renderer, so screenshots show what a player would see. A restart or
// kill closes the window with its run and opens a new one for the next.
#pragma once

#include "app/ScriptDriver.h"
#include "platform/sdl/DesktopLoop.h"

#include <memory>
#include <optional>
#include <string>

namespace verdant {

class DesktopWindow;
class FrameRenderer;

/// The windowed script driver (see the top of this file).
class WindowedScriptDriver final : public ScriptDriver {
public:
    /// Frames Open runs at most while the new window waits for its focus.
    static constexpr int kFocusFrames = 30;

    /// Drives game in a window; call Open before anything else.
    WindowedScriptDriver(GameLaunch& game, DesktopLoopOptions loop);
    /// Closes the window (the game itself is its owner's to quit).
    ~WindowedScriptDriver() override;

    /// Starts the game when it is not running and opens its window with the renderer; false (logged)
    /// when no window can be opened.
    bool Open();

    GameLaunch& game() override { return launch; }
    bool RunFrame() override;
    std::optional<double> fixedStep() const override { return std::nullopt; }
    bool Restart(bool kill) override;
    std::string Screenshot(const std::string& path) override;
    FrameStats Stats() override;

private:
    void CloseWindow();

    GameLaunch& launch;
    DesktopLoopOptions loopOptions;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<FrameRenderer> renderer;  // made after the window, dropped before it
    std::unique_ptr<DesktopLoopStepper> stepper;
};

}  // namespace verdant
