#include "platform/audio/SoundRecipes.h"
#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace verdant {
namespace {

/// Sign changes between neighbouring samples (0 counts as positive).
int ZeroCrossings(const SoundBuffer& b) {
    int n = 0;
    for (size_t i = 1; i < b.samples.size(); ++i) {
        if ((b.samples[i - 1] < 0.0f) != (b.samples[i] < 0.0f)) ++n;
    }
    return n;
}

double Rms(const SoundBuffer& b) {
    double sum = 0.0;
    for (float s : b.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(b.samples.size()));
}

TEST(SoundSynthTest, ToneLengthIsSamplesOverRate) {
    SoundBuffer tone = Tone(Waveform::Sine, 440.0f, 0.5f, 1.0f, 22050);
    EXPECT_EQ(tone.samples.size(), 11025u);
    EXPECT_FLOAT_EQ(tone.length(), 0.5f);
    AudioClipPtr clip = ToClip("tone", tone);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_FLOAT_EQ(clip->length(), 11025.0f / 22050.0f);
    EXPECT_TRUE(Tone(Waveform::Sine, 440.0f, -1.0f).samples.empty());
    EXPECT_TRUE(Tone(Waveform::Sine, 440.0f, NAN).samples.empty());
}

TEST(SoundSynthTest, WaveformsCrossZeroTwicePerCycleWithTheirKnownLoudness) {
    // RMS of one full cycle at amplitude a: sine a/sqrt(2), square a, triangle and saw a/sqrt(3).
    const struct {
        Waveform wave;
        double rms;
    } cases[] = {
        {Waveform::Sine, 0.5 / std::sqrt(2.0)},
        {Waveform::Square, 0.5},
        {Waveform::Triangle, 0.5 / std::sqrt(3.0)},
        {Waveform::Saw, 0.5 / std::sqrt(3.0)},
    };
    for (const auto& c : cases) {
        SoundBuffer b = Tone(c.wave, 100.0f, 1.0f, 0.5f);
        EXPECT_NEAR(ZeroCrossings(b), 200, 2) << static_cast<int>(c.wave);
        EXPECT_NEAR(Rms(b), c.rms, 2e-3) << static_cast<int>(c.wave);
        EXPECT_NEAR(Peak(b), 0.5f, 3e-3f) << static_cast<int>(c.wave);  // peaks fall between samples
    }
    EXPECT_NEAR(ZeroCrossings(Tone(Waveform::Sine, 440.0f, 1.0f)), 880, 2);
}

TEST(SoundSynthTest, SweepCrossesZeroAsOftenAsItsAverageFrequencySays) {
    // Crossings = 2 x the integral of the frequency: linear 200->600 Hz averages 400 Hz,
    // exponential 200->800 Hz averages (800 - 200) / ln 4 = 432.8 Hz.
    EXPECT_NEAR(ZeroCrossings(Sweep(Waveform::Sine, 200.0f, 600.0f, 1.0f, SweepShape::Linear)), 800, 3);
    EXPECT_NEAR(ZeroCrossings(Sweep(Waveform::Sine, 200.0f, 800.0f, 1.0f, SweepShape::Exponential)), 866, 3);
    // A "sweep" that does not move is a plain tone.
    EXPECT_NEAR(ZeroCrossings(Sweep(Waveform::Sine, 300.0f, 300.0f, 1.0f)), 600, 2);
}

TEST(SoundSynthTest, EnvelopeLevelsAtWorkedTimes) {
    const Envelope env{0.1f, 0.2f, 0.5f, 0.3f};  // on a 1 s sound: release from 0.7 s
    const struct {
        float t;
        float level;
    } cases[] = {
        {0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f},   // attack
        {0.2f, 0.75f}, {0.3f, 0.5f}, {0.5f, 0.5f},   // decay, sustain
        {0.85f, 0.25f}, {1.0f, 0.0f},                // release
    };
    for (const auto& c : cases) EXPECT_NEAR(EnvelopeLevel(env, c.t, 1.0f), c.level, 1e-4f) << c.t;
    // A sound shorter than its attack still fades out at its end.
    EXPECT_NEAR(EnvelopeLevel(Envelope{1.0f, 0.0f, 1.0f, 0.1f}, 0.15f, 0.2f), 0.15f * 0.5f, 1e-4f);
}

TEST(SoundSynthTest, EnvelopePeakSitsWhereTheAttackEnds) {
    SoundBuffer b = Tone(Waveform::Square, 200.0f, 1.0f);  // |sample| is 1 everywhere
    ApplyEnvelope(b, Envelope{0.1f, 0.2f, 0.5f, 0.3f});
    size_t peakAt = 0;
    for (size_t i = 0; i < b.samples.size(); ++i) {
        if (std::abs(b.samples[i]) > std::abs(b.samples[peakAt])) peakAt = i;
    }
    EXPECT_NEAR(static_cast<double>(peakAt), 4410.0, 2.0);
    EXPECT_NEAR(std::abs(b.samples[22050]), 0.5f, 1e-3f);
    EXPECT_LT(std::abs(b.samples.back()), 1e-3f);
    EXPECT_EQ(b.samples.front(), 0.0f);
}

TEST(SoundSynthTest, NoiseIsReproducibleBySeedAndUniform) {
    SoundBuffer a = Noise(1.0f, 42u);
    SoundBuffer b = Noise(1.0f, 42u);
    SoundBuffer c = Noise(1.0f, 43u);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    EXPECT_FALSE(Noise(0.1f, 0u).samples == Silence(0.1f).samples);  // seed 0 is noise too
    double mean = 0.0;
    for (float s : a.samples) {
        ASSERT_LE(std::abs(s), 1.0f);
        mean += s;
    }
    mean /= static_cast<double>(a.samples.size());
    EXPECT_NEAR(mean, 0.0, 0.01);
    EXPECT_NEAR(Rms(a), 1.0 / std::sqrt(3.0), 0.01);  // uniform on [-1, 1]
}

TEST(SoundSynthTest, NormalizeMixAndConcat) {
    SoundBuffer quiet = Tone(Waveform::Sine, 100.0f, 0.1f, 0.2f);
    Normalize(quiet, 0.9f);
    EXPECT_NEAR(Peak(quiet), 0.9f, 1e-6f);
    SoundBuffer silent = Silence(0.1f);
    Normalize(silent);
    EXPECT_EQ(Peak(silent), 0.0f);  // no division by zero

    SoundBuffer a = Tone(Waveform::Sine, 100.0f, 0.2f);
    SoundBuffer b = Tone(Waveform::Square, 50.0f, 0.5f);
    SoundBuffer mix = Mix(a, b, 0.5f, 0.25f);
    EXPECT_EQ(mix.samples.size(), b.samples.size());
    for (size_t i : {size_t(10), size_t(4000), size_t(15000)}) {
        float expected = (i < a.samples.size() ? 0.5f * a.samples[i] : 0.0f) + 0.25f * b.samples[i];
        EXPECT_FLOAT_EQ(mix.samples[i], expected) << i;
    }

    SoundBuffer joined = Concat(a, b);
    EXPECT_EQ(joined.samples.size(), a.samples.size() + b.samples.size());
    EXPECT_EQ(joined.samples[100], a.samples[100]);
    EXPECT_EQ(joined.samples[a.samples.size() + 100], b.samples[100]);
    EXPECT_NEAR(joined.length(), 0.7f, 1e-6f);

    // A layer at half the rate is stretched to the base's rate, not played twice as fast.
    SoundBuffer slow = Tone(Waveform::Sine, 100.0f, 1.0f, 1.0f, 22050);
    SoundBuffer both = Concat(Silence(0.5f), slow);
    EXPECT_EQ(both.sampleRate, kSynthSampleRate);
    EXPECT_NEAR(both.length(), 1.5f, 1e-4f);
    EXPECT_NEAR(ZeroCrossings(both), 200, 3);
}

TEST(SoundSynthTest, LowPassDullsHighTonesMuchMoreThanLowOnes) {
    // First-order response 1 / sqrt(1 + (f / fc)^2): 0.98 at 100 Hz and 0.1 at 5 kHz for fc 500 Hz.
    SoundBuffer low = Tone(Waveform::Sine, 100.0f, 0.5f);
    SoundBuffer high = Tone(Waveform::Sine, 5000.0f, 0.5f);
    double lowBefore = Rms(low), highBefore = Rms(high);
    LowPass(low, 500.0f);
    LowPass(high, 500.0f);
    EXPECT_NEAR(Rms(low) / lowBefore, 0.98, 0.03);
    EXPECT_NEAR(Rms(high) / highBefore, 0.1, 0.03);
}

TEST(SoundSynthTest, AdditivePartialsAreSinesThatFadeAtTheirOwnRate) {
    // One steady partial is the plain sine, even two seconds in (the phasor does not drift).
    SoundBuffer steady = Additive(440.0f, 2.0f, {{1.0f, 0.5f, 0.0f}});
    SoundBuffer sine = Tone(Waveform::Sine, 440.0f, 2.0f, 0.5f);
    ASSERT_EQ(steady.samples.size(), sine.samples.size());
    float worst = 0.0f;
    for (size_t i = 0; i < sine.samples.size(); ++i) worst = std::max(worst, std::abs(steady.samples[i] - sine.samples[i]));
    EXPECT_LT(worst, 1e-5f);
    // decay 2: the level falls by e every half second.
    SoundBuffer fading = Additive(1000.0f, 1.0f, {{1.0f, 1.0f, 2.0f}});
    SoundBuffer around;
    around.samples.assign(fading.samples.begin() + 22000, fading.samples.begin() + 22100);
    EXPECT_NEAR(Peak(around), std::exp(-1.0f), 0.01f);
    // A partial sounds at its ratio: an octave up crosses zero twice as often.
    EXPECT_NEAR(ZeroCrossings(Additive(100.0f, 1.0f, {{2.0f, 1.0f, 0.0f}})), 400, 2);
    // A partial past half the sample rate would fold back as a false note: it is left out.
    EXPECT_EQ(Peak(Additive(440.0f, 0.1f, {{60.0f, 1.0f, 0.0f}})), 0.0f);
    EXPECT_EQ(Additive(440.0f, 0.1f, {}).samples.size(), 4410u);
}

TEST(SoundSynthTest, WobbleSwingsAboutItsFrequency) {
    // 300 Hz swinging 50 Hz five times a second. Crossings are 2 x the integral of the frequency:
    // over the first half swing 2 (300 x 0.1 + 50 / (5 pi)) = 66.4, over the second 53.6, and
    // over a whole second exactly 600.
    SoundBuffer w = Wobble(Waveform::Sine, 300.0f, 50.0f, 5.0f, 1.0f);
    SoundBuffer first, second;
    first.samples.assign(w.samples.begin(), w.samples.begin() + 4410);
    second.samples.assign(w.samples.begin() + 4410, w.samples.begin() + 8820);
    EXPECT_NEAR(ZeroCrossings(first), 66.4, 1.5);
    EXPECT_NEAR(ZeroCrossings(second), 53.6, 1.5);
    EXPECT_NEAR(ZeroCrossings(w), 600, 2);
    SoundBuffer still = Wobble(Waveform::Sine, 300.0f, 0.0f, 5.0f, 0.2f);
    SoundBuffer tone = Tone(Waveform::Sine, 300.0f, 0.2f);
    ASSERT_EQ(still.samples.size(), tone.samples.size());
    for (size_t i = 0; i < tone.samples.size(); i += 97) EXPECT_NEAR(still.samples[i], tone.samples[i], 1e-5f) << i;
}

TEST(SoundSynthTest, HighPassThinsLowTonesMuchMoreThanHighOnes) {
    // The one-pole filter a (1 - 1/z) / (1 - a/z) with a = RC / (RC + dt), for fc 500 Hz at 44.1 kHz:
    // |H| = a 2 sin(w/2) / sqrt(1 - 2a cos w + a^2) = 0.196 at 100 Hz and 0.961 at 5 kHz.
    SoundBuffer low = Tone(Waveform::Sine, 100.0f, 0.5f);
    SoundBuffer high = Tone(Waveform::Sine, 5000.0f, 0.5f);
    double lowBefore = Rms(low), highBefore = Rms(high);
    HighPass(low, 500.0f);
    HighPass(high, 500.0f);
    EXPECT_NEAR(Rms(low) / lowBefore, 0.196, 0.01);
    EXPECT_NEAR(Rms(high) / highBefore, 0.961, 0.01);
}

TEST(SoundSynthTest, OverlayWrappedComesBackInAtTheLoopStart) {
    SoundBuffer loop;
    loop.samples.assign(10, 0.0f);
    SoundBuffer four;
    four.samples.assign(4, 1.0f);
    OverlayWrapped(loop, four, 8, 0.5f);
    EXPECT_EQ(loop.samples, (std::vector<float>{0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f}));
    // A layer longer than the loop goes round more than once; a start past the end wraps too:
    // 25 samples from 13 (that is 3) cover 3..9, 0..9 and 0..7.
    SoundBuffer long25;
    long25.samples.assign(25, 1.0f);
    SoundBuffer ring;
    ring.samples.assign(10, 0.0f);
    OverlayWrapped(ring, long25, 13);
    EXPECT_EQ(ring.samples, (std::vector<float>{2, 2, 2, 3, 3, 3, 3, 3, 2, 2}));
    EXPECT_EQ(ring.samples.size(), 10u);
    // A layer at half the rate is stretched first; a loop onto itself doubles.
    SoundBuffer slow = Tone(Waveform::Sine, 100.0f, 0.5f, 1.0f, 22050);
    SoundBuffer base = Silence(1.0f);
    OverlayWrapped(base, slow, 0);
    EXPECT_NEAR(ZeroCrossings(base), 100, 2);
    SoundBuffer self = Tone(Waveform::Sine, 100.0f, 0.1f);
    SoundBuffer twice = self;
    OverlayWrapped(self, self, 0);
    for (size_t i : {size_t(5), size_t(100), size_t(4000)}) EXPECT_FLOAT_EQ(self.samples[i], 2.0f * twice.samples[i]);
}

TEST(SoundSynthTest, NoteFrequenciesFollowEqualTemperament) {
    EXPECT_FLOAT_EQ(NoteFrequency(0), 440.0f);
    EXPECT_FLOAT_EQ(NoteFrequency(12), 880.0f);
    EXPECT_NEAR(NoteFrequency(3), 523.25f, 0.01f);  // C5
}

TEST(SoundRecipesTest, GameSoundsAreReproducibleAndLevelled) {
    const struct {
        const char* name;
        AudioClipPtr (*make)();
        float length;
        float peak;
    } cases[] = {
        {"pop", &SoundRecipes::HarvestPop, 0.09f, 0.9f},
        {"ding", &SoundRecipes::CoinDing, 0.5f, 0.8f},
        {"footstep", [] { return SoundRecipes::Footstep(); }, 0.12f, 0.7f},
        {"click", &SoundRecipes::ButtonClick, 0.03f, 0.6f},
        {"music loop", &SoundRecipes::MusicLoop, 4.0f, 0.8f},
    };
    for (const auto& c : cases) {
        AudioClipPtr first = c.make();
        AudioClipPtr second = c.make();
        EXPECT_EQ(first->name(), c.name);
        EXPECT_EQ(first->data(), second->data()) << c.name;
        EXPECT_NEAR(first->length(), c.length, 1.0f / kSynthSampleRate) << c.name;
        float peak = 0.0f;
        for (float s : first->data()) peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, c.peak, 1e-5f) << c.name;
    }
    EXPECT_NE(SoundRecipes::Footstep(1)->data(), SoundRecipes::Footstep(2)->data());
}

TEST(SoundRecipesTest, MusicLoopIsWholeBeatsAndJoinsQuietly) {
    AudioClipPtr loop = SoundRecipes::MusicLoop();
    EXPECT_EQ(loop->samples(), 4 * kSynthSampleRate);  // eight beats at 120 a minute
    EXPECT_LT(std::abs(loop->data().front()), 0.01f);
    EXPECT_LT(std::abs(loop->data().back()), 0.01f);
}

}  // namespace
}  // namespace verdant
