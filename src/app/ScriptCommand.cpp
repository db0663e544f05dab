#include "app/ScriptCommand.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace verdant {

namespace {

// The longest wait or clock step a script may ask for: a hundred years, so every sum stays exact.
constexpr double kLongestSeconds = 100.0 * 365.25 * 24 * 3600;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words of a line; stops at a word starting with '#'. rest[i] is the line from word i on.
struct Words {
    std::vector<std::string_view> words;
    std::vector<std::string_view> rest;
};

Words Split(std::string_view line) {
    Words w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        w.words.push_back(line.substr(start, i - start));
        w.rest.push_back(line.substr(start));
    }
    return w;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool ReadDouble(std::string_view text, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ReadInt(std::string_view text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return false;
    out = value;
    return true;
}

bool ReadFloats(const std::vector<std::string_view>& words, size_t first, size_t count, float* out) {
    if (words.size() != first + count) return false;
    for (size_t i = 0; i < count; ++i) {
        double v = 0.0;
        if (!ReadDouble(words[first + i], v) || std::abs(v) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

bool ParseScriptLine(std::string_view line, ScriptCommand& out, std::string& error) {
    out = ScriptCommand{};
    const Words split = Split(line);
    const std::vector<std::string_view>& w = split.words;
    if (w.empty()) return true;
    using K = ScriptCommand::Kind;
    const std::string_view verb = w[0];
    const size_t n = w.size();

    if (verb == "wait") {
        if (n != 2 || !ReadDouble(w[1], out.number) || out.number < 0.0 || out.number > kLongestSeconds) {
            return Fail(error, "wait wants one number of seconds, 0 or more");
        }
        out.kind = K::Wait;
        return true;
    }
    if (verb == "frames") {
        if (n != 2 || !ReadInt(w[1], out.count) || out.count < 0) {
            return Fail(error, "frames wants one whole number, 0 or more");
        }
        out.kind = K::Frames;
        return true;
    }
    if (verb == "key") {
        if (n != 3) return Fail(error, "key wants down, up or press and a key name");
        if (w[1] == "down") {
            out.kind = K::KeyDown;
        } else if (w[1] == "up") {
            out.kind = K::KeyUp;
        } else if (w[1] == "press") {
            out.kind = K::KeyPress;
        } else {
            return Fail(error, "key wants down, up or press, not " + Quoted(w[1]));
        }
        out.key = KeyCodeFromName(w[2]);
        if (out.key == KeyCode::None) return Fail(error, "unknown key " + Quoted(w[2]));
        return true;
    }
    if (verb == "mouse") {
        if (n >= 2 && w[1] == "move") {
            float xy[2];
            if (!ReadFloats(w, 2, 2, xy)) return Fail(error, "mouse move wants X and Y in pixels");
            out.kind = K::MouseMove;
            out.point = Vec3(xy[0], xy[1], 0.0f);
            return true;
        }
        if (n == 3 && (w[1] == "down" || w[1] == "up")) {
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
    if (verb == "click") {
        float xy[2];
        if (!ReadFloats(w, 1, 2, xy)) return Fail(error, "click wants X and Y in pixels");
        out.kind = K::Click;
        out.point = Vec3(xy[0], xy[1], 0.0f);
        return true;
    }
    if (verb == "wheel") {
        float d[1];
        if (!ReadFloats(w, 1, 1, d)) return Fail(error, "wheel wants one number of steps");
        out.kind = K::Wheel;
        out.number = d[0];
        return true;
    }
    if (verb == "tap-world") {
        float xyz[3];
        if (!ReadFloats(w, 1, 3, xyz)) return Fail(error, "tap-world wants X, Y and Z in metres");
        out.kind = K::TapWorld;
        out.point = Vec3(xyz[0], xyz[1], xyz[2]);
        return true;
    }
    if (verb == "ui-click") {
        if (n < 2) return Fail(error, "ui-click wants the path of a UI element");
        out.kind = K::UiClick;
        out.name = std::string(TrimEnd(split.rest[1]));
        return true;
    }
    if (verb == "ui-list") {
        if (n != 1) return Fail(error, "ui-list takes no arguments");
        out.kind = K::UiList;
        return true;
    }
    if (verb == "walk-to") {
        float xz[2];
        if (!ReadFloats(w, 1, 2, xz)) return Fail(error, "walk-to wants X and Z in metres");
        out.kind = K::WalkTo;
        out.point = Vec3(xz[0], 0.0f, xz[1]);
        return true;
    }
    if (verb == "clock") {
        if (n != 3 || w[1] != "advance" || !ReadDouble(w[2], out.number) || std::abs(out.number) > kLongestSeconds) {
            return Fail(error, "clock wants advance and a number of seconds");
        }
        out.kind = K::ClockAdvance;
        return true;
    }
    if (verb == "restart" || verb == "kill") {
        if (n != 1) return Fail(error, std::string(verb) + " takes no arguments");
        out.kind = verb == "restart" ? K::Restart : K::Kill;
        return true;
    }
    if (verb == "store") {
        if (n >= 2 && w[1] == "delete") {
            if (n != 3) return Fail(error, "store delete wants one key");
            out.kind = K::StoreDelete;
            out.name = std::string(w[2]);
            return true;
        }
        if (n >= 2 && w[1] == "set-string") {
            if (n < 3) return Fail(error, "store set-string wants a key and a value");
            out.kind = K::StoreSetString;
            out.name = std::string(w[2]);
            // The value is the rest of the line after one blank, as it stands (blanks and '#' included).
            if (n > 3) {
                std::string_view after = split.rest[2].substr(w[2].size());
                if (!after.empty()) after.remove_prefix(1);
                while (!after.empty() && (after.back() == '\r' || after.back() == '\n')) after.remove_suffix(1);
                out.text = std::string(after);
            }
            return true;
        }
        if (n >= 2 && w[1] == "set-int") {
            if (n != 4 || !ReadInt(w[3], out.count)) return Fail(error, "store set-int wants a key and a whole number");
            out.kind = K::StoreSetInt;
            out.name = std::string(w[2]);
            return true;
        }
        if (n >= 2 && w[1] == "set-float") {
            float v[1];
            if (n != 4 || !ReadFloats(w, 3, 1, v)) return Fail(error, "store set-float wants a key and a number");
            out.kind = K::StoreSetFloat;
            out.name = std::string(w[2]);
            out.number = v[0];
            return true;
        }
        return Fail(error, "store wants set-int, set-float, set-string or delete");
    }
    if (verb == "print") {
        if (n < 2) return Fail(error, "print wants what to print");
        out.kind = K::Print;
        out.name = std::string(w[1]);
        const std::string_view what = w[1];
        if (what == "coins" || what == "inventory" || what == "selected" || what == "garden" || what == "player" ||
            what == "log") {
            if (n != 2) return Fail(error, "print " + std::string(what) + " takes nothing more");
            return true;
        }
        if (what == "outfit") {
            if (n != 2) return Fail(error, "print outfit takes nothing more");
            return true;
        }
        if (what == "shop") {
            if (n > 3) return Fail(error, "print shop takes at most the shop: seeds, tools or decor");
            out.text = n == 3 ? std::string(w[2]) : "seeds";
            if (out.text != "seeds" && out.text != "tools" && out.text != "decor") {
                return Fail(error, "print shop wants seeds, tools or decor, not " + Quoted(out.text));
            }
            return true;
        }
        if (what == "store") {
            if (n != 3) return Fail(error, "print store wants one key");
            out.text = std::string(w[2]);
            return true;
        }
        return Fail(error, "print wants coins, inventory, selected, garden, shop, player, log or store KEY, not " +
                               Quoted(what));
    }
    if (verb == "screenshot") {
        if (n != 2) return Fail(error, "screenshot wants one file name");
        out.kind = K::Screenshot;
        out.name = std::string(w[1]);
        return true;
    }
    return Fail(error, "unknown command " + Quoted(verb));
}

std::string ScriptHelp() {
    return "Script commands (one a line; '#' starts a comment):\n"
           "  wait S | frames N                       run S seconds of game time, or N frames\n"
           "  key down|up|press NAME                  a key (W, Space, LeftShift, Alpha1, F12, ...)\n"
           "  mouse move X Y | mouse down|up L|R      the mouse (pixels, origin lower-left)\n"
           "  click X Y | wheel D                     a primary press and release there; wheel steps\n"
           "  tap-world X Y Z                         a tap at the screen point of a world position\n"
           "  ui-click PATH | ui-list                 click a UI element by path; list the clickable ones\n"
           "  walk-to X Z                             walk (W/A/S/D, camera-relative) to within 1 m, at most 20 s\n"
           "  clock advance S                         move the UTC clock on, as time away\n"
           "  restart | kill                          quit and start again; end without quitting and start again\n"
           "  store set-int|set-float|set-string KEY VALUE | store delete KEY\n"
           "  print coins|inventory|selected|garden|shop|player|log | print store KEY\n"
           "  print outfit                            the worn outfit and accessory, and the outfits owned\n"
           "  screenshot FILE                         the window's last frame as PNG (not headless)\n"
           "Queries answer one JSON object a line; a failing line prints {\"error\":...,\"line\":N} and exits 2.\n";
}

}  // namespace verdant
