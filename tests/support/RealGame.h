// tests/support/RealGame.h
// The real game scene, headless on a profile of the test's, played through the automation script:
// what the tests of whole features start from. Each play is a fresh start of the program on that
// profile (a second play finds what the first one stored).
//
//   int status = -1;
//   const std::string printed = PlayRealGame(folder.Path(), "wait 1\nprint coins\n", {.seed = 11}, status);
//   ASSERT_EQ(status, kScriptOk) << printed;
#pragma once

#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "support/ProfilePresets.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {

/// How a play of the real game starts.
struct RealGameOptions {
    bool touch = false;      ///< the device acts as a phone
    bool noAds = false;      ///< no ad network
    bool pastGuide = false;  ///< the first-run guide counts as finished (tests of other things)
    uint32_t seed = 5;       ///< the engine's random seed
};

/// What a script printed, one answer a line.
inline std::vector<std::string> PrintedLines(const std::string& printed) {
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// Clears what a run of the game leaves in the process's registries and listener lists.
inline void ForgetRealGame() {
    SceneManager::ClearRegistry();
    InventoryManager::OnItemSelected.RemoveAllListeners();
    Money::OnCoinsChanged.RemoveAllListeners();
    Random::ClearQueuedRolls();
}

/// The launch options of a headless test start of the real game on the profile at folder (no log
/// file, no start-up screen).
inline LaunchOptions TestLaunch(const std::string& folder, const RealGameOptions& options) {
    LaunchOptions o;
    o.profileFolder = folder;
    o.headless = true;
    o.logToFile = false;
    o.skipStartup = true;
    o.touch = options.touch;
    o.noAds = options.noAds;
    o.seed = options.seed;
    return o;
}

/// Plays script on a fresh start of the game on the profile at folder, quits it, and returns what the
/// script printed; status gets the script's exit status.
inline std::string PlayRealGame(const std::string& folder, const std::string& script, const RealGameOptions& options,
                                int& status) {
    if (options.pastGuide) SkipFirstRunGuide(folder);
    SceneManager::ClearRegistry();  // the game registers its scenes at every start
    const LaunchOptions o = TestLaunch(folder, options);
    std::ostringstream out;
    {
        GameLaunch launch(o);
        HeadlessScriptDriver driver(launch);
        {
            ScriptRunner runner(driver, out);
            std::istringstream in(script);
            status = runner.Run(in);
        }
        launch.Quit();
    }
    SceneManager::ClearRegistry();
    return out.str();
}

}  // namespace verdant::test
