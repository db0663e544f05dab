// The game killed at random moments while a player buys, plants, harvests and sells: the built game
// runs headless on a script that prints the store's fingerprint before every commit between frames
// (`trace saves`). Half the kills are SIGKILLs from outside after a random number of those lines plus
// a random few milliseconds (so also in the middle of a frame or of a commit); the other half are
// chosen moments: the game kills itself just before its Nth commit of any kind (`die-before-commit`),
// which is where a change written in the middle of a frame would be left alone on disk. After each
// kill the profile must hold exactly a state the game had printed: no coin, seed or fruit may appear
// or vanish. A new start then plays on from it.
#include "persistence/SaveData.h"
#include "platform/json/Json.h"
#include "platform/settings/SettingsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The built game, headless on a profile, reading its script from a file and answering into a pipe.
class Child {
public:
    Child(const std::string& profile, const std::string& script) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(VERDANT_GAME_EXE, VERDANT_GAME_EXE, "--headless", "--seed", "5", "--profile", profile.c_str(),
                  "--script", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
    }
    ~Child() {
        if (pid > 0) Kill();
        if (out >= 0) close(out);
    }

    /// The next whole line, or false at the end of the output.
    bool NextLine(std::string& line) {
        while (true) {
            const size_t end = buffer.find('\n');
            if (end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return true;
            }
            char chunk[4096];
            const ssize_t n = read(out, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    /// SIGKILL and wait for it; the exit status, or -1 when killed.
    int Kill() {
        if (pid <= 0) return -1;
        kill(pid, SIGKILL);
        return Wait();
    }
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid = -1;
    int out = -1;
    std::string buffer;
};

// The fingerprint of a "{"save":"..."}" line, or empty.
std::string SaveOf(const std::string& line) {
    const std::string head = R"({"save":")";
    if (line.rfind(head, 0) != 0 || line.size() < head.size() + 2) return "";
    return line.substr(head.size(), line.size() - head.size() - 2);
}

std::string Hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(KillStormTest, AfterEveryKillTheProfileHoldsExactlyAStateTheGamePrintedAtAFramesCommit) {
    // Under AddressSanitizer every start of the game costs several seconds, so the sanitizer pass
    // kills a third as often; the plain pass keeps the whole storm.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kKills = 10;
#else
    constexpr int kKills = 30;
#endif
    const auto started = std::chrono::steady_clock::now();
    ::verdant::testing::TempFolder work;
    ASSERT_FALSE(work.Path().empty());

    // The newcomer's session up to its own kill: buy, plant, harvest, sell, plant again.
    const std::string here = __FILE__;
    std::string session = Read(here.substr(0, here.find_last_of('/')) + "/scripts/new_player.txt");
    session = session.substr(0, session.find("\nkill\n") + 1);
    const std::string script = work.Path() + "/storm.txt";
    std::ofstream(script) << "trace saves\n" << session;
    const std::string chosenScript = work.Path() + "/chosen.txt";
    const std::string check = work.Path() + "/check.txt";
    std::ofstream(check) << "frames 1\nprint coins\n";

    std::mt19937 random(20261226);  // a fixed storm, the same on every run
    std::set<std::string> statesSeen;
    int landedAfterLast = 0;  // kills that found the state of the last line printed
    for (int kill = 0; kill < kKills; ++kill) {
        const std::string profile = work.Path() + "/p" + std::to_string(kill);
        const int commits = std::uniform_int_distribution<int>(1, 14)(random);
        const int delayUs = std::uniform_int_distribution<int>(0, 20000)(random);
        const bool chosen = kill % 2 == 1;
        // After `trace saves`, so the state the game starts from is printed first.
        if (chosen) std::ofstream(chosenScript) << "trace saves\ndie-before-commit " << commits << "\n" << session;

        std::vector<std::string> printed;
        std::string line;
        if (chosen) {
            Child child(profile, chosenScript);
            while (child.NextLine(line)) {
                if (std::string s = SaveOf(line); !s.empty()) printed.push_back(s);
            }
            child.Wait();
        } else {
            Child child(profile, script);
            while (static_cast<int>(printed.size()) < commits && child.NextLine(line)) {
                if (std::string s = SaveOf(line); !s.empty()) printed.push_back(s);
            }
            usleep(static_cast<useconds_t>(delayUs));
            child.Kill();
            // What it printed before it died: each line was written before its commit began.
            while (child.NextLine(line)) {
                if (std::string s = SaveOf(line); !s.empty()) printed.push_back(s);
            }
        }
        ASSERT_FALSE(printed.empty()) << "kill " << kill << ": the game printed no state";

        SettingsStore store;
        ASSERT_TRUE(store.Open(profile)) << "kill " << kill;
        const std::string found = Hex(store.Digest());
        const std::set<std::string> states(printed.begin(), printed.end());
        EXPECT_TRUE(states.count(found)) << "kill " << kill << (chosen ? " before commit " : " after line ") << commits
                                         << (chosen ? "" : " + " + std::to_string(delayUs) + " us")
                                         << ": the profile holds a state the game never printed";
        landedAfterLast += found == printed.back() ? 1 : 0;
        statesSeen.insert(printed.begin(), printed.end());
        const int storedCoins = store.GetInt("Coins", 100);
        store.Close();

        // A new start plays on from it, with the coins the profile holds.
        Child again(profile, check);
        std::string answer;
        while (again.NextLine(line)) answer = line;
        EXPECT_EQ(again.Wait(), 0) << "kill " << kill << ": the new start failed";
        EXPECT_EQ(answer, "{\"coins\":" + std::to_string(storedCoins) + "}") << "kill " << kill;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[KillStorm] %d kills, %zu distinct states printed, %d kills found the last one printed, %.1f s\n",
                kKills, statesSeen.size(), landedAfterLast, seconds);
    EXPECT_GT(statesSeen.size(), 8u) << "the kills landed across the session";
}

TEST(KillStormTest, ASeedPlantedJustBeforeAKillComesUpAfterTheNewStartWhereItWasTapped) {
    ::verdant::testing::TempFolder work;
    const std::string script = work.Path() + "/plant.txt";
    std::ofstream(script) << "wait-for ui GameScreenCanvas/GardenButton 30\n"
                             "ui-click GameScreenCanvas/GardenButton\n"
                             "walk-to -6 10.5\n"
                             "ui-click InventoryCanvas/Hotbar/InventorySlot(Clone)[2]\n"
                             "print inventory\n"
                             "tap-world -6 0.03 12\n"
                             "print inventory\n"
                             "kill\n"
                             "print inventory\n"
                             "wait-for seeds >= 1 1\n"
                             "print garden\n";
    Child child(work.Path() + "/profile", script);
    std::vector<std::string> lines;
    std::string line;
    while (child.NextLine(line)) lines.push_back(line);
    ASSERT_EQ(child.Wait(), 0) << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(R"({"id":"Carrot Seed","quantity":3,)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"({"id":"Carrot Seed","quantity":2,)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"({"id":"Carrot Seed","quantity":2,)"), std::string::npos)
        << "the seed stays out of the inventory: " << lines[2];
    // In the garden at once, growing where it was tapped.
    SaveData garden;
    ASSERT_TRUE(Json::Read(lines[3].substr(std::string(R"({"garden":)").size(), lines[3].size() - 11), garden)) << lines[3];
    ASSERT_EQ(garden.seeds.size(), 1u) << lines[3];
    EXPECT_EQ(garden.seeds[0].itemId, "Carrot Seed");
    EXPECT_NEAR(garden.seeds[0].position.x, -6.0f, 0.01f);
    EXPECT_NEAR(garden.seeds[0].position.z, 12.0f, 0.01f);
    EXPECT_GT(garden.seeds[0].weight, 0.0f) << "its weight rolled when it came back";
}

}  // namespace
}  // namespace verdant::test
