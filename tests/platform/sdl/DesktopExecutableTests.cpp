// The built desktop game, run as the player (or CI) runs it. Looks for the `verdant` executable
// next to this test program, or at $VERDANT_DESKTOP_EXE; skips when it is not built or no display
// can be opened.
#include "platform/settings/SettingsStore.h"
#include "support/TempFolder.h"

#include "SdlTestDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "support/SkipOutsideCi.h"

extern char** environ;

namespace verdant {
namespace {

std::string DesktopExecutable() {
    if (const char* given = std::getenv("VERDANT_DESKTOP_EXE"); given && *given) return given;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (self.parent_path() / "verdant").string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<int> StoredInt(const std::string& folder, const std::string& key) {
    SettingsStore reader;
    if (!reader.Open(folder) || !reader.HasKey(key)) return std::nullopt;
    return reader.GetInt(key);
}

/// This process's environment with one variable set to value.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::string_view(*e).starts_with(name + "=")) continue;
        env.emplace_back(*e);
    }
    env.push_back(name + "=" + value);
    return env;
}

/// A run of the game with its output going to a file in the profile folder.
class GameProcess {
public:
    GameProcess(const std::string& exe, const std::vector<std::string>& args, const std::string& outputPath,
                const std::vector<std::string>& environment) {
        // Everything the child needs is made before the fork: only async-signal-safe calls after it.
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            execve(exe.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (pid > 0 && !status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    /// The exit status once the process ends within timeout; nullopt (and the process killed) if not.
    std::optional<int> Wait(std::chrono::seconds timeout) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (pid > 0 && !status) {
            int s = 0;
            pid_t r = waitpid(pid, &s, WNOHANG);
            if (r == pid) {
                status = s;
                break;
            }
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status;
    }

    pid_t pid = -1;
    std::optional<int> status;
};

class DesktopExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        exe = DesktopExecutable();
        if (exe.empty() || access(exe.c_str(), X_OK) != 0) {
            GTEST_SKIP() << "The desktop executable is not built (looked for " << exe
                         << "; set VERDANT_DESKTOP_EXE to point at it).";
        }
        if (std::string why = testing::MissingDisplay(); !why.empty()) VERDANT_SKIP_OUTSIDE_CI() << why;
        ASSERT_FALSE(profile.Path().empty());
        // The sanitizer build of the game leaves SDL's D-Bus buffers behind at exit just like this
        // test program (see LeakSuppressions.cpp); the same one line keeps them out of its report.
        std::string suppressions = work / "lsan-suppressions.txt";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        environment = EnvironmentWith("LSAN_OPTIONS", std::string(lsan && *lsan ? std::string(lsan) + ":" : "") +
                                                          "suppressions=" + suppressions);
    }

    GameProcess Start(const std::vector<std::string>& args) {
        return GameProcess(exe, args, work / "output.txt", environment);
    }
    std::string Output() const { return ReadFile(work / "output.txt"); }

    std::string exe;
    testing::TempFolder profile;
    testing::TempFolder work;  // beside the profile, so the game's folder holds only what it made
    std::vector<std::string> environment;
};

TEST_F(DesktopExecutableTest, RunsThirtyFramesAndExitsCleanly) {
    GameProcess game = Start({"--frames", "30", "--profile", profile.Path()});
    std::optional<int> status = game.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "the game did not stop after 30 frames\n" << Output();
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << Output();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Output();
    EXPECT_NE(ReadFile(profile / "verdant.log").find("[DesktopLoop] Stopped after 30 frames."), std::string::npos)
        << Output();
    EXPECT_EQ(StoredInt(profile.Path(), "window_width"), 1280) << "the window's size was saved at quit";
}

TEST_F(DesktopExecutableTest, SigtermQuitsCleanlyAndSaves) {
    GameProcess game = Start({"--profile", profile.Path()});
    // Wait for the loop to start (its first log line), then ask the game to stop as a session would.
    bool running = false;
    for (int i = 0; i < 3000 && !running; ++i) {
        running = ReadFile(profile / "verdant.log").find("[DesktopLoop] Running.") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(running) << Output();
    ASSERT_EQ(kill(game.pid, SIGTERM), 0);
    std::optional<int> status = game.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "SIGTERM did not stop the game\n" << Output();
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << Output();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Output();
    EXPECT_NE(ReadFile(profile / "verdant.log").find("[DesktopLoop] Stopped after"), std::string::npos) << Output();
    EXPECT_EQ(StoredInt(profile.Path(), "window_width"), 1280);
}

}  // namespace
}  // namespace verdant
