// src/platform/device/CommandLine.h
// The options the game's executables understand. Options take their value as the next argument
// or after '=' (--frames 600, --frames=600); anything not understood is kept and warned about,
// so a typo never stops the game from starting. CommandLineHelp() is what --help prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace verdant {

/// The parsed command line.
struct CommandLine {
    std::optional<std::string> profile;  // --profile DIR: the player's profile folder
    bool touch = false;                  // --touch: a desktop build acts as a phone
    bool noAudio = false;                // --no-audio: the game runs silently
    bool headless = false;               // --headless: no window and no sound
    bool noAds = false;                  // --no-ads: no ad network (no ad is ever shown)
    std::optional<std::string> script;   // --script FILE: the automation script to run
    std::optional<int> frames;           // --frames N: stop after N frames (N >= 0)
    std::optional<uint32_t> seed;        // --seed N: the engine's random seed (0 to 4294967295)
    bool help = false;                   // --help: print the options and exit
    bool version = false;                // --version: print the version and exit
    bool creator = false;                // --creator: the developer's creator mode (debug keys)
    std::vector<std::string> unknown;    // arguments not understood, in order
};

/// Reads argv[1..argc-1]; unknown arguments and bad values get a warning each.
CommandLine ParseCommandLine(int argc, const char* const* argv);

/// The option list --help prints, one option a line, for the program called programName.
std::string CommandLineHelp(const std::string& programName);

}  // namespace verdant
