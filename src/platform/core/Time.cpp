/*
 * Reads and sets the clock of the current world, looked up anew at each call, so the values follow
 * a change of current world.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

#include <algorithm>

namespace verdant::Time {

namespace {
const FrameClock& C() { return World::Current().clock(); }
}  // namespace

float time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
double timeAsDouble() { return C().inFixedStep ? C().fixedTime : C().time; }
float deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float unscaledDeltaTime() { return C().unscaledDeltaTime; }
float unscaledTime() { return static_cast<float>(C().unscaledTime); }
double realtimeSinceStartup() { return C().unscaledTime; }
float fixedTime() { return static_cast<float>(C().fixedTime); }
float fixedDeltaTime() { return C().fixedDeltaTime; }
// The floor bounds the physics steps one frame can need: a full 1/3 s frame at normal speed takes
// about 333 steps of 0.001 s.
void SetFixedDeltaTime(float seconds) { World::Current().clock().fixedDeltaTime = std::max(seconds, 0.001f); }
float timeScale() { return C().timeScale; }
void SetTimeScale(float scale) { World::Current().clock().timeScale = std::max(scale, 0.0f); }
uint64_t frameCount() { return C().frameCount; }

}  // namespace verdant::Time
