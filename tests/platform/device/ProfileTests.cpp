#include "platform/device/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/device/CommandLine.h"
#include "support/TempFolder.h"
#include "platform/log/Log.h"

namespace verdant {
namespace {

using std::nullopt;

TEST(ResolveProfileFolderTest, PicksTheFirstUsableSourceInOrder) {
    struct Case {
        const char* what;
        ProfileOptions options;
        std::string expected;
        bool warns;
    };
    const Case cases[] = {
        {"--profile beats everything", {"/p/arg", "/p/env", "/xdg", "/home/ana"}, "/p/arg", false},
        {"relative --profile is kept as given", {"saves/mine", "/p/env", nullopt, "/home/ana"}, "saves/mine", false},
        {"VERDANT_PROFILE next", {nullopt, "/p/env", "/xdg", "/home/ana"}, "/p/env", false},
        {"empty --profile counts as not given", {"", "/p/env", nullopt, nullopt}, "/p/env", false},
        {"XDG_DATA_HOME next", {nullopt, nullopt, "/xdg", "/home/ana"}, "/xdg/verdant", false},
        {"XDG_DATA_HOME with a trailing slash", {nullopt, nullopt, "/xdg/", "/home/ana"}, "/xdg/verdant", false},
        {"empty VERDANT_PROFILE skipped", {nullopt, "", "/xdg", nullopt}, "/xdg/verdant", false},
        {"relative XDG_DATA_HOME ignored", {nullopt, nullopt, "xdg", "/home/ana"}, "/home/ana/.local/share/verdant", true},
        {"empty XDG_DATA_HOME skipped", {nullopt, nullopt, "", "/home/ana"}, "/home/ana/.local/share/verdant", false},
        {"HOME with a trailing slash", {nullopt, nullopt, nullopt, "/home/ana/"}, "/home/ana/.local/share/verdant", false},
        {"HOME is the root", {nullopt, nullopt, nullopt, "/"}, "/.local/share/verdant", false},
        {"nothing set", {}, "./verdant-profile", true},
        {"only empty or unusable values", {"", "", "rel", ""}, "./verdant-profile", true},
    };
    for (const Case& c : cases) {
        LogCapture log(true);
        EXPECT_EQ(ResolveProfileFolder(c.options), c.expected) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns) << c.what;
    }
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (previous) setenv(name, previous->c_str(), 1); else unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(ResolveProfileFolderTest, ReadsTheRealEnvironmentAndCommandLine) {
    ScopedEnvironment profile("VERDANT_PROFILE", nullptr);
    ScopedEnvironment xdg("XDG_DATA_HOME", "/srv/data");
    ScopedEnvironment home("HOME", "/home/ana");
    EXPECT_EQ(ResolveProfileFolder(CommandLine{}), "/srv/data/verdant");

    ScopedEnvironment profileSet("VERDANT_PROFILE", "/srv/profiles/ana");
    EXPECT_EQ(ResolveProfileFolder(CommandLine{}), "/srv/profiles/ana");

    const char* argv[] = {"verdant", "--profile", "/tmp/elsewhere"};
    EXPECT_EQ(ResolveProfileFolder(ParseCommandLine(3, argv)), "/tmp/elsewhere");
}

int CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<int>(mask);
}

int ModeOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

TEST(EnsureFolderTest, CreatesMissingParentsPrivateToThePlayer) {
    testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string profile = folder / "share/verdant/ana";
    EXPECT_TRUE(EnsureFolder(profile));
    const int expected = 0700 & ~CurrentUmask();
    EXPECT_EQ(ModeOf(folder / "share"), expected);
    EXPECT_EQ(ModeOf(folder / "share/verdant"), expected);
    EXPECT_EQ(ModeOf(profile), expected);

    // Present already: fine, and a mode the player chose is left alone.
    ASSERT_EQ(chmod(profile.c_str(), 0750), 0);
    EXPECT_TRUE(EnsureFolder(profile + "/"));
    EXPECT_EQ(ModeOf(profile), 0750);
    EXPECT_TRUE(EnsureFolder(folder / "share//verdant/ana2"));
    EXPECT_EQ(ModeOf(folder / "share/verdant/ana2"), expected);
}

TEST(EnsureFolderTest, FailsWithAWarningWhenAFileIsInTheWay) {
    testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::ofstream(folder / "save.json") << "{}";
    LogCapture log(true);
    EXPECT_FALSE(EnsureFolder(folder / "save.json"));
    EXPECT_FALSE(EnsureFolder(folder / "save.json/inner"));
    EXPECT_FALSE(EnsureFolder(""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    std::ifstream kept(folder / "save.json");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "{}") << "the file in the way must be left untouched";
}

}  // namespace
}  // namespace verdant
