// src/platform/core/Time.h
// The clocks of the running world. Game time ("time") is scaled by timeScale and advances once per
// frame by deltaTime, which is capped at maximumDeltaTime (1/3 s) so that a stall does not make the
// game jump. Inside a physics step, time and deltaTime read the fixed-step values.
#pragma once

#include <cstdint>

namespace verdant {

/// The clock state of one world, advanced by the frame loop.
struct FrameClock {
    double time = 0.0;              ///< game time at the start of this frame (scaled)
    double unscaledTime = 0.0;      ///< real seconds the world has run (sum of frame times)
    double fixedTime = 0.0;         ///< game time at the start of the current physics step
    double fixedAccumulator = 0.0;  ///< game time not yet covered by physics steps
    float deltaTime = 0.0f;         ///< scaled frame time
    float unscaledDeltaTime = 0.0f; ///< real frame time, uncapped
    float timeScale = 1.0f;         ///< speed of game time; 0 pauses it
    float fixedDeltaTime = 0.02f;   ///< length of a physics step in game seconds
    float maximumDeltaTime = 1.0f / 3.0f;  ///< cap of one frame's real time before scaling
    uint64_t frameCount = 0;        ///< frames begun so far; the first frame is 1
    bool inFixedStep = false;       ///< true during physics steps
};

namespace Time {
/// Game time in seconds (the physics step's time inside a physics step).
float time();
/// Game time in double precision.
double timeAsDouble();
/// Scaled duration of this frame (the fixed step inside a physics step).
float deltaTime();
/// Real duration of this frame.
float unscaledDeltaTime();
/// Real seconds since the world started running.
float unscaledTime();
/// Real seconds since start-up, for measuring (same as unscaledTime in this engine).
double realtimeSinceStartup();
/// Game time of the current physics step.
float fixedTime();
/// Length of a physics step in seconds.
float fixedDeltaTime();
/// Changes the length of a physics step (values below 0.001 are raised to it).
void SetFixedDeltaTime(float seconds);
/// The speed of game time.
float timeScale();
/// Sets the speed of game time (negative values are taken as 0).
void SetTimeScale(float scale);
/// Frames begun so far.
uint64_t frameCount();
}  // namespace Time

}  // namespace verdant
