// src/app/ProfileLock.h
// One running game per profile: a second copy on the same profile would overwrite the first one's
// purchases with its own older state. The game holds an exclusive lock on <profile>/verdant.lock
// (flock, released by the system however the process ends, a kill included) for as long as it runs;
// the file names the process that holds it.
#pragma once

#include <string>

namespace verdant {

/// An exclusive lock on a profile folder, held while the object lives.
class ProfileLock {
public:
    /// The lock file's name inside the profile folder.
    static constexpr const char* kFileName = "verdant.lock";

    ProfileLock() = default;
    /// Lets the lock go.
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    /// Takes the lock on folder (made when missing). False when another process holds it, with why
    /// set to a sentence for the player; a folder where no lock file can be made at all is not
    /// locked against (the game then runs without the guard, and says so in why).
    bool Acquire(const std::string& folder, std::string& why);
    /// True while the lock is held.
    bool held() const { return fd >= 0; }

private:
    int fd = -1;
};

}  // namespace verdant
