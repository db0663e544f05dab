// src/app/Version.h
// The game's version, as `verdant --version` prints it and the log's first line names it.
#pragma once

namespace verdant {

/// The version of this build of the game.
inline constexpr const char* kGameVersion = "0.1.0";

}  // namespace verdant
