/*
 * Picks the profile folder path and, as a separate step, creates it. The choice works only on a
 * ProfileOptions value; ReadProfileOptions is the one place that reads the environment. Resolving
 * touches no disk, so EnsureFolder has to run before anything is written there.
 */
#include "platform/device/Profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/device/CommandLine.h"
#include "platform/log/Log.h"

namespace verdant {

namespace {

bool IsGiven(const std::optional<std::string>& value) { return value && !value->empty(); }

// base must not be empty, since back() is read; callers check with IsGiven first. Trailing slashes
// collapse but a lone root stays: "/data//" gives "/data/verdant" and "/" gives "/verdant".
std::string Join(std::string base, const char* tail) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base.back() != '/') base += '/';
    return base + tail;
}

// Copies the text, because a later change to the environment may invalidate getenv's pointer.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// stat follows symbolic links, so a link to a folder counts as one.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string ResolveProfileFolder(const ProfileOptions& options) {
    if (IsGiven(options.profileArgument)) return *options.profileArgument;
    if (IsGiven(options.verdantProfile)) return *options.verdantProfile;
    if (IsGiven(options.xdgDataHome)) {
        // Relative XDG paths are invalid by the XDG rules and would move with the working folder.
        if (options.xdgDataHome->front() == '/') return Join(*options.xdgDataHome, "verdant");
        Log::Warning("[Profile] Ignored XDG_DATA_HOME \"" + *options.xdgDataHome + "\": it is not an absolute path.");
    }
    if (IsGiven(options.home)) return Join(*options.home, ".local/share/verdant");
    Log::Warning("[Profile] Neither --profile, VERDANT_PROFILE, XDG_DATA_HOME nor HOME is set; "
                 "using ./verdant-profile in the working folder.");
    return "./verdant-profile";
}

ProfileOptions ReadProfileOptions(const CommandLine& commandLine) {
    ProfileOptions options;
    options.profileArgument = commandLine.profile;
    options.verdantProfile = Environment("VERDANT_PROFILE");
    options.xdgDataHome = Environment("XDG_DATA_HOME");
    options.home = Environment("HOME");
    return options;
}

std::string ResolveProfileFolder(const CommandLine& commandLine) {
    return ResolveProfileFolder(ReadProfileOptions(commandLine));
}

bool EnsureFolder(const std::string& path) {
    if (path.empty()) {
        Log::Warning("[Profile] Cannot create a folder with an empty name.");
        return false;
    }
    // mkdir -p: each prefix ending before a '/', then the whole path.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        // At the last round slash is npos and the prefix is the whole path: "a/b" tries "a", then
        // "a/b". Prefixes ending in '/' are skipped, which covers the root, doubled slashes and a
        // trailing slash.
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && prefix.back() != '/' && mkdir(prefix.c_str(), 0700) != 0) {
            // Saved at once, because the stat call in IsFolder can overwrite errno before the
            // message is built.
            const int error = errno;
            // A read-only or locked parent may answer other than EEXIST for a folder that is already there.
            if (error != EEXIST && !IsFolder(prefix)) {
                Log::Warning("[Profile] Could not create folder \"" + prefix + "\": " + std::strerror(error));
                return false;
            }
        }
        if (slash == std::string::npos) break;
    }
    // Needed because mkdir also answers EEXIST when a plain file has that name.
    if (!IsFolder(path)) {
        Log::Warning("[Profile] \"" + path + "\" exists but is not a folder.");
        return false;
    }
    return true;
}

}  // namespace verdant
