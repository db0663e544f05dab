// Whether these tests have a display to open windows on (Xvfb in CI).
#pragma once

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

namespace verdant::testing {

/// Empty when a real display is there; else why not, for the skip message. Without a display SDL
/// falls back to its offscreen driver, whose screen is not one a player has: tests skip then.
/// SDL's video stays up afterwards, as the window keeps it (drivers leak when unloaded).
inline std::string MissingDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::string("No display to test on (run the tests under xvfb-run): ") + SDL_GetError();
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        return "No display to test on (run the tests under xvfb-run): SDL found only its " + driver + " driver";
    }
    return "";
}

}  // namespace verdant::testing
