/*
 * Takes one non-blocking flock on a file in the profile folder and keeps it through the open
 * descriptor until the destructor closes it. Acquire returns true both when it has the lock and
 * when locking is impossible; a non-empty why marks the second case.
 */
#include "app/ProfileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace verdant {

ProfileLock::~ProfileLock() {
    if (fd >= 0) close(fd);  // closing lets the lock go
}

bool ProfileLock::Acquire(const std::string& folder, std::string& why) {
    why.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // O_CLOEXEC keeps the descriptor out of programs started by exec, which could otherwise hold
    // the lock after this process ends.
    int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) file = open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only profile can still be locked
    if (file < 0) {
        why = "cannot make the lock file " + path + " (" + std::strerror(errno) + ")";
        return true;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since pread and close may overwrite errno.
        const int error = errno;
        char holder[32] = {};
        const ssize_t n = pread(file, holder, sizeof holder - 1, 0);
        close(file);
        if (error != EWOULDBLOCK) {
            why = "cannot lock " + path + " (" + std::strerror(error) + ")";
            return true;
        }
        // A failed read gives -1 and so an empty pid; the message then names no process.
        std::string pid(holder, n > 0 ? static_cast<size_t>(n) : 0);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        why = "Verdant is already running on the profile " + folder +
              (pid.empty() ? std::string() : " (process " + pid + ")") + "; close it first.";
        return false;
    }
    fd = file;
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // A read-only lock file still locks; it just cannot name the holder.
    }
    return true;
}

}  // namespace verdant
