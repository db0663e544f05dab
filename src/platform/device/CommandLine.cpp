#include "platform/device/CommandLine.h"

#include <charconv>
#include <string_view>

#include "platform/log/Log.h"

namespace verdant {

namespace {

enum class Option { Profile, Touch, Headless, NoAudio, Script, Frames };

struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

constexpr OptionName kOptions[] = {
    {"--profile", Option::Profile, true}, {"--touch", Option::Touch, false},
    {"--headless", Option::Headless, false}, {"--no-audio", Option::NoAudio, false},
    {"--script", Option::Script, true},
    {"--frames", Option::Frames, true},
};

std::optional<int> ParseFrames(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < 0) return std::nullopt;
    return value;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const std::string_view argument = argv[i];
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
            continue;
        }

        std::string_view value;
        if (name.size() != argument.size()) {
            value = argument.substr(name.size() + 1);
        } else if (i + 1 < argc && argv[i + 1] != nullptr && !std::string_view(argv[i + 1]).starts_with("--")) {
            value = argv[++i];
        } else {
            Log::Warning("[CommandLine] " + std::string(name) + " needs a value; ignored.");
            continue;
        }
        if (value.empty()) {
            Log::Warning("[CommandLine] " + std::string(name) + " was given an empty value; ignored.");
            continue;
        }
        switch (known->option) {
            case Option::Profile: line.profile = std::string(value); break;
            case Option::Script: line.script = std::string(value); break;
            case Option::Frames:
                if (std::optional<int> frames = ParseFrames(value)) {
                    line.frames = frames;
                } else {
                    Log::Warning("[CommandLine] --frames wants a whole number of 0 or more, not \"" +
                                 std::string(value) + "\"; ignored.");
                }
                break;
            default: break;
        }
    }
    return line;
}

}  // namespace verdant
