// src/platform/input/KeyCode.h
// Names of the keys, mouse-free controller buttons and sticks the game reads.
//
// Letter, digit and punctuation key codes name PHYSICAL key positions as they sit on a US layout:
// KeyCode::W is "the key left of E on the top letter row", whatever letter the player's layout prints
// on it. The backend reports physical positions (scancodes), so WASD movement sits under the same
// fingers on AZERTY or Dvorak keyboards. Code that wants the typed character must use text input,
// not key codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace verdant {

/// A physical keyboard key (US-layout position names).
enum class KeyCode : uint8_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Escape, Return, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count
};

/// Number of key codes, for tables indexed by key.
constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// A button of a game controller, by position (A is the bottom face button).
enum class ControllerButton : uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

/// Number of controller buttons.
constexpr int kControllerButtonCount = static_cast<int>(ControllerButton::Count);

/// An analog axis of a game controller. Sticks read -1..1 with positive right and UP; triggers 0..1.
enum class ControllerAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Number of controller axes.
constexpr int kControllerAxisCount = static_cast<int>(ControllerAxis::Count);

/// The key's name as scripts write it ("W", "Alpha1", "F12", "Space", "LeftShift"); "None" for None.
std::string_view KeyCodeName(KeyCode key);
/// The key with that name, ignoring case; None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace verdant
