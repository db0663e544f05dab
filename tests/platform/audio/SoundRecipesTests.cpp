// The game's sound bank: every sound is there, sounds, fits its length and does not clip; the
// music tracks are in one key, loop without a seam on whole beats, and come out the same each run.
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/SoundSynth.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace verdant {
namespace {

using namespace SoundRecipes;

// (Plain pointers: these loops read whole music tracks, also in sanitizer builds.)
double Rms(const std::vector<float>& samples, size_t from, size_t to) {
    const float* s = samples.data();
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

float PeakOf(const std::vector<float>& samples) {
    float p = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) p = std::max(p, std::abs(samples.data()[i]));
    return p;
}

/// Power at one frequency over a stretch (Goertzel).
double PowerAt(const std::vector<float>& samples, size_t from, size_t to, double hz) {
    const float* s = samples.data();
    double k = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / kSynthSampleRate);
    double a = 0.0, b = 0.0;
    for (size_t i = from; i < to; ++i) {
        double next = s[i] + k * a - b;
        b = a;
        a = next;
    }
    return a * a + b * b - k * a * b;
}

/// A music track loops on whole beats, and its end runs into its start without a click or a gap.
void ExpectSeamlessLoop(const AudioClip& track, const MusicTrackInfo& plan) {
    EXPECT_EQ(track.name(), std::string("music: ") + plan.name);
    EXPECT_GE(track.length(), 60.0f) << plan.name;
    EXPECT_LE(track.length(), 120.0f) << plan.name;
    // Whole bars of whole beats of whole samples.
    ASSERT_EQ(kSynthSampleRate * 60 % plan.beatsPerMinute, 0) << plan.name;
    int beat = kSynthSampleRate * 60 / plan.beatsPerMinute;
    EXPECT_EQ(track.samples() % beat, 0) << plan.name;
    EXPECT_EQ(track.samples() / beat, plan.beats()) << plan.name;
    EXPECT_EQ(plan.beats() % 4, 0) << plan.name;

    const std::vector<float>& s = track.data();
    EXPECT_LE(PeakOf(s), 1.0f) << plan.name;
    EXPECT_GT(Rms(s, 0, s.size()), 0.05) << plan.name;
    // The join is no bigger a step than the music takes anywhere inside it...
    float biggestStep = 0.0f;
    const float* p = s.data();
    for (size_t i = 1, n = s.size(); i < n; ++i) biggestStep = std::max(biggestStep, std::abs(p[i] - p[i - 1]));
    float join = std::abs(s.front() - s.back());
    EXPECT_LE(join, biggestStep) << plan.name;
    EXPECT_LT(join, 0.05f) << plan.name;
    // ...and the music plays through it: no gap of silence at the loop point.
    size_t tenthSecond = kSynthSampleRate / 10;
    EXPECT_GT(Rms(s, s.size() - tenthSecond, s.size()), 0.02) << plan.name;
    EXPECT_GT(Rms(s, 0, tenthSecond), 0.02) << plan.name;
}

/// Energy at the twelve pitch classes over octaves 3 to 5, in 8 s from the track's fifth bar
/// (where the melody comes in): the five notes outside C major (C# D# F# G# A#) carry next to
/// nothing (about 0.05% for our tracks; a track a semitone off would carry most of it).
void ExpectInCMajor(const AudioClip& track, const MusicTrackInfo& plan) {
    const int outside[] = {1, 3, 6, 8, 10};  // semitones above C
    const std::vector<float>& s = track.data();
    size_t from = static_cast<size_t>(16 * (kSynthSampleRate * 60 / plan.beatsPerMinute));
    size_t to = std::min(s.size(), from + static_cast<size_t>(8 * kSynthSampleRate));
    double in = 0.0, out = 0.0;
    for (int semitone = 0; semitone < 36; ++semitone) {
        double p = PowerAt(s, from, to, NoteFrequency(-21 + semitone));  // from C3
        bool foreign = std::find(std::begin(outside), std::end(outside), semitone % 12) != std::end(outside);
        (foreign ? out : in) += p;
    }
    EXPECT_LT(out, 0.02 * in) << plan.name;
}

TEST(GameSoundsTest, EveryEffectIsAudibleWithinItsLengthAndUnclipped) {
    const struct {
        const char* name;
        AudioClipPtr clip;
        float shortest, longest;
    } cases[] = {
        {"click", ButtonClick(), 0.02f, 0.06f},      {"purchase", PurchaseChime(), 0.4f, 1.0f},
        {"ding", CoinDing(), 0.3f, 0.8f},            {"pluck", HarvestPluck(), 0.15f, 0.5f},
        {"pop", HarvestPop(), 0.05f, 0.2f},          {"plant", Planting(), 0.2f, 0.6f},
        {"jump", Jump(), 0.15f, 0.4f},               {"respawn", Respawn(), 0.5f, 1.5f},
        {"door open", DoorOpen(), 0.3f, 1.0f},       {"door close", DoorClose(), 0.2f, 0.8f},
        {"footstep", Footstep(3), 0.08f, 0.2f},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.clip, nullptr) << c.name;
        EXPECT_EQ(c.clip->name(), c.name);
        EXPECT_EQ(c.clip->channels(), 1) << c.name;
        EXPECT_EQ(c.clip->frequency(), kSynthSampleRate) << c.name;
        EXPECT_GE(c.clip->length(), c.shortest) << c.name;
        EXPECT_LE(c.clip->length(), c.longest) << c.name;
        const std::vector<float>& s = c.clip->data();
        float peak = PeakOf(s);
        EXPECT_LE(peak, 1.0f) << c.name;
        EXPECT_GT(peak, 0.5f) << c.name;
        EXPECT_GT(Rms(s, 0, s.size()), 0.05) << c.name;
        // Each ends in silence, so cutting it off at its end makes no click.
        EXPECT_LT(std::abs(s.back()), 0.02f) << c.name;
    }
}

TEST(GameSoundsTest, TheHarvestPluckRises) {
    // Zero crossings of its second and its second-to-last tenth: the pitch ends above its start.
    AudioClipPtr pluck = HarvestPluck();
    const std::vector<float>& s = pluck->data();
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
        return n;
    };
    size_t tenth = s.size() / 10;
    EXPECT_GT(crossings(s.size() - 2 * tenth, s.size() - tenth), crossings(tenth, 2 * tenth));
}

// One test makes the whole bank (its music is the slow part, in sanitizer builds especially).
TEST(SoundBankTest, HoldsEverySoundAndMusicThatLoopsSeamlesslyInOneKey) {
    SoundBank bank = MakeSoundBank();
    const struct {
        AudioClipPtr made;
        AudioClipPtr (*recipe)();
    } effects[] = {
        {bank.click, &ButtonClick}, {bank.purchase, &PurchaseChime}, {bank.coin, &CoinDing},
        {bank.harvest, &HarvestPluck}, {bank.pop, &HarvestPop}, {bank.plant, &Planting},
        {bank.jump, &Jump}, {bank.respawn, &Respawn}, {bank.doorOpen, &DoorOpen},
        {bank.doorClose, &DoorClose},
    };
    for (const auto& e : effects) {
        ASSERT_NE(e.made, nullptr);
        EXPECT_EQ(e.made->data(), e.recipe()->data()) << e.made->name();
    }
    ASSERT_EQ(bank.footsteps.size(), static_cast<size_t>(kFootstepVariants));
    std::set<std::vector<float>> steps;
    for (const AudioClipPtr& f : bank.footsteps) steps.insert(f->data());
    EXPECT_EQ(steps.size(), bank.footsteps.size()) << "footstep variants differ";

    ASSERT_EQ(bank.music.size(), static_cast<size_t>(kMusicTrackCount));
    std::set<std::string> names;
    for (int t = 0; t < kMusicTrackCount; ++t) {
        const AudioClip& track = *bank.music[static_cast<size_t>(t)];
        names.insert(track.name());
        ExpectSeamlessLoop(track, MusicTrackPlan(t));
        ExpectInCMajor(track, MusicTrackPlan(t));
    }
    EXPECT_EQ(names.size(), bank.music.size());
}

TEST(MusicTrackTest, TheSameSeedGivesTheSameTrackAndAnotherSeedAnotherTune) {
    AudioClipPtr made = MusicTrack(2);
    EXPECT_EQ(MusicTrack(2, MusicTrackPlan(2).seed)->data(), made->data());
    AudioClipPtr other = MusicTrack(2, 12345u);
    ASSERT_EQ(other->samples(), made->samples());  // the plan sets the length, the seed only the melody
    EXPECT_NE(other->data(), made->data());
    ExpectSeamlessLoop(*other, MusicTrackPlan(2));
}

TEST(MusicTrackTest, AnUnknownTrackIsLoggedAndReadsAsTheFirst) {
    LogCapture log(true);
    MusicTrackInfo plan = MusicTrackPlan(kMusicTrackCount);
    EXPECT_STREQ(plan.name, MusicTrackPlan(0).name);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[SoundRecipes] no music track 3"));
    EXPECT_EQ(MusicTrackPlan(-1).beats(), MusicTrackPlan(0).beats());
}

}  // namespace
}  // namespace verdant
