/*
 * Finds the settings file, reads it whole and hands back settings only when all four values have
 * their shape. Load reads the bytes and passes them to Parse, which fills a struct from the JSON
 * and lets Problem judge it. A failure at either stage is logged and gives nullopt, so the caller
 * never receives half-filled settings. DefaultPath picks a path without reading the file.
 */
#include "ads/AdSettings.h"

#include "platform/json/Json.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace verdant {

namespace {

constexpr const char* kTag = "[AdSettings] ";

// Plain ASCII ranges, so the answer does not change with the C locale and a negative char is
// simply refused.
bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool AdSettings::IsValidSdkKey(std::string_view key) {
    if (key.size() != kSdkKeyLength) return false;
    for (char c : key) {
        if (!IsKeyChar(c)) return false;
    }
    return true;
}

bool AdSettings::IsValidAdUnitId(std::string_view id) {
    if (id.size() != kAdUnitIdLength) return false;
    for (char c : id) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}

std::string AdSettings::Problem() const {
    std::string problem;
    // Joins the findings with "; ", so one log line names every bad field and not just the first.
    auto add = [&](const std::string& what) { problem += (problem.empty() ? "" : "; ") + what; };
    if (!IsValidSdkKey(sdkKey)) add("sdkKey is not 86 letters, digits, '-' or '_'");
    const std::pair<const char*, const std::string*> units[] = {
        {"interstitialAdUnitId", &interstitialAdUnitId},
        {"rewardedAdUnitId", &rewardedAdUnitId},
        {"bannerAdUnitId", &bannerAdUnitId},
    };
    for (const auto& [name, value] : units) {
        if (!IsValidAdUnitId(*value)) add(std::string(name) + " is not 16 hexadecimal digits");
    }
    return problem;
}

std::optional<AdSettings> AdSettings::Parse(std::string_view text, const std::string& source) {
    AdSettings settings;
    if (JsonResult r = Json::Read(text, settings); !r) {
        Log::Warning(std::string(kTag) + source + " cannot be read (" + r.error + "); the game runs without ads.");
        return std::nullopt;
    }
    // Well-formed JSON can still hold a value of the wrong shape; one unit id of 15 digits rejects
    // the whole set.
    if (std::string problem = settings.Problem(); !problem.empty()) {
        Log::Warning(std::string(kTag) + source + ": " + problem + "; the game runs without ads.");
        return std::nullopt;
    }
    return settings;
}

std::optional<AdSettings> AdSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is logged at Debug only; one that opens but does not hold gets
    // Parse's warning.
    if (!in) {
        Log::Debug(std::string(kTag) + "No ad settings at " + path + "; the game runs without ads.");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::string AdSettings::DefaultPath() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    std::error_code ec;
    // The link names the running binary, so the search does not depend on the working directory.
    // Where it cannot be read, only the source tree's path remains.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        candidates.push_back(exe.parent_path() / "data" / kFileName);
        candidates.push_back(exe.parent_path().parent_path() / "share" / "verdant" / kFileName);
    }
    // Added unconditionally, so candidates is never empty and back() below is valid.
    candidates.push_back(fs::path(VERDANT_SOURCE_DIR) / "data" / kFileName);
    for (const fs::path& p : candidates) {
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    }
    return candidates.back().lexically_normal().string();
}

}  // namespace verdant
