/*
 * Keeps the process's focus and pause state for the game to read, and passes a quit request on to
 * the current world.
 */
#include "platform/runtime/Application.h"

#include "platform/core/World.h"

namespace verdant::Application {

namespace {
// One application per process, like its window.
struct AppState {
    bool focused = true;
    bool paused = false;
    double secondsAway = 0.0;
};
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

void Quit() {
    World& w = World::Current();
    // Deferred so that the frame in progress finishes first.
    w.AtEndOfFrame([&w] { w.Quit(); });
}

bool isFocused() { return S().focused; }
bool isPaused() { return S().paused; }
double lastSecondsAway() { return S().secondsAway; }
void SetFocused(bool focused) { S().focused = focused; }
void SetPaused(bool paused, double secondsAway) {
    S().paused = paused;
    // Stored on the return alone, so the 0 that Runtime passes when pausing cannot wipe the last
    // time away.
    if (!paused) S().secondsAway = secondsAway;
}

}  // namespace verdant::Application
