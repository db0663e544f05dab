// tests/support/ProfilePresets.h
// Profiles prepared before a game starts on them, for tests of things other than a first run.
#pragma once

#include "platform/settings/SettingsStore.h"

#include <string>

namespace verdant::test {

/// Marks the first-run guide as finished in the profile at folder, so a test of something else
/// starts with every gameplay button on screen (the guide hides those its current step does not need).
inline void SkipFirstRunGuide(const std::string& folder) {
    SettingsStore store;
    store.Open(folder);
    store.SetInt("first_open_tutor", 1);
    store.Flush();
}

}  // namespace verdant::test
