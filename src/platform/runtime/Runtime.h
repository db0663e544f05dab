// src/platform/runtime/Runtime.h
// Puts a game together: the world and its frame loop with every engine service (input, UI events,
// physics, navigation, animation, audio, render data, outside clients), the player's settings store
// in the profile folder, and the clocks. The desktop game and the headless runner each own one; every test of a
// game behaviour makes one on a temporary profile folder and drives frames with a chosen step.
//
// Pending settings are written at the end of every frame that changed something, when the game is
// paused or sent to the background, and at quit; the write-ahead log is folded into the database
// only while paused and at quit, never on a frame the player waits on.
#pragma once

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

#include <memory>
#include <string>

namespace verdant {

/// How a runtime starts.
struct RuntimeOptions {
    std::string profileFolder;      ///< where the settings database lives; empty: memory only
    bool logToFile = false;         ///< also write the log to <profile>/verdant.log
    double frameStep = 1.0 / 60.0;  ///< real seconds per frame for Step()
};

/// A world with its settings store and clocks, ready to run frames.
class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The world this runtime runs (also the current world while the runtime lives).
    World& world() { return gameWorld; }
    /// The settings store (also what `settings` forwards to while the runtime lives).
    SettingsStore& store() { return settingsStore; }
    /// The options it was made with.
    const RuntimeOptions& options() const { return opts; }

    /// Runs frames of the fixed frame step.
    void Step(int frames = 1);
    /// Runs one frame that took dt real seconds.
    void RunFrame(double dt);
    /// Runs frames of the fixed step until at least seconds of real time have passed.
    void RunFor(double seconds);
    /// Tells the game it was paused or sent to the background (true) or came back (false).
    void Pause(bool paused);
    /// Tells the game it came back from the background after secondsAway real seconds
    /// (Application::lastSecondsAway() reads it in the OnApplicationPause(false) calls).
    void Resume(double secondsAway);
    /// Tells the game its window gained or lost the focus.
    void Focus(bool focused);
    /// Makes the quit calls and writes everything pending; the runtime can then be dropped.
    void Quit();
    /// True once Quit was called (by the game or by the runtime's owner).
    bool QuitRequested() const { return gameWorld.QuitRequested(); }

private:
    class SettingsFlush;
    void AddEngineServices();

    RuntimeOptions opts;
    SettingsStore settingsStore;
    World gameWorld;
    std::unique_ptr<SettingsFlush> flush;
    bool quitDone = false;
};

}  // namespace verdant
