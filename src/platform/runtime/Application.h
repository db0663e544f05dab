// src/platform/runtime/Application.h
// The application as the game sees it: asking to quit, and whether it is focused, paused in the
// background, and for how long it was away. The runtime and its window backend keep these up to date.
#pragma once

namespace verdant::Application {

/// Asks the game to quit at the end of this frame (the quit calls run, then the store is written).
void Quit();
/// True while the window has the keyboard focus (always true headless).
bool isFocused();
/// True while the app is paused in the background (a phone's home button, a minimised window).
bool isPaused();
/// Real seconds the app spent paused in the background before its last return; 0 before any.
double lastSecondsAway();

/// Kept by the runtime; not for game code.
void SetFocused(bool focused);
/// Kept by the runtime; not for game code.
void SetPaused(bool paused, double secondsAway);

}  // namespace verdant::Application
