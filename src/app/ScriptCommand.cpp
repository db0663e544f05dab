/*
 * Turns one line of text into a ScriptCommand by table lookup, without running it. ParseScriptLine
 * splits the line into words, finds the row of ScriptVerbs whose verb is the first word and hands
 * the words to that row's parser; ParsePrint repeats the step with ScriptQueries for the word
 * after print. A parser that returns false leaves a sentence in error and may leave out half
 * filled, so out counts only after true. The help text comes from the same two tables, so a new
 * row is both understood and listed.
 */
#include "app/ScriptCommand.h"

#include "app/ScriptWaitFor.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace verdant {

namespace {

// The longest wait or clock step a script may ask for: a hundred years, so every sum stays exact.
constexpr double kLongestSeconds = 100.0 * 365.25 * 24 * 3600;

// Plain comparisons do not depend on the locale or on the sign of char, as std::isspace would.
// With '\r' among the blanks, a line ending in CR LF gives the same words as one ending in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words and tails are views into line, so the caller's text must outlive the result. Both
// vectors grow together, which keeps rest[i] matched to words[i].
ScriptWords Split(std::string_view line) {
    ScriptWords w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // '#' is tested only where a word starts, so `a#b` stays one word while `a #b` ends after
        // a.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        w.words.push_back(line.substr(start, i - start));
        // The tail runs to the end of the whole line, past any later '#', so a parser that uses
        // rest sees text that words leaves out.
        w.rest.push_back(line.substr(start));
    }
    return w;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The whole word must be a number: `5s` stops before the end and fails. from_chars does accept
// `inf` and `nan`, hence the isfinite test. out is written only on success.
bool ReadDouble(std::string_view text, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// `1.5` is refused because reading stops at the point, and a value beyond the range of int comes
// back as an error instead of wrapping.
bool ReadInt(std::string_view text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return false;
    out = value;
    return true;
}

// Reads exactly count numbers starting at word first, and they must be the last words of the line:
// `mouse move 10 20` has four words, so first 2 and count 2 fit. On failure some of out may
// already be written.
bool ReadFloats(const ScriptWords& words, size_t first, size_t count, float* out) {
    if (words.size() != first + count) return false;
    for (size_t i = 0; i < count; ++i) {
        double v = 0.0;
        // The size is checked before the cast, because converting a double beyond float's range is
        // undefined.
        if (!ReadDouble(words[first + i], v) || std::abs(v) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

// Returning false lets a parser set its message and leave in one statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }


// The word count is tested first, so w[1] is read only when it exists, and the range tests see
// out.number only after it was read. `wait 0` is accepted.
bool ParseWait(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() != 2 || !ReadDouble(w[1], out.number) || out.number < 0.0 || out.number > kLongestSeconds) {
        return Fail(error, "wait wants one number of seconds, 0 or more");
    }
    out.kind = K::Wait;
    return true;
}

// Negative counts are refused here, so code that runs the command gets 0 or more; the upper limit
// is that of int.
bool ParseFrames(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() != 2 || !ReadInt(w[1], out.count) || out.count < 0) {
        return Fail(error, "frames wants one whole number, 0 or more");
    }
    out.kind = K::Frames;
    return true;
}

bool ParseKey(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() != 3) return Fail(error, "key wants down, up or press and a key name");
    if (w[1] == "down") {
        out.kind = K::KeyDown;
    } else if (w[1] == "up") {
        out.kind = K::KeyUp;
    } else if (w[1] == "press") {
        out.kind = K::KeyPress;
    } else {
        return Fail(error, "key wants down, up or press, not " + Quoted(w[1]));
    }
    // KeyCode::None stands for a name that was not recognised, so no command with an empty key
    // leaves this parser as a success.
    out.key = KeyCodeFromName(w[2]);
    if (out.key == KeyCode::None) return Fail(error, "unknown key " + Quoted(w[2]));
    return true;
}

bool ParseMouse(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    // The move form is settled first, so that a wrong number of coordinates gets its own message
    // and not the general one at the end.
    if (w.size() >= 2 && w[1] == "move") {
        float xy[2];
        if (!ReadFloats(w, 2, 2, xy)) return Fail(error, "mouse move wants X and Y in pixels");
        out.kind = K::MouseMove;
        out.point = Vec3(xy[0], xy[1], 0.0f);
        return true;
    }
    // Only a full three-word form enters here; `mouse down` without a button falls through to the
    // general message.
    if (w.size() == 3 && (w[1] == "down" || w[1] == "up")) {
        out.kind = w[1] == "down" ? K::MouseDown : K::MouseUp;
        if (w[2] == "L") {
            out.button = 0;
        } else if (w[2] == "R") {
            out.button = 1;
        } else {
            return Fail(error, "mouse " + std::string(w[1]) + " wants L or R, not " + Quoted(w[2]));
        }
        return true;
    }
    return Fail(error, "mouse wants move X Y, down L|R or up L|R");
}

// Word 0 is the verb, so the coordinates start at word 1. The unused z is 0.
bool ParseClick(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    float xy[2];
    if (!ReadFloats(w, 1, 2, xy)) return Fail(error, "click wants X and Y in pixels");
    out.kind = K::Click;
    out.point = Vec3(xy[0], xy[1], 0.0f);
    return true;
}

bool ParseWheel(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    float d[1];
    if (!ReadFloats(w, 1, 1, d)) return Fail(error, "wheel wants one number of steps");
    out.kind = K::Wheel;
    // The value has passed through float, so number holds the nearest float to what was typed, not
    // the nearest double.
    out.number = d[0];
    return true;
}

bool ParseTapWorld(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    float xyz[3];
    if (!ReadFloats(w, 1, 3, xyz)) return Fail(error, "tap-world wants X, Y and Z in metres");
    out.kind = K::TapWorld;
    out.point = Vec3(xyz[0], xyz[1], xyz[2]);
    return true;
}

// The path is taken from the unsplit tail, so `ui-click Shop/Buy #2` keeps `Shop/Buy #2` as its
// name, although the word list ends before '#'. Only blanks at the end are cut.
bool ParseUiClick(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() < 2) return Fail(error, "ui-click wants the path of a UI element");
    out.kind = K::UiClick;
    out.name = std::string(TrimEnd(w.rest[1]));
    // The index check has the last word: a path it refuses fails the line even though kind and
    // name are already set.
    return CheckUiPathIndexes(out.name, error);
}

bool ParseUiList(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() != 1) return Fail(error, "ui-list takes no arguments");
    out.kind = K::UiList;
    return true;
}

bool ParseWalkTo(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    float xz[2];
    if (!ReadFloats(w, 1, 2, xz)) return Fail(error, "walk-to wants X and Z in metres");
    out.kind = K::WalkTo;
    // The second number goes to z, not y: `walk-to 3 -5` gives the point (3, 0, -5).
    out.point = Vec3(xz[0], 0.0f, xz[1]);
    return true;
}

// Unlike wait, a negative step is allowed here, so the limit is put on the absolute value.
bool ParseClock(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() != 3 || w[1] != "advance" || !ReadDouble(w[2], out.number) || std::abs(out.number) > kLongestSeconds) {
        return Fail(error, "clock wants advance and a number of seconds");
    }
    out.kind = K::ClockAdvance;
    return true;
}

// Serves both the restart and the kill row; the first word decides the kind, so a further verb
// pointed at this parser would be taken as kill.
bool ParseRestart(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() != 1) return Fail(error, std::string(w[0]) + " takes no arguments");
    out.kind = w[0] == "restart" ? K::Restart : K::Kill;
    return true;
}

// Each form checks its own word count after its subcommand matched, so the error names the form
// that was meant. The last message is left for an unknown or absent subcommand.
bool ParseStore(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() >= 2 && w[1] == "delete") {
        if (w.size() != 3) return Fail(error, "store delete wants one key");
        out.kind = K::StoreDelete;
        out.name = std::string(w[2]);
        return true;
    }
    if (w.size() >= 2 && w[1] == "set-string") {
        // A key without a value is accepted; text then stays empty from the reset in
        // ParseScriptLine.
        if (w.size() < 3) return Fail(error, "store set-string wants a key and a value");
        out.kind = K::StoreSetString;
        out.name = std::string(w[2]);
        // The value is the rest of the line after one blank, as it stands (blanks and '#' included).
        if (w.size() > 3) {
            // For `store set-string motd  hi #1` the tail is `motd  hi #1`. Cutting the key's four
            // letters leaves two blanks before hi; the first is the separator and is dropped, the
            // second belongs to the value.
            std::string_view after = w.rest[2].substr(w[2].size());
            if (!after.empty()) after.remove_prefix(1);
            while (!after.empty() && (after.back() == '\r' || after.back() == '\n')) after.remove_suffix(1);
            out.text = std::string(after);
        }
        return true;
    }
    if (w.size() >= 2 && w[1] == "set-int") {
        // The number is word 3, and the exact count of four words refuses anything after it except
        // a comment.
        if (w.size() != 4 || !ReadInt(w[3], out.count)) return Fail(error, "store set-int wants a key and a whole number");
        out.kind = K::StoreSetInt;
        out.name = std::string(w[2]);
        return true;
    }
    if (w.size() >= 2 && w[1] == "set-float") {
        float v[1];
        if (w.size() != 4 || !ReadFloats(w, 3, 1, v)) return Fail(error, "store set-float wants a key and a number");
        out.kind = K::StoreSetFloat;
        out.name = std::string(w[2]);
        out.number = v[0];
        return true;
    }
    return Fail(error, "store wants set-int, set-float, set-string or delete");
}

// Passes on the line from its second word, blanks and any '#' included, and returns the verdict of
// ParseWaitFor unchanged.
bool ParseWaitForLine(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    if (w.size() < 2) return Fail(error, "wait-for wants ui PATH [S] or a query, OP and a number [S]");
    return ParseWaitFor(w.rest[1], out, error);
}

bool ParseSky(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    if (w.size() != 3 || w[1] != "set") return Fail(error, "sky wants set TAG");
    out.kind = K::SkySet;
    // The tag is not compared with the list in the help here, so a misspelt one still parses.
    out.name = std::string(w[2]);
    return true;
}

bool ParseScreenshot(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    using K = ScriptCommand::Kind;
    // The name is a single word, so a file name with blanks is refused.
    if (w.size() != 2) return Fail(error, "screenshot wants one file name");
    out.kind = K::Screenshot;
    out.name = std::string(w[1]);
    return true;
}

bool ParseTrace(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    if (w.size() != 2 || w[1] != "saves") return Fail(error, "trace wants saves");
    out.kind = ScriptCommand::Kind::TraceSaves;
    return true;
}

// 0 is refused because commits are counted from 1, the next one.
bool ParseDieBeforeCommit(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    if (w.size() != 2 || !ReadInt(w[1], out.count) || out.count < 1) {
        return Fail(error, "die-before-commit wants a whole number, 1 or more");
    }
    out.kind = ScriptCommand::Kind::DieBeforeCommit;
    return true;
}

bool ParseAds(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    if (w.size() != 3 || w[1] != "fail-loads" || (w[2] != "on" && w[2] != "off")) {
        return Fail(error, "ads wants fail-loads on or off");
    }
    out.kind = ScriptCommand::Kind::AdsFailLoads;
    // count carries the switch: 1 makes loads fail, 0 ends that.
    out.count = w[2] == "on" ? 1 : 0;
    return true;
}

// print's queries: what follows the word after print.
bool NoMore(const ScriptWords& w, ScriptCommand&, std::string& error) {
    // The two words are print and the query's name; ParsePrint has already filled kind and name,
    // so nothing is left to store.
    if (w.size() != 2) return Fail(error, "print " + std::string(w[1]) + " takes nothing more");
    return true;
}

bool ShopKind(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    if (w.size() > 3) return Fail(error, "print shop takes at most the shop: seeds, tools or decor");
    // Without a shop, seeds is filled in before the check, so text holds one of the three names
    // after a success.
    out.text = w.size() == 3 ? std::string(w[2]) : "seeds";
    if (out.text != "seeds" && out.text != "tools" && out.text != "decor") {
        return Fail(error, "print shop wants seeds, tools or decor, not " + Quoted(out.text));
    }
    return true;
}

bool StoreKey(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    if (w.size() != 3) return Fail(error, "print store wants one key");
    out.text = std::string(w[2]);
    return true;
}

// Sets kind and name before the lookup, so a query's parser has only its own argument to check and
// store in text.
bool ParsePrint(const ScriptWords& w, ScriptCommand& out, std::string& error) {
    if (w.size() < 2) return Fail(error, "print wants what to print");
    out.kind = ScriptCommand::Kind::Print;
    out.name = std::string(w[1]);
    for (const ScriptQuery& q : ScriptQueries()) {
        if (q.what == w[1]) return q.parse(w, out, error);
    }
    // Reached only when no query matched. The list is built from the table, with commas between
    // the entries and `or` before the last: usages a, b and c give `a, b or c`.
    std::string names;
    const std::span<const ScriptQuery> queries = ScriptQueries();
    for (size_t i = 0; i < queries.size(); ++i) {
        names += i == 0 ? "" : i + 1 == queries.size() ? " or " : ", ";
        names += queries[i].usage;
    }
    return Fail(error, "print wants " + names + ", not " + Quoted(w[1]));
}

// Help lines: the usage, then what it does from this column on.
constexpr size_t kHelpColumn = 42;

// Pads short usages to the common column: `wait S` with its indent takes 8 characters and gets 34
// blanks. A line of 41 or more gets two blanks instead, which also keeps the subtraction from
// going below zero.
void AddHelpLine(std::string& out, std::string_view usage, std::string_view help) {
    std::string line = "  " + std::string(usage);
    line += line.size() + 1 < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : std::string("  ");
    out += line + std::string(help) + "\n";
}

}  // namespace

// The table is a local static, built on the first call, so the returned span stays valid for the
// rest of the program. Lookup stops at the first row with a matching verb; rows that share a verb,
// as for store and wait-for, must therefore name the same parser, which handles every form. The
// extra rows serve the help.
std::span<const ScriptVerb> ScriptVerbs() {
    static const ScriptVerb verbs[] = {
        {"wait", "wait S", "run S seconds of game time", ParseWait},
        {"frames", "frames N", "run N frames", ParseFrames},
        {"key", "key down|up|press NAME", "a key (W, Space, LeftShift, Alpha1, F12, ...)", ParseKey},
        {"mouse", "mouse move X Y | mouse down|up L|R", "the mouse (pixels, origin lower left)", ParseMouse},
        {"click", "click X Y", "a primary press and release there", ParseClick},
        {"wheel", "wheel D", "turn the mouse wheel D steps", ParseWheel},
        {"tap-world", "tap-world X Y Z", "a tap at the screen point of a world position", ParseTapWorld},
        {"ui-click", "ui-click PATH", "click a UI element by path (same-named siblings: Name[2])", ParseUiClick},
        {"ui-list", "ui-list", "list the clickable UI elements", ParseUiList},
        {"walk-to", "walk-to X Z", "walk (W/A/S/D, camera-relative) to within 1 m, at most 20 s", ParseWalkTo},
        {"clock", "clock advance S", "move the UTC clock on, as time away", ParseClock},
        {"restart", "restart", "quit and start again; answers once the new game's first frame has run", ParseRestart},
        {"kill", "kill", "end without quitting and start again (answers as restart does)", ParseRestart},
        {"store", "store set-int|set-float|set-string KEY VALUE", "set a value in the settings store", ParseStore},
        {"store", "store delete KEY", "delete a key from the settings store", ParseStore},
        {"print", "print QUERY", "answer a query (below) as one JSON line", ParsePrint},
        {"wait-for", "wait-for ui PATH [S]", "run until the UI element is shown, at most S s (60)", ParseWaitForLine},
        {"wait-for", "wait-for COUNT OP N [S]",
         "run until the count compares (COUNT: coins, inventory, seeds, fruits, ripe, plants; OP: == != < <= > >=)",
         ParseWaitForLine},
        {"sky", "sky set TAG",
         "switch the sky at once (morning, day, evening, night, fog, rain, specialWeather, specialNight)", ParseSky},
        {"screenshot", "screenshot FILE", "one more frame, kept and saved as PNG (not headless)", ParseScreenshot},
        {"ads", "ads fail-loads on|off", "the house ad network fails every load, or not", ParseAds},
        {"trace", "trace saves", "print {\"save\":FINGERPRINT} before every commit of the store", ParseTrace},
        {"die-before-commit", "die-before-commit N", "the process kills itself just before the store's Nth commit",
         ParseDieBeforeCommit},
    };
    return verbs;
}

// A query's `what` must be unique, since ParsePrint takes the first match. Its parser sees the
// whole line, so the query's argument is word 2, not word 1.
std::span<const ScriptQuery> ScriptQueries() {
    static const ScriptQuery queries[] = {
        {"coins", "coins", "the balance", NoMore},
        {"inventory", "inventory", "every entry with its weight, and the selected one", NoMore},
        {"selected", "selected", "the selected entry's index", NoMore},
        {"garden", "garden", "what the garden save would store now", NoMore},
        {"shop", "shop [seeds|tools|decor]", "a shop's stock and the time to its next restock", ShopKind},
        {"plots", "plots", "every plot: its name, whether it is bought, its price and place", NoMore},
        {"obstacles", "obstacles", "every stone and tree: its name, kind, tool and place", NoMore},
        {"player", "player", "where the player stands", NoMore},
        {"log", "log", "the lines logged since the last print log", NoMore},
        {"bots", "bots", "every fake player's name, activity and place", NoMore},
        {"sky", "sky", "the sky's state and whether it is changing", NoMore},
        {"stats", "stats", "frame rate, frame time, passes, draws, triangles and quality", NoMore},
        {"tutorial", "tutorial", "the guide's state", NoMore},
        {"settings", "settings", "the music, sound and camera settings", NoMore},
        {"ads", "ads", "seconds to the next full-screen ad, its countdown, and whether the banner shows", NoMore},
        {"outfit", "outfit", "the worn outfit and accessory, and the outfits owned", NoMore},
        {"store", "store KEY", "a stored value (null when absent)", StoreKey},
    };
    return queries;
}

// Resetting out first lets a caller reuse one object: no field of the previous line survives, and
// parsers may rely on the defaults. error is not cleared here, so read it only after false.
bool ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& error) {
    out = ScriptCommand{};
    const ScriptWords w = Split(line);
    // No words means an empty line or a comment; it succeeds with kind None from the reset.
    if (w.size() == 0) return true;
    for (const ScriptVerb& verb : ScriptVerbs()) {
        // Verbs are compared exactly, so `Wait` is an unknown command.
        if (verb.verb == w[0]) return verb.parse(w, out, error);
    }
    return Fail(error, "unknown command " + Quoted(w[0]));
}

// Rows keep their table order, so moving a row in either table moves it in the help too.
std::string ScriptCommandList() {
    std::string out;
    for (const ScriptVerb& verb : ScriptVerbs()) AddHelpLine(out, verb.usage, verb.help);
    out += "Queries (print QUERY):\n";
    for (const ScriptQuery& q : ScriptQueries()) AddHelpLine(out, q.usage, q.help);
    return out;
}

// Adds only the heading and the answer rules around the list, so callers of ScriptCommandList get
// the rows without them.
std::string ScriptHelp() {
    return "Script commands (one a line; '#' starts a comment):\n" + ScriptCommandList() +
           "Queries answer one JSON object a line; a failing line prints {\"error\":...,\"line\":N} and exits 2.\n";
}

}  // namespace verdant
