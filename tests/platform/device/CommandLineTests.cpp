#include "platform/device/CommandLine.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace verdant {
namespace {

CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "verdant");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, ReadsEveryOptionInBothForms) {
    LogCapture log(true);
    const CommandLine line =
        Parse({"--headless", "--profile", "/tmp/p", "--script=run.txt", "--frames", "600", "--touch", "--no-audio",
               "--seed", "4294967295", "--help", "--version", "--creator"});
    EXPECT_EQ(line.profile, "/tmp/p");
    EXPECT_TRUE(line.touch);
    EXPECT_TRUE(line.headless);
    EXPECT_TRUE(line.noAudio);
    EXPECT_EQ(line.script, "run.txt");
    EXPECT_EQ(line.frames, 600);
    EXPECT_EQ(line.seed, 4294967295u);
    EXPECT_TRUE(line.help);
    EXPECT_TRUE(line.version);
    EXPECT_TRUE(line.creator);
    EXPECT_TRUE(line.unknown.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    const CommandLine plain = Parse({});
    EXPECT_FALSE(plain.profile || plain.script || plain.frames || plain.seed || plain.touch || plain.headless ||
                 plain.noAudio || plain.help || plain.version || plain.creator)
        << "creator mode only when asked for";

    // "-" names standard input as the script; it is a value, not an option.
    EXPECT_EQ(Parse({"--script", "-", "--seed=0"}).script, "-");
    EXPECT_EQ(Parse({"--script", "-", "--seed=0"}).seed, 0u);

    // A value may contain '=' and the last one given wins.
    const CommandLine repeated = Parse({"--profile=/a=b", "--frames=0", "--profile", "/c"});
    EXPECT_EQ(repeated.profile, "/c");
    EXPECT_EQ(repeated.frames, 0);
}

TEST(CommandLineTest, BadArgumentsAreWarnedAboutAndDoNotStopTheRest) {
    struct Case {
        const char* what;
        std::vector<const char*> arguments;
        std::vector<std::string> unknown;
        int warnings;
    };
    const Case cases[] = {
        {"unknown option and a stray word", {"--fullscreen", "extra", "--touch"}, {"--fullscreen", "extra"}, 2},
        {"a switch given a value", {"--touch=yes"}, {"--touch=yes"}, 1},
        {"missing value at the end", {"--touch", "--script"}, {}, 1},
        {"missing value before another option", {"--profile", "--touch"}, {}, 1},
        {"empty value", {"--profile=", "--touch"}, {}, 1},
        {"frames not a number", {"--frames", "lots", "--touch"}, {}, 1},
        {"frames negative", {"--frames", "-5", "--touch"}, {}, 1},
        {"frames with trailing text", {"--frames=60fps", "--touch"}, {}, 1},
        {"frames too large for an int", {"--frames", "99999999999", "--touch"}, {}, 1},
        {"single dash is not our form", {"-touch", "--touch"}, {"-touch"}, 1},
        {"seed negative", {"--seed", "-1", "--touch"}, {}, 1},
        {"seed too large for 32 bits", {"--seed=4294967296", "--touch"}, {}, 1},
        {"seed not a number", {"--seed", "0x10", "--touch"}, {}, 1},
    };
    for (const Case& c : cases) {
        LogCapture log(true);
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.unknown, c.unknown) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.what;
        EXPECT_FALSE(line.profile || line.script || line.frames || line.seed) << c.what;
        if (c.what != std::string("a switch given a value")) {
            EXPECT_TRUE(line.touch) << c.what << ": later options still read";
        }
    }
}

}  // namespace
}  // namespace verdant
