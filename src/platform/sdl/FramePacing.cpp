/*
 * Picks a frame rate from the window's state and turns a rate into sleeps between frames. Wait
 * reads the clock, NextSleep works out the sleep from the stored frameStart and moves it on, then
 * Wait sleeps. Because sleeps are measured from that schedule, not from the last wake-up, small
 * delays do not add up.
 */
#include "platform/sdl/FramePacing.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace verdant {

namespace {
// Rates at or above this are treated as unlimited (a broken display mode, a typo in a cap).
constexpr int kHighestSensibleRate = 1000;

std::chrono::nanoseconds PeriodOf(double fps) {
    return std::chrono::nanoseconds(static_cast<long long>(std::llround(1e9 / fps)));
}

bool UsableRate(double fps) { return std::isfinite(fps) && fps > 0.0; }
}  // namespace

int TargetFrameRate(const FrameRateState& state) {
    int rate = state.displayRate > 0 && state.displayRate < kHighestSensibleRate ? state.displayRate
                                                                                 : kDefaultFrameRate;
    // Applied before the state limits, so a cap of 10 also holds unfocused, where 20 would
    // otherwise apply.
    if (state.cap > 0) rate = std::min(rate, state.cap);
    if (!state.visible) return std::min(rate, kHiddenFrameRate);
    if (!state.focused) return std::min(rate, kUnfocusedFrameRate);
    return rate;
}

std::chrono::nanoseconds SleepBeforeNextFrame(PaceClock::time_point frameStart, double targetFps,
                                              PaceClock::time_point now, std::chrono::nanoseconds margin) {
    // Must come before PeriodOf, which divides by the rate.
    if (!UsableRate(targetFps)) return std::chrono::nanoseconds(0);
    auto wake = frameStart + PeriodOf(targetFps) - margin;
    return std::max(std::chrono::nanoseconds(0), std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now));
}

std::chrono::nanoseconds FramePacer::NextSleep(double targetFps, PaceClock::time_point now) {
    if (!started) {
        frameStart = now;
        started = true;
    }
    std::chrono::nanoseconds sleep = SleepBeforeNextFrame(frameStart, targetFps, now);
    if (!UsableRate(targetFps)) {
        frameStart = now;
        return sleep;
    }
    std::chrono::nanoseconds period = PeriodOf(targetFps);
    frameStart += period;
    // frameStart is already one period on: at 50 fps (20 ms), a call 45 ms after the old start is
    // 25 ms past it and restarts, while 35 ms keeps the schedule.
    if (now - frameStart > period) frameStart = now;
    return sleep;
}

void FramePacer::Wait(double targetFps) {
    std::chrono::nanoseconds sleep = NextSleep(targetFps, PaceClock::now());
    if (sleep.count() > 0) std::this_thread::sleep_for(sleep);
}

}  // namespace verdant
