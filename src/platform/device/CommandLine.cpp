/*
 * Turns argv into a CommandLine by looking each argument up in one option table, whose takesValue
 * flag sends it either to the switch branch or to the value branch. Rejected input is logged and
 * skipped, so a field keeps its default or what an earlier argument gave it. An unmatched name, or
 * a switch written with '=', lands in unknown; a missing, empty or malformed value is only logged.
 * The help text is a separate list, so a new option has to be added to the enum, the table, the
 * parser and the help.
 */
#include "platform/device/CommandLine.h"

#include <charconv>
#include <string_view>

#include "platform/log/Log.h"

namespace verdant {

namespace {

enum class Option { Profile, Touch, Headless, NoAudio, NoAds, Script, Frames, Seed, Help, Version, Creator };

struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

constexpr OptionName kOptions[] = {
    {"--profile", Option::Profile, true}, {"--touch", Option::Touch, false},
    {"--headless", Option::Headless, false}, {"--no-audio", Option::NoAudio, false},
    {"--no-ads", Option::NoAds, false},
    {"--script", Option::Script, true},
    {"--frames", Option::Frames, true}, {"--seed", Option::Seed, true},
    {"--help", Option::Help, false}, {"--version", Option::Version, false},
    {"--creator", Option::Creator, false},
};

// The whole text must be digits that fit an int: "60x" stops at the x and is refused, and so is an
// overflowing number. "-5" does parse, which is why the sign is checked separately.
std::optional<int> ParseFrames(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < 0) return std::nullopt;
    return value;
}

// Parsing into an unsigned type makes from_chars refuse a minus sign, so "-1" fails instead of
// wrapping to 4294967295; 4294967296 fails as out of range.
std::optional<uint32_t> ParseSeed(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const std::string_view argument = argv[i];
        // Without '=' find returns npos and name is the whole argument, so comparing the two sizes
        // later tells whether a value was attached. "--frames=600" gives the name "--frames", and
        // "--touch=1" is refused because a switch takes no value.
        const std::string_view name = argument.substr(0, argument.find('='));
        const OptionName* known = nullptr;
        for (const OptionName& candidate : kOptions) {
            if (candidate.name == name) known = &candidate;
        }
        if (known == nullptr || (!known->takesValue && name.size() != argument.size())) {
            Log::Warning("[CommandLine] Ignored unknown argument \"" + std::string(argument) + "\".");
            line.unknown.emplace_back(argument);
            continue;
        }
        if (!known->takesValue) {
            if (known->option == Option::Touch) line.touch = true;
            if (known->option == Option::Headless) line.headless = true;
            if (known->option == Option::NoAudio) line.noAudio = true;
            if (known->option == Option::NoAds) line.noAds = true;
            if (known->option == Option::Help) line.help = true;
            if (known->option == Option::Version) line.version = true;
            if (known->option == Option::Creator) line.creator = true;
            continue;
        }

        std::string_view value;
        if (name.size() != argument.size()) {
            value = argument.substr(name.size() + 1);
        } else if (i + 1 < argc && argv[i + 1] != nullptr && !std::string_view(argv[i + 1]).starts_with("--")) {
            // Advancing i consumes the value, so the loop does not read it again as an option. A
            // next argument starting with "--" is never taken: "--script --headless" warns about
            // the script and still goes headless. A single dash passes, which lets "--script -"
            // work.
            value = argv[++i];
        } else {
            Log::Warning("[CommandLine] " + std::string(name) + " needs a value; ignored.");
            continue;
        }
        // Catches both "--profile=" and an empty next argument, which has been consumed by now.
        if (value.empty()) {
            Log::Warning("[CommandLine] " + std::string(name) + " was given an empty value; ignored.");
            continue;
        }
        switch (known->option) {
            case Option::Profile: line.profile = std::string(value); break;
            case Option::Script: line.script = std::string(value); break;
            case Option::Frames:
                if (std::optional<int> frames = ParseFrames(value)) {
                    // Assigned only after a successful parse, so "--frames 5 --frames x" keeps 5.
                    line.frames = frames;
                } else {
                    Log::Warning("[CommandLine] --frames wants a whole number of 0 or more, not \"" +
                                 std::string(value) + "\"; ignored.");
                }
                break;
            case Option::Seed:
                if (std::optional<uint32_t> seed = ParseSeed(value)) {
                    line.seed = seed;
                } else {
                    Log::Warning("[CommandLine] --seed wants a whole number from 0 to 4294967295, not \"" +
                                 std::string(value) + "\"; ignored.");
                }
                break;
            default: break;
        }
    }
    return line;
}

std::string CommandLineHelp(const std::string& programName) {
    return "Usage: " + programName + " [options]\n"
           "  --profile DIR    the player's profile folder (settings, garden, log)\n"
           "  --headless       run without a window or sound, on a fixed 60 Hz clock\n"
           "  --script FILE    run an automation script (one command a line; '-' reads standard input)\n"
           "  --frames N       stop after N frames (a run without a script)\n"
           "  --seed N         seed the engine's random numbers (0 to 4294967295)\n"
           "  --touch          act as a phone: touch controls, the mouse as a finger\n"
           "  --no-audio       run silently\n"
           "  --creator        developer's creator mode: debug keys, free coins and items, frame rate\n"
           "  --no-ads         play without ads\n"
           "  --help           print this list and exit\n"
           "  --version        print the version and exit\n";
}

}  // namespace verdant
