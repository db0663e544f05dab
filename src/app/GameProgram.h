// src/app/GameProgram.h
// The game's executables as one program: `verdant` (a window unless --headless) and
// `verdant_headless` (never a window) both parse their command line here and run the game, plain or
// under an automation script (--script FILE, or '-' for standard input).
//
//   verdant [--profile DIR] [--headless] [--script FILE] [--frames N] [--seed N] [--touch] [--no-audio] [--creator]
//   verdant --help | --version
//
// Exit status: 0 after a normal run or a script whose lines all ran, 1 when no window could be
// opened, 2 when a script line was bad or failed (or the script could not be read), 3 when another
// copy of the game runs on the same profile (ProfileLock.h).
#pragma once

namespace verdant {

/// Exit status of a start refused because another copy of the game holds the profile.
inline constexpr int kProfileBusyStatus = 3;

/// Which executable is running.
enum class AppKind {
    Desktop,   ///< `verdant`: opens a window unless --headless
    Headless,  ///< `verdant_headless`: never opens a window
};

/// Runs the program; returns its exit status (see the top of this file).
int RunGameProgram(int argc, char** argv, AppKind kind);

}  // namespace verdant
