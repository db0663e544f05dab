// src/app/ScriptCommand.h
// One line of the game's automation script, parsed. A line holds one command of words separated by
// blanks; a line whose first word starts with '#' is a comment, and so is everything from a word
// starting with '#' on, except in the two commands that take the rest of the line as it is
// (`store set-string KEY VALUE` and `ui-click PATH`, since texts and object names may hold blanks
// and '#'). Empty lines do nothing. ScriptHelp() lists the commands.
#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

#include <string>
#include <string_view>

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
        AdsFailLoads,   ///< ads fail-loads on|off (count 1 or 0)
    };

    Kind kind = Kind::None;
    double number = 0.0;           ///< seconds (wait, clock advance), wheel steps, set-float's value
    int count = 0;                 ///< frames N, set-int's value
    Vec3 point;                    ///< click / mouse move (x, y), tap-world (x, y, z), walk-to (x, z in x and z)
    KeyCode key = KeyCode::None;   ///< the key of key down|up|press
    int button = 0;                ///< mouse button: 0 left, 1 right
    std::string name;              ///< store key, print's WHAT, UI path, screenshot file
    std::string text;              ///< set-string's value, print's argument (shop kind, store key)
};

/// Parses one line. True with out.kind None for an empty line or a comment; false with error set
/// (what is wrong, without the line number) when the line is not a command.
bool ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& error);

/// The command list, for --help.
std::string ScriptHelp();

}  // namespace verdant
