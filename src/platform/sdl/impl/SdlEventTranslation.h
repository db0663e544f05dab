// src/platform/sdl/impl/SdlEventTranslation.h
// Turns one SDL event into the engine's input events, as a pure function of the event and the
// window's geometry, so every rule can be tested on hand-made events without a display.
// Only the sdl module's own .cpp files and tests include this header (it brings in SDL).
//
// Rules:
//  - Keys by scancode (the physical position), so WASD stays under the same fingers on any layout;
//    the OS's key repeat is dropped (a held key is held, not pressed again).
//  - Mouse and finger positions go to drawable pixels with the origin at the lower-left corner.
//    The mouse reports in window points (fewer than pixels on a high-DPI display): a point is mapped
//    to the centre of the pixels it covers. Fingers report 0..1 over the window.
//  - Mouse events SDL makes up from touches are passed on flagged fromTouch; finger events SDL makes
//    up from the mouse are dropped (the game makes its own in touch mode).
//  - Touch mode (--touch, a desktop acting as a phone): the left button is finger 0 (down, moves
//    while held, up); no mouse button, motion or wheel events reach the game.
//  - Controller sticks read -1..1 with y positive up, triggers 0..1; a controller pulled out lets
//    go of everything it held.
//  - Losing the keyboard focus releases everything held.
#pragma once

#include "platform/input/InputEvent.h"

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

namespace verdant {

/// The window geometry the translation needs.
struct SdlEventContext {
    int windowWidth = 1280;     ///< window size in points (SDL window coordinates)
    int windowHeight = 720;
    int drawableWidth = 1280;   ///< drawable size in pixels
    int drawableHeight = 720;
    bool touchMode = false;     ///< the mouse acts as finger 0
};

/// Commands the window itself acts on, besides passing the keys on to the game.
enum class SdlWindowCommand { None, ToggleFullscreen, Quit, Screenshot };

/// Appends the input events for one SDL event to out; returns how many were appended.
int TranslateSdlEvent(const SDL_Event& event, const SdlEventContext& context, std::vector<InputEvent>& out);
/// The engine key at a scancode, or KeyCode::None for keys the game does not name.
KeyCode KeyCodeForScancode(SDL_Scancode scancode);
/// The engine controller button for an SDL one, if the game names it.
std::optional<ControllerButton> ControllerButtonFor(int sdlButton);
/// The engine controller axis for an SDL one, if the game names it.
std::optional<ControllerAxis> ControllerAxisFor(int sdlAxis);
/// The window command a key press asks for: F11 or Alt+Enter fullscreen, Ctrl+Q quit, F12 screenshot.
SdlWindowCommand WindowCommandFor(const SDL_Event& event);

}  // namespace verdant
