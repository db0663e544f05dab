// src/platform/sdl/FramePacing.h
// How fast the desktop loop runs and how it waits between frames. The window picks a frame rate
// for its state (the display's rate while the player looks at it, less while it sits behind other
// windows, a trickle while minimised, so the garden keeps growing without burning a core), and the
// pacer sleeps until shortly before the next frame is due. It never spins: waking a little early
// and starting the frame then costs nothing, since the pacer keeps the schedule itself and the
// average rate stays exact.
#pragma once

#include <chrono>

namespace verdant {

/// The clock the desktop loop measures frames with.
using PaceClock = std::chrono::steady_clock;

/// How early the pacer wakes before a frame is due, to absorb the OS's late wake-ups.
inline constexpr std::chrono::nanoseconds kPaceMargin = std::chrono::microseconds(500);

/// Frame rate while focused when the display does not report its rate.
inline constexpr int kDefaultFrameRate = 60;
/// Frame rate while the window is visible but another window has the focus.
inline constexpr int kUnfocusedFrameRate = 20;
/// Frame rate while the window is minimised or hidden (simulating, not drawing).
inline constexpr int kHiddenFrameRate = 5;

/// What the frame rate depends on.
struct FrameRateState {
    bool focused = true;     ///< the window has the keyboard focus
    bool visible = true;     ///< the window is neither minimised nor hidden
    int displayRate = 0;     ///< the display's refresh rate in Hz; 0 when unknown
    int cap = 0;             ///< an upper limit chosen by the player or a test; 0 for none
};

/// The frame rate for this state: the display's rate (or 60) capped, 20 unfocused, 5 hidden.
int TargetFrameRate(const FrameRateState& state);

/// How long to sleep after a frame that started at frameStart, for targetFps frames a second,
/// when the clock reads now: until frameStart + 1/targetFps - margin, and zero when that has
/// passed or the rate is not a positive number.
std::chrono::nanoseconds SleepBeforeNextFrame(PaceClock::time_point frameStart, double targetFps,
                                              PaceClock::time_point now,
                                              std::chrono::nanoseconds margin = kPaceMargin);

/// Keeps the frame schedule of a loop and says how long to sleep before each next frame.
class FramePacer {
public:
    /// The sleep before the next frame at targetFps, the clock reading now; advances the schedule
    /// by one frame (restarting it from now when the loop fell more than a frame behind, so a stall
    /// is not followed by a burst of catch-up frames).
    std::chrono::nanoseconds NextSleep(double targetFps, PaceClock::time_point now);
    /// Forgets the schedule (after the app was away), so the next frame starts a new one.
    void Reset() { started = false; }
    /// Sleeps for NextSleep(targetFps, now()).
    void Wait(double targetFps);

private:
    PaceClock::time_point frameStart;
    bool started = false;
};

}  // namespace verdant
