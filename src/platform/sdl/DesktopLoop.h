// src/platform/sdl/DesktopLoop.h
// The desktop game's main loop: events, one frame of the world on the measured real frame time,
// drawing and showing it (unless the window is minimised), then sleeping until the next frame is
// due. It ends when the window is closed, Ctrl+Q is pressed, the game quits, a stop flag (set by a
// signal handler) goes up, or after a set number of frames; the runtime's quit calls then run, so
// the garden and the settings are written.
#pragma once

#include "platform/sdl/FramePacing.h"

#include <csignal>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace verdant {

class DesktopWindow;
class FrameRenderer;
class Runtime;

/// Writes the last drawn frame as an image to path; false when it could not.
using ScreenshotWriter = std::function<bool(const std::string& path)>;

/// How the loop runs.
struct DesktopLoopOptions {
    std::optional<int> maxFrames;                      ///< stop after this many frames (--frames N)
    const volatile std::sig_atomic_t* stopFlag = nullptr;  ///< stop once this reads non-zero
    std::string screenshotFolder;                      ///< where F12 saves (made on first use)
    ScreenshotWriter saveScreenshot;                   ///< how F12 saves; empty: screenshots are off
    float clearColor[3] = {0.55f, 0.75f, 0.92f};       ///< what is drawn without a renderer (a clear sky)
};

/// What a run of the loop did.
struct DesktopLoopResult {
    int frames = 0;       ///< frames the world ran
    int drawnFrames = 0;  ///< frames drawn and shown
    int screenshots = 0;  ///< screenshots written
};

/// The loop one turn at a time, for callers that decide when frames run (the automation script).
/// It makes no quit call: its owner does (Runtime::Quit) when it is done.
class DesktopLoopStepper {
public:
    /// Steps the loop of runtime on an open window; renderer may be null (frames are cleared).
    DesktopLoopStepper(Runtime& runtime, DesktopWindow& window, FrameRenderer* renderer, DesktopLoopOptions options);
    /// Waits until the next frame is due (not before the first), handles the window's events, then
    /// runs, draws and shows one frame; in a phone's background it waits for the return first. False,
    /// with no frame run, once the loop should end (window closed, Ctrl+Q, the game quit, the stop flag).
    bool Step();
    /// What the turns so far did.
    const DesktopLoopResult& result() const { return done; }

private:
    Runtime& rt;
    DesktopWindow& window;
    FrameRenderer* renderer;
    DesktopLoopOptions o;
    DesktopLoopResult done;
    FramePacer pacer;
    PaceClock::time_point lastFrame;
    bool firstFrame = true;
};

/// Runs the loop on an open window until it ends (see the top of this file), then makes the
/// runtime's quit calls. renderer may be null: frames are then cleared to clearColor.
DesktopLoopResult RunDesktopLoop(Runtime& runtime, DesktopWindow& window, FrameRenderer* renderer,
                                 const DesktopLoopOptions& options);

/// The file a screenshot taken at this local time goes to inside folder
/// ("<folder>/verdant-YYYYMMDD-HHMMSS.png", with "-2", "-3", ... when that name is taken).
std::string ScreenshotPath(const std::string& folder, std::time_t when);

}  // namespace verdant
