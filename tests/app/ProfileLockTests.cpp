// One running game per profile: the lock itself, and the built game refusing a second start.
#include "app/GameProgram.h"
#include "app/ProfileLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace verdant::test {
namespace {

// Follows one profile folder through held, refused and released, with both locks in this one
// process. A refused lock object stays usable, since the same second object asks again at the end
// and gets the profile.
TEST(ProfileLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    ::verdant::testing::TempFolder folder;
    std::string why;
    // Held through a pointer so that the lock can be destroyed in the middle of the test while the
    // second one lives on.
    auto first = std::make_unique<ProfileLock>();
    ASSERT_TRUE(first->Acquire(folder.Path(), why)) << why;
    EXPECT_TRUE(first->held());
    ProfileLock second;
    EXPECT_FALSE(second.Acquire(folder.Path(), why));
    // The holder named in the message is this very process, hence getpid().
    EXPECT_EQ(why, "Verdant is already running on the profile " + folder.Path() + " (process " +
                       std::to_string(getpid()) + "); close it first.");
    first.reset();
    EXPECT_TRUE(second.Acquire(folder.Path(), why)) << "free again once the first is gone";
}

TEST(ProfileLockTest, TheBuiltGameSaysSoAndExitsWhenTheProfileIsInUse) {
    ::verdant::testing::TempFolder folder;
    // The first copy: a game that runs until it is told to stop (its script waits on its standard input).
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    if (first == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(ready[1], STDOUT_FILENO);
        // The child must drop its copy of the write end, or its own standard input would never
        // reach end of file and closing the parent's end would not stop it.
        close(input[1]);
        close(ready[0]);
        execl(VERDANT_GAME_EXE, VERDANT_GAME_EXE, "--headless", "--profile", folder.Path().c_str(), "--script", "-",
              static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves the child without running the test program's
        // exit handlers or flushing its copied buffers.
        _exit(127);
    }
    // With the parent's copy of the ready pipe's write end closed as well, a child that dies early
    // makes the read below return 0 and fail the test instead of blocking for good.
    close(input[0]);
    close(ready[1]);
    const char ask[] = "print coins\n";
    // The size less one leaves out the terminating zero, so the script receives only the text and
    // its newline.
    ASSERT_EQ(write(input[1], ask, sizeof ask - 1), static_cast<ssize_t>(sizeof ask - 1));
    char answer[64] = {};
    // Waiting for the answer orders the two starts: the second copy is launched only after the
    // first is running its script.
    ASSERT_GT(read(ready[0], answer, sizeof answer - 1), 0) << "the first copy answers once it runs";

    const std::string err = folder.Path() + "/second.err";
    const std::string command = std::string("'") + VERDANT_GAME_EXE + "' --headless --frames 1 --profile '" +
                                folder.Path() + "' 2> '" + err + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, which has to be unpacked before it can be compared with
    // the exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kProfileBusyStatus);
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("Verdant is already running on the profile " + folder.Path() + " (process " +
                        std::to_string(first) + "); close it first."),
              std::string::npos)
        << said;

    close(input[1]);  // the first copy's script ends; it quits normally
    int firstStatus = 0;
    waitpid(first, &firstStatus, 0);
    close(ready[0]);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    // The same command that was refused above now runs its single frame and exits with 0.
    EXPECT_EQ(std::system(command.c_str()), 0) << "the profile is free again";
}

}  // namespace
}  // namespace verdant::test
