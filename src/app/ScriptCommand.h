// src/app/ScriptCommand.h
// One line of the game's automation script, parsed. A line holds one command of words separated by
// blanks; a line whose first word starts with '#' is a comment, and so is everything from a word
// starting with '#' on, except in the two commands that take the rest of the line as it is
// (`store set-string KEY VALUE` and `ui-click PATH`, since texts and object names may hold blanks
// and '#'). Empty lines do nothing. ScriptHelp() lists the commands.
#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// A parsed script line.
struct ScriptCommand {
    /// What the line asks for.
    enum class Kind {
        None,           ///< empty line or comment
        Wait,           ///< wait S: run S seconds
        Frames,         ///< frames N: run N frames
        KeyDown,        ///< key down NAME
        KeyUp,          ///< key up NAME
        KeyPress,       ///< key press NAME: down and up over two frames
        MouseMove,      ///< mouse move X Y
        MouseDown,      ///< mouse down L|R
        MouseUp,        ///< mouse up L|R
        Click,          ///< click X Y: a primary press and release there over two frames
        Wheel,          ///< wheel D
        TapWorld,       ///< tap-world X Y Z
        UiClick,        ///< ui-click PATH
        UiList,         ///< ui-list
        WalkTo,         ///< walk-to X Z
        ClockAdvance,   ///< clock advance S
        Restart,        ///< restart
        Kill,           ///< kill
        StoreSetInt,    ///< store set-int KEY VALUE
        StoreSetFloat,  ///< store set-float KEY VALUE
        StoreSetString, ///< store set-string KEY VALUE
        StoreDelete,    ///< store delete KEY
        Print,          ///< print WHAT [ARG]
        Screenshot,     ///< screenshot FILE
        WaitFor,        ///< wait-for ui PATH [S] | wait-for QUERY OP N [S] (ScriptWaitFor.h)
        SkySet,         ///< sky set TAG
        TraceSaves,     ///< trace saves: print the store's fingerprint before each commit
        DieBeforeCommit,///< die-before-commit N: SIGKILL itself just before the store's Nth commit from now
        AdsFailLoads,   ///< ads fail-loads on|off (count 1 or 0)
    };

    Kind kind = Kind::None;
    double number = 0.0;           ///< seconds (wait, clock advance), wheel steps, set-float's value
    int count = 0;                 ///< frames N, set-int's value
    Vec3 point;                    ///< click / mouse move (x, y), tap-world (x, y, z), walk-to (x, z in x and z)
    KeyCode key = KeyCode::None;   ///< the key of key down|up|press
    int button = 0;                ///< mouse button: 0 left, 1 right
    std::string name;              ///< store key, print's WHAT, UI path, screenshot file
    std::string text;              ///< set-string's value, print's argument (shop kind, store key), wait-for's path or OP
    long long target = 0;          ///< wait-for's N
};

/// The words of a line, up to a word starting with '#'; rest[i] is the line from word i on (for the
/// commands that take the rest of the line as it stands).
struct ScriptWords {
    std::vector<std::string_view> words;  ///< the words
    std::vector<std::string_view> rest;   ///< the line from each word on

    /// Number of words.
    size_t size() const { return words.size(); }
    /// Word i.
    std::string_view operator[](size_t i) const { return words[i]; }
};

/// Reads a line's words into a command; false with error set when they are not one.
using ScriptParser = bool (*)(const ScriptWords& words, ScriptCommand& out, std::string& error);

/// One command of the script: the table row that its parser, --help and the README all read.
struct ScriptVerb {
    std::string_view verb;   ///< the first word
    std::string_view usage;  ///< the command with its arguments, as help shows it
    std::string_view help;   ///< what it does
    ScriptParser parse;      ///< reads the whole line (words[0] is the verb)
};

/// One query of `print`: the word after print, its arguments and what it answers.
struct ScriptQuery {
    std::string_view what;   ///< the word after print
    std::string_view usage;  ///< the query with its arguments
    std::string_view help;   ///< what it answers
    ScriptParser parse;      ///< checks the words after the query's name (words[1] is what)
};

/// Every command, in the order help lists them (a verb may have a row per form).
std::span<const ScriptVerb> ScriptVerbs();
/// Every query of print, in the order help lists them.
std::span<const ScriptQuery> ScriptQueries();

/// Parses one line. True with out.kind None for an empty line or a comment; false with error set
/// (what is wrong, without the line number) when the line is not a command.
bool ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& error);

/// The commands and queries, one line each, as --help and the README list them.
std::string ScriptCommandList();
/// The command list with its heading and the answer rules, for --help.
std::string ScriptHelp();

}  // namespace verdant
