// src/app/Version.h
// The game's version, as `verdant --version` prints it and the log's first line names it.
#pragma once

namespace verdant {

/// The version of this build of the game.
/// (The build sets VERDANT_VERSION from the project's version, so the package and the game agree.)
inline constexpr const char* kGameVersion = VERDANT_VERSION;

}  // namespace verdant
