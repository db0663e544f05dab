// src/platform/device/Profile.h
// The player's profile folder, which holds the save, the settings and the log file.
// Picked in this order: --profile DIR, then $VERDANT_PROFILE, then $XDG_DATA_HOME/verdant (only when
// XDG_DATA_HOME is an absolute path), then $HOME/.local/share/verdant, and as a last resort
// ./verdant-profile with a warning. Empty values count as not given.
#pragma once

#include <optional>
#include <string>

namespace verdant {

struct CommandLine;

/// The inputs that decide the profile folder, passed in so the choice can be tested.
struct ProfileOptions {
    std::optional<std::string> profileArgument;  // --profile DIR
    std::optional<std::string> verdantProfile;   // $VERDANT_PROFILE
    std::optional<std::string> xdgDataHome;      // $XDG_DATA_HOME
    std::optional<std::string> home;             // $HOME
};

/// The profile folder these options pick (not created).
std::string ResolveProfileFolder(const ProfileOptions& options);
/// The options from the parsed command line and this process's environment.
ProfileOptions ReadProfileOptions(const CommandLine& commandLine);
/// The profile folder for the parsed command line and this process's environment (not created).
std::string ResolveProfileFolder(const CommandLine& commandLine);

/// Creates the folder and any missing parents with mode 0700 (existing ones are left as they are);
/// true when it exists as a folder afterwards.
bool EnsureFolder(const std::string& path);

}  // namespace verdant
