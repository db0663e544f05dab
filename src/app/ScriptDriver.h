// src/app/ScriptDriver.h
// What the automation script runs against: the game (a GameLaunch) and a way to run its frames.
// Headless runs frames of a fixed 1/60 s; the windowed driver (WindowedScriptDriver.h) runs the
// desktop loop one turn at a time, on real time, drawing into the window.
#pragma once

#include "app/FrameStats.h"
#include "app/GameLaunch.h"

#include <csignal>
#include <optional>
#include <string>

namespace verdant {

/// The game and its frames, as the script runner sees them.
class ScriptDriver {
public:
    virtual ~ScriptDriver() = default;

    /// The game being driven.
    virtual GameLaunch& game() = 0;
    /// Runs one frame; false when the game has ended (it quit, or its window was closed).
    virtual bool RunFrame() = 0;
    /// The real seconds of every frame when fixed (headless); none when frames take real time.
    virtual std::optional<double> fixedStep() const = 0;
    /// Ends the run (with the quit calls, or without them when killed) and starts a new one on the
    /// same profile; false when the new run could not start.
    virtual bool Restart(bool kill) = 0;
    /// Writes the last shown frame to a PNG file; empty on success, else why not.
    virtual std::string Screenshot(const std::string& path) = 0;
    /// The frame rate and what the last frame drew (`print stats`).
    virtual FrameStats Stats() = 0;
    /// True when a press should be a finger on the screen rather than the mouse (--touch).
    bool touch() { return game().options().touch; }
};

/// Runs the game without a window, frames of a fixed 1/60 s (Runtime::Step).
class HeadlessScriptDriver final : public ScriptDriver {
public:
    /// Drives game, starting it when it is not running yet; frames stop once stopFlag reads non-zero.
    explicit HeadlessScriptDriver(GameLaunch& game, const volatile std::sig_atomic_t* stopFlag = nullptr);

    GameLaunch& game() override { return launch; }
    bool RunFrame() override;
    std::optional<double> fixedStep() const override;
    bool Restart(bool kill) override;
    std::string Screenshot(const std::string& path) override;
    /// The CPU time of the game's frames (averaged), nothing drawn.
    FrameStats Stats() override;

private:
    GameLaunch& launch;
    const volatile std::sig_atomic_t* stop;
    double frameMs = 0.0;  // averaged CPU time of Runtime::Step
};

}  // namespace verdant
