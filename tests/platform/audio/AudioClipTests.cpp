/*
 * Checks how sample data is counted, converted to and from 16 bits, and repaired when it is
 * malformed.
 */
#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace verdant {
namespace {

TEST(AudioClipTest, StereoClipCountsFramesNotSamples) {
    // The 1000 values are interleaved over 2 channels, which makes 500 frames, or 1 s at 500 Hz.
    AudioClipPtr clip = AudioClip::Create("stereo", std::vector<float>(1000, 0.25f), 2, 500);
    EXPECT_EQ(clip->samples(), 500);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_FLOAT_EQ(clip->GetSample(499, 1), 0.25f);
    // Reading past the last frame or channel gives silence; the fill value of 0.25 makes that
    // distinguishable from real data.
    EXPECT_FLOAT_EQ(clip->GetSample(500, 0), 0.0f);
    EXPECT_FLOAT_EQ(clip->GetSample(0, 2), 0.0f);
}

TEST(AudioClipTest, SixteenBitSamplesRoundTripAndFloatsClampToFullScale) {
    const std::vector<int16_t> pcm = {-32768, -1, 0, 1, 12345, 32767};
    AudioClipPtr clip = AudioClip::FromInt16("pcm", pcm, 1, 8000);
    EXPECT_EQ(clip->ToInt16(), pcm);
    // The scale is 32768, so the lowest 16-bit value maps exactly to -1 while 32767 stays just
    // below 1. In the other direction 0.5 becomes 16384, and 1.5 has to be clamped to 32767.
    EXPECT_FLOAT_EQ(clip->GetSample(0, 0), -1.0f);

    AudioClipPtr loud = AudioClip::Create("loud", {1.5f, -2.0f, 0.5f}, 1, 8000);
    EXPECT_EQ(loud->ToInt16(), (std::vector<int16_t>{32767, -32768, 16384}));
}

TEST(AudioClipTest, BadInputIsLoggedAndRepaired) {
    LogCapture log(true);
    // In stereo these are the frames {0.1, NAN} and {0.3, INFINITY} plus a lone 0.5.
    AudioClipPtr clip = AudioClip::Create("broken", {0.1f, NAN, 0.3f, INFINITY, 0.5f}, 2, 0);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 2);  // the fifth sample had no partner
    EXPECT_FLOAT_EQ(clip->GetSample(0, 1), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[AudioClip] 'broken': sample rate 0; using 44100"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AudioClip] 'broken': incomplete last frame dropped"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AudioClip] 'broken': 2 broken samples silenced"));

    // Zero channels are treated as one, so each of the two values becomes a frame of its own.
    AudioClipPtr none = AudioClip::Create("none", {0.1f, 0.2f}, 0, 100);
    EXPECT_EQ(none->channels(), 1);
    EXPECT_EQ(none->samples(), 2);
}

}  // namespace
}  // namespace verdant
