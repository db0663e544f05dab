// src/ads/AdSettings.h
// The ad network's settings: the SDK key and the ad unit ids of the three placements. They are data,
// read from the shipped file data/ads.json and checked before use, never written in the code:
//
//   {"sdkKey":"<86 letters, digits, '-' or '_'>","interstitialAdUnitId":"<16 hex digits>",
//    "rewardedAdUnitId":"<16 hex digits>","bannerAdUnitId":"<16 hex digits>"}
//
// A missing, unreadable or malformed file, or any value of the wrong shape, gives no settings (one
// log line, which never shows the key) and the game runs without ads. The file is looked for where
// the catalogue is: beside the executable (data/), under ../share/verdant/, then in the source tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verdant {

/// The ad network's settings (see the top of this file).
struct AdSettings {
    std::string sdkKey;                ///< the network's SDK key
    std::string interstitialAdUnitId;  ///< the full-screen placement
    std::string rewardedAdUnitId;      ///< the rewarded buttons' placement
    std::string bannerAdUnitId;        ///< the banner's placement

    /// Length of an SDK key.
    static constexpr size_t kSdkKeyLength = 86;
    /// Length of an ad unit id.
    static constexpr size_t kAdUnitIdLength = 16;
    /// File name of the shipped settings.
    static constexpr const char* kFileName = "ads.json";

    /// 86 characters of A-Z, a-z, 0-9, '-' and '_'.
    static bool IsValidSdkKey(std::string_view key);
    /// 16 hexadecimal digits.
    static bool IsValidAdUnitId(std::string_view id);
    /// Empty when every value has its shape; otherwise what is wrong (naming fields, never the key).
    std::string Problem() const;

    /// Reads and checks the settings text; none (with a warning naming source) when they do not hold.
    static std::optional<AdSettings> Parse(std::string_view text, const std::string& source);
    /// Reads and checks the file at path; none (logged) when it is missing or does not hold.
    static std::optional<AdSettings> Load(const std::string& path);
    /// The shipped file's path (first found of the places above; the source tree's when none exists).
    static std::string DefaultPath();

    void Fields(auto& f) {
        f("sdkKey", sdkKey);
        f("interstitialAdUnitId", interstitialAdUnitId);
        f("rewardedAdUnitId", rewardedAdUnitId);
        f("bannerAdUnitId", bannerAdUnitId);
    }
};

}  // namespace verdant
