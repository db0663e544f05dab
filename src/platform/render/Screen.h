// src/platform/render/Screen.h
// Size of the game's screen in pixels and its density. The window backend sets it when the window
// opens or changes; headless runs keep 1280 x 720 at 96 dpi unless a test sets another size.
#pragma once

namespace verdant::Screen {

/// Width of the drawable area in pixels.
int width();
/// Height of the drawable area in pixels.
int height();
/// Pixels per inch of the display.
float dpi();
/// Set by the window backend (or a test) when the drawable size changes; sizes below 1 become 1.
void SetSize(int width, int height);
/// Set by the window backend from the display (values below 1 become 96).
void SetDpi(float dpi);

}  // namespace verdant::Screen
