// src/app/GameLaunch.h
// Starts the game the way every executable does: a runtime on the player's profile with the game's
// own services (the local analytics client, the house ads unless --no-ads or without valid ad
// settings, the sound card unless headless or silenced), the
// engine's random seed, the game's scenes registered, and the first scene loaded. The automation
// script starts straight in the game scene (no loading-screen wait) and can end a run and start
// again on the same profile, either with a normal quit or as if the process had been killed.
//
//   GameLaunch game(LaunchOptionsFrom(commandLine));
//   game.Start();
//   while (!game.runtime().QuitRequested()) game.runtime().Step();
//   game.Quit();
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/device/CommandLine.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace verdant {

class HouseAdClient;
class LocalAnalyticsClient;
namespace Analytics {
class ScopedClient;
}
namespace Ads {
class ScopedClient;
}

/// How the game starts.
struct LaunchOptions {
    std::string profileFolder;            ///< the player's profile (settings, analytics, log); empty: memory only
    bool headless = false;                ///< no window and no sound card
    bool noAudio = false;                 ///< no sound card even with a window
    bool touch = false;                   ///< the device acts as a phone
    bool noAds = false;                   ///< no ad network: the built-in null client stays
    std::string adSettingsPath;           ///< the ad settings file; empty: the shipped one (no valid file: no ads)
    bool logToFile = true;                ///< also log to <profile>/verdant.log
    bool skipStartup = false;             ///< load the game scene directly instead of the start-up scene
    bool creator = false;                 ///< the developer's creator mode (debug keys); never for players
    std::optional<uint32_t> seed;         ///< the engine's random seed, set at every start; none: the engine's own
    /// Registers the scenes; empty: the game's own (GameScenes::Register). Called at every start.
    std::function<void()> registerScenes;
    /// Makes the sound card back-end for each start; empty: the desktop one unless headless or noAudio.
    std::function<std::unique_ptr<AudioBackend>()> audioBackend;
};

/// The launch options a command line asks for (the profile folder resolved, not yet created).
LaunchOptions LaunchOptionsFrom(const CommandLine& commandLine);

/// One run of the game at a time on one profile (see the top of this file).
class GameLaunch {
public:
    /// Nothing starts until Start.
    explicit GameLaunch(LaunchOptions options);
    /// Quits a run still going (with the quit calls).
    ~GameLaunch();
    GameLaunch(const GameLaunch&) = delete;
    GameLaunch& operator=(const GameLaunch&) = delete;

    /// Makes the profile folder, the runtime and its services, and loads the first scene; a run still
    /// going is quit first. False when no scene could be loaded (the world then runs empty).
    bool Start();
    /// Makes the quit calls, writes everything and drops the runtime.
    void Quit();
    /// Drops the runtime without any quit call, as when the process is killed: only what the game had
    /// already written survives (settings set since the last frame's end are still flushed).
    void Kill();
    /// True between Start and Quit or Kill.
    bool running() const { return runtimeHolder != nullptr; }
    /// The running game's runtime; only while running().
    Runtime& runtime() { return *runtimeHolder; }
    /// The options it starts with.
    const LaunchOptions& options() const { return opts; }
    /// Runs started so far (restarts count).
    int starts() const { return startCount; }

private:
    void Drop();

    LaunchOptions opts;
    // Declared before the runtime: the game's last events are written before the client goes.
    std::unique_ptr<LocalAnalyticsClient> analytics;
    std::unique_ptr<Analytics::ScopedClient> analyticsInstall;
    std::unique_ptr<HouseAdClient> houseAds;
    std::unique_ptr<Ads::ScopedClient> adsInstall;
    std::unique_ptr<Runtime> runtimeHolder;
    int startCount = 0;
};

}  // namespace verdant
