// src/app/ScriptRunner.h
// Runs the game's automation script (`verdant --script FILE`) against a ScriptDriver: one command a
// line (ScriptCommand.h), input through the real input path (ScriptedInput), queries answered as one
// JSON object a line on the output stream, flushed at once so another program can drive the game
// through a pipe (`--script -`).
//
// Answers:  {"coins":100}   {"inventory":[{"id":"Carrot Seed","quantity":3,"weight":1.0}],"selected":-1}
//   {"selected":-1}   {"garden":{...what the garden save would store now...}}   {"player":{"x":0.0,"y":0.0,"z":0.0}}
//   {"shop":[{"id":"Carrot Seed","count":4,"price":10,"rarity":"Common"}],"next_restock_s":179.5}
//   {"ads":{"next_inter_s":12.5,"countdown":-1,"banner":true}} (countdown -1: none runs; next_inter_s -1: none pending)
//   {"log":["..."]} (lines logged since the last `print log`)   {"key":"Coins","value":100} (null when absent)
//   {"save":"9f0c2a7d41b3e855"} (after `trace saves`: the store's fingerprint before each commit between frames)
//   {"ui":[{"path":"Canvas/Shop/Buy","text":"Buy","x":0,"y":0,"w":0,"h":0}]}
// A line that is not a command, or a command that cannot be carried out, prints
// {"error":"...","line":N} and ends the run with exit status 2.
//
// Input commands queue their events; the frames that follow deliver them. `key press`, `click`,
// `tap-world` and `ui-click` run the two frames their press and release need, so a query right after
// them sees what they did. With --touch, clicks and taps are a finger on the screen. In a window the
// real pointer and focus changes reach the game too (losing the focus lets go of everything held).
// `wait S` counts the seconds the frames took: frames of 1/60 s headless, real time in a window;
// `wait-for` counts game time (which a slow frame advances by at most a third of a second).
// `wait-for` runs frames until a UI element is shown or a count holds (ScriptWaitFor.h), so a script
// need not guess how long something takes on a slow machine. `restart` and `kill` answer once the
// new game's first frame has run.
//
// While it lives the runner installs its own UTC clock (real time plus `clock advance` steps) and a
// log sink; keep one runner at a time.
#pragma once

#include "app/OffsetUtcClock.h"
#include "app/ScriptCommand.h"
#include "app/ScriptDriver.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Rect.h"

#include <deque>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verdant {

/// Exit status of a script whose lines all ran.
inline constexpr int kScriptOk = 0;
/// Exit status of a script stopped at a bad or failing line.
inline constexpr int kScriptFailed = 2;

/// Runs script lines against a driver, answering on out (see the top of this file).
class GameObject;

class ScriptRunner {
public:
    /// Seconds walk-to holds the keys at most.
    static constexpr double kWalkTimeout = 20.0;
    /// Distance in metres at which walk-to has arrived.
    static constexpr float kWalkArrival = 1.0f;
    /// Log lines kept for the next `print log` at most (the oldest go first).
    static constexpr size_t kMaxLogLines = 10000;

    /// Drives driver (whose game must be running), answering on out.
    ScriptRunner(ScriptDriver& driver, std::ostream& out);
    /// Takes the clock and the log sink back.
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Runs one line (lineNumber counts from 1); false, with the error line printed, when it failed.
    bool RunLine(std::string_view line, int lineNumber);
    /// Runs every line of in until one fails; kScriptOk or kScriptFailed.
    int Run(std::istream& in);

    /// The runner's UTC clock.
    const OffsetUtcClock& clock() const { return utc; }

private:
    class LogCollector : public LogSink {
    public:
        void Write(LogLevel level, std::string_view text) override;
        std::deque<std::string> lines;
    };

    bool Execute(const ScriptCommand& c, std::string& error);
    bool Print(const ScriptCommand& c, std::string& error);
    bool WaitFor(const ScriptCommand& c, std::string& error);
    void WatchCommits();
    bool Frames(int count, std::string& error);
    bool Seconds(double seconds, std::string& error);
    bool Press(Vec2 screen, std::string& error);
    bool WalkTo(Vec3 target, std::string& error);
    bool ClickUi(const std::string& path, std::string& error);
    void ListUi();
    std::vector<std::pair<GameObject*, Rect>> ClickableUi();
    bool UiShown(const std::string& path);
    void SetHeldKeys(const std::set<KeyCode>& wanted);
    ScriptedInput& input();
    void Emit(const std::string& json);

    ScriptDriver& driver;
    std::ostream& out;
    OffsetUtcClock utc;
    LogCollector log;
    std::unique_ptr<ScriptedInput> scripted;
    int inputForStart = -1;          // the start the scripted input was made for
    std::set<KeyCode> walkKeys;      // movement keys walk-to holds down
    bool ended = false;              // the game ended by itself; only restart and kill go on
    bool tracingSaves = false;       // `trace saves` is on
    int commitsToDeath = 0;          // die-before-commit: commits left before the process kills itself
};

}  // namespace verdant
