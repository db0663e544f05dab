#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/device/Device.h"
#include "platform/log/Log.h"

extern char** environ;

namespace verdant {

namespace {

// What the started program gets: stdin from /dev/null (it must not read the game's terminal),
// no blocked signals and default handling of the ones a game may ignore or catch.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t reset;
        sigemptyset(&reset);
        for (int number : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&reset, number);
        posix_spawnattr_setsigdefault(&attributes, &reset);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#if defined(POSIX_SPAWN_SETSID)
        // Its own session: Ctrl+C in the game's terminal must not close the player's browser.
        flags |= POSIX_SPAWN_SETSID;
#endif
        posix_spawnattr_setflags(&attributes, flags);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

namespace Device {

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        Log::Warning("[Device] Nothing to start: the program name is empty.");
        return false;
    }
    // Everything the intermediate process needs is built before fork, so that between fork and
    // _exit it only calls posix_spawnp.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    SpawnSetup setup;

    // Double start: a short-lived intermediate starts the program and exits at once, so the program
    // is adopted by init, which reaps it; the game never waits on a browser and leaves no zombie.
    const pid_t intermediate = fork();
    if (intermediate < 0) {
        Log::Warning(std::string("[Device] Could not start ") + argv.front() + ": fork failed: " + std::strerror(errno));
        return false;
    }
    if (intermediate == 0) {
        pid_t program = 0;
        const int error = posix_spawnp(&program, args[0], &setup.actions, &setup.attributes, args.data(), environ);
        // The exit code carries the reason back; errno values fit in it.
        _exit(error == 0 ? 0 : (error > 0 && error < 256 ? error : 255));
    }

    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0) {
        if (errno == EINTR) continue;
        if (errno == ECHILD) {
            // Someone set SIGCHLD to be ignored, so the result is gone; the program most likely started.
            Log::Debug("[Device] Started " + argv.front() + " without learning whether it ran.");
            return true;
        }
        Log::Warning(std::string("[Device] Lost track of starting ") + argv.front() + ": " + std::strerror(errno));
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    const std::string reason = WIFEXITED(status) ? std::strerror(WEXITSTATUS(status)) : "the starter was killed";
    Log::Warning("[Device] Could not start " + argv.front() + ": " + reason);
    return false;
}

}  // namespace Device

}  // namespace verdant
