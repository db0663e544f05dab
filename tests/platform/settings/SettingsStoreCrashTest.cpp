// Phones kill games without warning. A child process saves in a loop and is killed with
// SIGKILL at random moments; after every kill the save must open cleanly and hold one whole
// generation: the last one the child saw flushed, or the one it was writing when it died.
#include "platform/settings/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace verdant {
namespace {

using testing::TempFolder;

// The garden text of generation i: its length and every byte depend on i.
std::string GardenOf(int i) {
    std::string text = "generation " + std::to_string(i) + ";";
    text.resize(200000 + static_cast<size_t>(i) * 7919 % 400000);
    for (size_t k = 20; k < text.size(); ++k) text[k] = static_cast<char>('a' + (k * 31 + static_cast<size_t>(i)) % 26);
    return text;
}

void WriteGeneration(SettingsStore& store, int i) {
    store.SetInt("counter", i);
    store.SetFloat("half", static_cast<float>(i) * 0.5f);
    store.SetString("garden", GardenOf(i));
    store.SetString("tag", "шаг " + std::to_string(i));
    if (i % 2 == 0) {
        store.SetInt("even", i);
    } else {
        store.DeleteKey("even");
    }
}

// Runs in the forked child: no gtest here, and _exit so nothing of the parent's runs twice.
[[noreturn]] void SaveForever(const std::string& folder, int reportFd) {
    SettingsStore store;
    if (!store.Open(folder)) _exit(10);
    for (int i = store.GetInt("counter") + 1;; ++i) {
        WriteGeneration(store, i);
        if (!store.Flush()) _exit(11);
        if (i % 5 == 0) store.Checkpoint();  // so some kills land inside a checkpoint
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(12);
    }
}

// Reads one progress report; false at end of stream or when the child has gone quiet.
bool ReadReport(int fd, int& value) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) return false;
    return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

class Child {
public:
    ~Child() { Kill(); }
    pid_t pid = -1;
    int status = 0;
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
    }
};

TEST(SettingsStoreCrash, EveryKillLeavesOneWholeFlushedGeneration) {
    TempFolder dir;
    int lastReported = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::mt19937 rng(1000u + static_cast<unsigned>(round));
        const int reportsBeforeKill = std::uniform_int_distribution<int>(0, 5)(rng);
        const int delayMicros = std::uniform_int_distribution<int>(0, 4000)(rng);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Child child;
        child.pid = fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            close(fds[0]);
            SaveForever(dir.path, fds[1]);
        }
        close(fds[1]);

        int report = 0;
        for (int n = 0; n < reportsBeforeKill; ++n) {
            ASSERT_TRUE(ReadReport(fds[0], report)) << "the child stopped saving";
            lastReported = report;
        }
        usleep(static_cast<useconds_t>(delayMicros));
        child.Kill();
        ASSERT_TRUE(WIFSIGNALED(child.status)) << "child exited by itself with " << WEXITSTATUS(child.status);
        while (ReadReport(fds[0], report)) lastReported = report;  // flushes it finished before dying
        close(fds[0]);

        SettingsStore store;
        LogCapture log(true);
        ASSERT_TRUE(store.Open(dir.path));
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
        const int counter = store.GetInt("counter");
        EXPECT_GE(counter, lastReported);
        EXPECT_LE(counter, lastReported + 1);
        if (counter == 0) {  // killed before its first flush
            EXPECT_FALSE(store.HasKey("garden"));
            continue;
        }
        EXPECT_EQ(store.GetFloat("half", -1.0f), static_cast<float>(counter) * 0.5f);
        EXPECT_TRUE(store.GetString("garden") == GardenOf(counter)) << "garden of another generation";
        EXPECT_EQ(store.GetString("tag"), "шаг " + std::to_string(counter));
        EXPECT_EQ(store.GetInt("even", -1), counter % 2 == 0 ? counter : -1);
        lastReported = counter;
    }
    EXPECT_GT(lastReported, 12) << "the kills should land after some flushes";
}

}  // namespace
}  // namespace verdant
