// The ad network's settings come from a data file and are checked before use; the shipped file
// holds; a file of the wrong shape gives no ads, and its warning never shows the key.
#include "ads/AdSettings.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace verdant {
namespace {

const std::string kKey(86, 'a');

TEST(AdSettingsTest, KeysAndAdUnitIdsMustHaveTheirShape) {
    struct Case {
        std::string key;
        std::string unit;
        bool valid;
    };
    const Case cases[] = {
        {kKey, "0123456789abcdef", true},
        {std::string(43, 'A') + std::string(42, '-') + "_", "0123456789ABCDEF", true},
        {std::string(85, 'a'), "0123456789abcdef", false},           // short key
        {std::string(87, 'a'), "0123456789abcdef", false},           // long key
        {std::string(85, 'a') + "=", "0123456789abcdef", false},     // not a key character
        {std::string(85, 'a') + "\xc3", "0123456789abcdef", false},  // not ASCII
        {kKey, "0123456789abcde", false},                            // short id
        {kKey, "0123456789abcdefa", false},                          // long id
        {kKey, "0123456789abcdeg", false},                           // not hexadecimal
    };
    for (const Case& c : cases) {
        const AdSettings s{c.key, c.unit, c.unit, c.unit};
        EXPECT_EQ(s.Problem().empty(), c.valid) << c.key << " / " << c.unit;
    }
}

TEST(AdSettingsTest, TheShippedFileHoldsAndABadOneGivesNoAdsWithoutShowingTheKey) {
    EXPECT_TRUE(AdSettings::Load(AdSettings::DefaultPath()).has_value()) << AdSettings::DefaultPath();

    LogCapture log(true);
    const std::string secret = std::string(80, 'k') + "SECRET";
    EXPECT_FALSE(AdSettings::Parse(R"({"sdkKey":")" + secret + R"(","interstitialAdUnitId":"0123456789abcdef",)"
                                   R"("rewardedAdUnitId":"0123456789abcdef","bannerAdUnitId":"xyz"})",
                                   "ads.json"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "bannerAdUnitId is not 16 hexadecimal digits"));
    EXPECT_FALSE(AdSettings::Parse("{not json", "ads.json"));
    EXPECT_FALSE(AdSettings::Load("/nonexistent/ads.json"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace verdant
