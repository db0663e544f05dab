/*
 * Converts key codes to names and back through one shared table indexed by enum value. The table
 * is built on first use; name lookup scans it in order, so both directions agree on the spelling.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace verdant {

namespace {

// Built once from the enum order so the table cannot drift from the enum.
const std::array<std::string, kKeyCodeCount>& Names() {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        n[0] = "None";
        for (int i = 0; i < 26; ++i) n[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i) n[static_cast<int>(KeyCode::Alpha0) + i] = "Alpha" + std::to_string(i);
        for (int i = 0; i < 12; ++i) n[static_cast<int>(KeyCode::F1) + i] = "F" + std::to_string(i + 1);
        const char* rest[] = {"Space",     "Escape",     "Return",      "Tab",          "Backspace",
                              "UpArrow",   "DownArrow",  "LeftArrow",   "RightArrow",   "LeftShift",
                              "RightShift", "LeftControl", "RightControl", "LeftAlt",   "RightAlt"};
        // The list must follow the enum from Space to RightAlt: Space is 49, so its 15 names fill
        // slots 49 to 63, the last of 64.
        int at = static_cast<int>(KeyCode::Space);
        for (const char* r : rest) n[at++] = r;
        return n;
    }();
    return names;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    // Count itself (64) is out of range and reads as "None".
    if (i < 0 || i >= kKeyCodeCount) return Names()[0];
    return Names()[i];
}

KeyCode KeyCodeFromName(std::string_view name) {
    const auto& n = Names();
    // Slot 0 is skipped because "None" and unknown names both end at the fallback below.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (EqualsIgnoreCase(n[i], name)) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

}  // namespace verdant
