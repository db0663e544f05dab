// The built game on a profile it cannot write: it plays on the player's own state, shows that
// progress cannot be saved, and a file-size limit is a failed write, not the end of the process.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace verdant::test {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the built game headless on a script; its exit status (-1 when a signal ended it) and answers.
int Play(const std::string& folder, const std::string& script, std::string& printed, const std::string& limit = "") {
    std::ofstream(folder + "/script.txt") << script;
    const std::string command = "ulimit -f " + (limit.empty() ? std::string("unlimited") : limit) + "; exec '" +
                                VERDANT_GAME_EXE + "' --headless --profile '" + folder + "/profile' --script '" + folder +
                                "/script.txt' > '" + folder + "/out.txt' 2> '" + folder + "/err.txt'";
    const int status = std::system(("bash -c \"" + command + "\"").c_str());
    printed = Read(folder + "/out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UnsavableProfileTest, TheGamePlaysOnThePlayersStateAndSaysProgressCannotBeSaved) {
    ::verdant::testing::TempFolder work;
    std::string printed;
    ASSERT_EQ(Play(work.Path(), "store set-int Coins 250\nframes 2\n", printed), 0);
    // The store's log index cannot be made (a directory in its place stops even root): no save can go through.
    std::filesystem::create_directory(work.Path() + "/profile/settings.db-shm");
    const int status = Play(work.Path(),
                            "print coins\nstore set-int Coins 300\nwait-for ui GameScreenCanvas/SaveNotice 5\nprint coins\n",
                            printed);
    EXPECT_EQ(status, 0) << printed << Read(work.Path() + "/err.txt");
    EXPECT_EQ(printed, "{\"coins\":250}\n{\"coins\":300}\n") << "the player's coins, not a fresh game's 100";
}

TEST(UnsavableProfileTest, PastAFileSizeLimitTheGameGoesOnInsteadOfDying) {
    ::verdant::testing::TempFolder work;
    std::string printed;
    const int status = Play(work.Path(), "store set-string big " + std::string(300000, 'x') + "\nframes 3\nprint coins\n",
                            printed, "128");
    EXPECT_EQ(status, 0) << "ended by a signal or an error: " << Read(work.Path() + "/err.txt");
    EXPECT_EQ(printed, "{\"coins\":100}\n");
}

}  // namespace
}  // namespace verdant::test
