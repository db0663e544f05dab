// The OpenAL back-end, heard through OpenAL Soft's loopback device: the mix is rendered into
// memory and measured (pitch by zero crossings, loudness by RMS), so these tests need no sound card.
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/openal/impl/OpenAlMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace verdant::test {
namespace {

constexpr int kRate = 44100;
// OpenAL Soft glides to a new gain over one mixing step (up to 2048 samples): measure after it.
constexpr float kSettle = 0.06f;
constexpr float kSineRms = 0.5f / 1.41421356f;  // the test tone: amplitude 0.5

/// Settings of a voice in the music group.
VoiceSettings Music(float pitch = 1.0f, bool mute = false) {
    VoiceSettings s;
    s.pitch = pitch;
    s.mute = mute;
    s.group = AudioGroup::Music;
    return s;
}

AudioClipPtr Sine(const char* name, float hz, float seconds) {
    return ToClip(name, Tone(Waveform::Sine, hz, seconds, 0.5f));
}

/// Measures of a stretch of rendered output.
struct Heard {
    double rms = 0.0;
    double hz = 0.0;  // from zero crossings
};

Heard Measure(const std::vector<float>& out, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, out.size());
    Heard h;
    if (to <= from + 1) return h;
    double sum = 0.0;
    int crossings = 0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(out[i]) * out[i];
        if (i > from && (out[i - 1] < 0.0f) != (out[i] < 0.0f)) ++crossings;
    }
    double n = static_cast<double>(to - from);
    h.rms = std::sqrt(sum / n);
    h.hz = crossings / 2.0 / (n / kRate);
    return h;
}

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { MakeBackend(32); }

    void MakeBackend(int sources) {
        backend.reset();
        MixerOptions options;
        options.sources = sources;
        std::string whyNot;
        std::unique_ptr<OpenAlMixer> m = OpenAlMixer::OpenLoopback(kRate, 1, options, whyNot);
        if (!m) GTEST_SKIP() << "OpenAL Soft loopback rendering is not available here: " << whyNot;
        backend = std::make_unique<OpenAlBackend>(std::move(m));
    }

    /// The next seconds of the mix.
    std::vector<float> Render(float seconds) {
        return backend->mixerForTests()->Render(static_cast<int>(seconds * kRate));
    }
    /// Measures the next seconds of the mix, after the settle time.
    Heard Listen(float seconds = 0.3f) {
        std::vector<float> out = Render(kSettle + seconds);
        return Measure(out, static_cast<size_t>(kSettle * kRate));
    }

    std::unique_ptr<OpenAlBackend> backend;
};

TEST_F(OpenAlLoopbackTest, PlaysAtTheAskedPitchAndVolume) {
    AudioClipPtr a = Sine("a440", 440.0f, 2.0f);
    const struct {
        float volume, pitch;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 1.5f}, {0.25f, 0.5f}, {1.0f, 2.0f}};
    for (const auto& c : cases) {
        VoiceSettings s;
        s.volume = c.volume;
        s.pitch = c.pitch;
        VoiceId v = backend->Start(a, s, 0.0f, false);
        ASSERT_NE(v, kNoVoice);
        Heard h = Listen();
        // A 2D voice reaches the mono output unattenuated: the tone's own RMS times the volume.
        EXPECT_NEAR(h.hz, 440.0 * c.pitch, 440.0 * c.pitch * 0.01) << c.volume << " @ " << c.pitch;
        EXPECT_NEAR(h.rms, kSineRms * c.volume, kSineRms * c.volume * 0.05) << c.volume << " @ " << c.pitch;
        backend->Stop(v);
        Render(0.05f);
    }
}

TEST_F(OpenAlLoopbackTest, LoopsKeepPlayingAndOneOffsRunOutAndRetire) {
    AudioClipPtr blip = Sine("blip", 440.0f, 0.2f);
    VoiceSettings looping;
    looping.loop = true;
    VoiceId loop = backend->Start(blip, looping, 0.0f, false);
    VoiceId once = backend->Start(blip, VoiceSettings{}, 0.0f, true);
    // 0.2 s both voices, then the loop alone.
    std::vector<float> out = Render(1.0f);
    Heard both = Measure(out, kRate / 50, kRate / 6);
    Heard tail = Measure(out, kRate / 2);
    EXPECT_NEAR(both.rms, 2.0 * kSineRms, 0.1 * kSineRms);  // in phase: they add
    EXPECT_NEAR(tail.rms, kSineRms, 0.05 * kSineRms);
    EXPECT_NEAR(tail.hz, 440.0, 5.0);
    backend->EndFrame();
    EXPECT_TRUE(backend->IsActive(loop));
    EXPECT_FALSE(backend->IsActive(once));
    EXPECT_EQ(backend->activeVoiceCount(), 1);
}

TEST_F(OpenAlLoopbackTest, EverySilencerSilencesAndUndoingItBringsTheSoundBack) {
    AudioClipPtr a = Sine("a440", 440.0f, 3.0f);
    const struct {
        const char* what;
        void (*silence)(OpenAlBackend&, VoiceId);
        void (*undo)(OpenAlBackend&, VoiceId);
    } cases[] = {
        {"group volume 0", [](OpenAlBackend& b, VoiceId) { b.SetGroupVolume(AudioGroup::Music, 0.0f); },
         [](OpenAlBackend& b, VoiceId) { b.SetGroupVolume(AudioGroup::Music, 1.0f); }},
        {"master volume 0", [](OpenAlBackend& b, VoiceId) { b.SetMasterVolume(0.0f); },
         [](OpenAlBackend& b, VoiceId) { b.SetMasterVolume(1.0f); }},
        {"mute", [](OpenAlBackend& b, VoiceId v) { b.Update(v, Music(1.0f, true)); },
         [](OpenAlBackend& b, VoiceId v) { b.Update(v, Music()); }},
        {"pitch 0 holds", [](OpenAlBackend& b, VoiceId v) { b.Update(v, Music(0.0f)); },
         [](OpenAlBackend& b, VoiceId v) { b.Update(v, Music()); }},
        {"voice paused", [](OpenAlBackend& b, VoiceId v) { b.SetPaused(v, true); },
         [](OpenAlBackend& b, VoiceId v) { b.SetPaused(v, false); }},
        {"device paused", [](OpenAlBackend& b, VoiceId) { b.SetDevicePaused(true); },
         [](OpenAlBackend& b, VoiceId) { b.SetDevicePaused(false); }},
    };
    for (const auto& c : cases) {
        VoiceId v = backend->Start(a, Music(), 0.0f, false);
        ASSERT_GT(Listen(0.1f).rms, 0.5 * kSineRms) << c.what;
        c.silence(*backend, v);
        EXPECT_LT(Listen(0.1f).rms, 1e-3) << c.what;
        EXPECT_TRUE(backend->IsActive(v)) << c.what;
        c.undo(*backend, v);
        EXPECT_NEAR(Listen(0.1f).rms, kSineRms, 0.05 * kSineRms) << c.what;
        backend->Stop(v);
        EXPECT_FALSE(backend->IsActive(v)) << c.what;
        EXPECT_LT(Listen(0.1f).rms, 1e-3) << c.what << ": stopping silences";
    }
    // The sound group is not the music group.
    VoiceId v = backend->Start(a, VoiceSettings{}, 0.0f, false);
    backend->SetGroupVolume(AudioGroup::Music, 0.0f);
    backend->SetGroupVolume(AudioGroup::Sound, 0.5f);
    backend->SetMasterVolume(0.5f);
    EXPECT_NEAR(Listen(0.1f).rms, 0.25 * kSineRms, 0.05 * 0.25 * kSineRms);
    backend->Stop(v);
}

TEST_F(OpenAlLoopbackTest, StartTimeAndSeekPickThePlaceInTheClip) {
    // 0.5 s at 440 Hz, then 0.5 s at 880 Hz.
    AudioClipPtr two = ToClip("two", Concat(Tone(Waveform::Sine, 440.0f, 0.5f, 0.5f), Tone(Waveform::Sine, 880.0f, 0.5f, 0.5f)));
    VoiceId v = backend->Start(two, VoiceSettings{}, 0.6f, false);
    EXPECT_NEAR(Listen(0.2f).hz, 880.0, 10.0);
    backend->Seek(v, 0.05f);
    EXPECT_NEAR(Listen(0.2f).hz, 440.0, 10.0);
    backend->SetPaused(v, true);
    backend->Seek(v, 0.55f);  // a held voice starts from the new place when let go
    backend->SetPaused(v, false);
    EXPECT_NEAR(Listen(0.2f).hz, 880.0, 10.0);
}

TEST_F(OpenAlLoopbackTest, SpatialVoicesFadeWithDistanceFromTheListener) {
    // Inverse distance, clamped: gain = ref / (ref + (d - ref)) = ref / d past the reference distance.
    const float ref = OpenOptions{}.referenceDistance;
    AudioClipPtr a = Sine("a440", 440.0f, 3.0f);
    VoiceSettings s;
    s.spatialBlend = 1.0f;
    s.position = Vec3(0.0f, 0.0f, 2.0f * ref);
    VoiceId v = backend->Start(a, s, 0.0f, false);
    EXPECT_NEAR(Listen().rms, 0.5 * kSineRms, 0.05 * kSineRms);
    backend->SetListener(Vec3(0.0f, 0.0f, 2.0f * ref), Quat::identity);
    EXPECT_NEAR(Listen().rms, kSineRms, 0.05 * kSineRms);
    backend->SetListener(Vec3(0.0f, 0.0f, -2.0f * ref), Quat::identity);
    EXPECT_NEAR(Listen().rms, 0.25 * kSineRms, 0.05 * kSineRms);
    // Half spatial: half way to the object, 2 ref away instead of 4.
    s.spatialBlend = 0.5f;
    backend->Update(v, s);
    EXPECT_NEAR(Listen().rms, 0.5 * kSineRms, 0.05 * kSineRms);
    // Interface sounds stay at the ears wherever the object is.
    s.spatialBlend = 0.0f;
    backend->Update(v, s);
    EXPECT_NEAR(Listen().rms, kSineRms, 0.05 * kSineRms);
}

TEST(OpenAlStereoTest, SoundsComeFromTheSideTheGameWorldPutsThem) {
    std::string whyNot;
    std::unique_ptr<OpenAlMixer> m = OpenAlMixer::OpenLoopback(kRate, 2, MixerOptions{}, whyNot);
    if (!m) GTEST_SKIP() << "OpenAL Soft stereo loopback rendering is not available here: " << whyNot;
    OpenAlMixer& mixer = *m;
    OpenAlBackend backend(std::move(m));
    AudioClipPtr a = Sine("a440", 440.0f, 3.0f);
    /// RMS of the left and the right channel after the settle time.
    auto sides = [&] {
        std::vector<float> out = mixer.Render(static_cast<int>((kSettle + 0.2f) * kRate));
        double left = 0.0, right = 0.0;
        for (size_t i = static_cast<size_t>(kSettle * kRate) * 2; i + 1 < out.size(); i += 2) {
            left += static_cast<double>(out[i]) * out[i];
            right += static_cast<double>(out[i + 1]) * out[i + 1];
        }
        return std::pair<double, double>(std::sqrt(left), std::sqrt(right));
    };
    VoiceSettings s;
    s.spatialBlend = 1.0f;
    const struct {
        const char* what;
        Vec3 object;
        Quat facing;
        bool onTheRight;
    } cases[] = {
        {"object to the right", Vec3(3.0f, 0.0f, 0.0f), Quat::identity, true},
        {"object to the left", Vec3(-3.0f, 0.0f, 0.0f), Quat::identity, false},
        // Turned to face +x, +z is on the left hand and -z on the right (the game is left-handed).
        {"ahead, listener turned right", Vec3(0.0f, 0.0f, 3.0f), Euler(0.0f, 90.0f, 0.0f), false},
        {"behind, listener turned right", Vec3(0.0f, 0.0f, -3.0f), Euler(0.0f, 90.0f, 0.0f), true},
    };
    for (const auto& c : cases) {
        s.position = c.object;
        backend.SetListener(Vec3::zero, c.facing);
        VoiceId v = backend.Start(a, s, 0.0f, false);
        auto [left, right] = sides();
        if (c.onTheRight) {
            EXPECT_GT(right, 2.0 * left) << c.what;
        } else {
            EXPECT_GT(left, 2.0 * right) << c.what;
        }
        backend.Stop(v);
    }
    // An interface sound is in the middle.
    backend.SetListener(Vec3::zero, Euler(0.0f, 90.0f, 0.0f));
    backend.Start(a, VoiceSettings{}, 0.0f, false);
    auto [left, right] = sides();
    EXPECT_NEAR(left / right, 1.0, 0.02);
}

TEST_F(OpenAlLoopbackTest, AFullPoolCutsTheOldestOneShotButNeverALoop) {
    MakeBackend(4);
    AudioClipPtr music = Sine("music", 220.0f, 2.0f);
    AudioClipPtr ding = Sine("ding", 880.0f, 1.0f);
    VoiceSettings looping;
    looping.loop = true;
    looping.group = AudioGroup::Music;
    VoiceId tune = backend->Start(music, looping, 0.0f, false);
    std::vector<VoiceId> shots;
    for (int i = 0; i < 5; ++i) {
        shots.push_back(backend->Start(ding, VoiceSettings{}, 0.0f, true));
        ASSERT_NE(shots.back(), kNoVoice) << i;
    }
    EXPECT_EQ(backend->activeVoiceCount(), 4);
    EXPECT_TRUE(backend->IsActive(tune));
    EXPECT_FALSE(backend->IsActive(shots[0]));
    EXPECT_FALSE(backend->IsActive(shots[1]));
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(backend->IsActive(shots[static_cast<size_t>(i)])) << i;
    // A pool of loops only has no room for a passing sound.
    MakeBackend(2);
    backend->Start(music, looping, 0.0f, false);
    backend->Start(music, looping, 0.0f, false);
    EXPECT_EQ(backend->Start(ding, VoiceSettings{}, 0.0f, true), kNoVoice);
    EXPECT_EQ(backend->activeVoiceCount(), 2);
}

TEST_F(OpenAlLoopbackTest, EachClipIsUploadedOnceAndFreedWithItsLastHolder) {
    AudioClipPtr a = Sine("a", 440.0f, 0.05f);
    AudioClipPtr b = Sine("b", 660.0f, 0.05f);
    for (int i = 0; i < 6; ++i) backend->Start(a, VoiceSettings{}, 0.0f, true);
    backend->Start(b, VoiceSettings{}, 0.0f, true);
    EXPECT_EQ(backend->bufferCount(), 2);
    EXPECT_EQ(backend->activeVoiceCount(), 7);
    // The game drops clip b while it still sounds: its buffer stays until the voice is done.
    std::weak_ptr<const AudioClip> watch = b;
    b.reset();
    backend->EndFrame();
    EXPECT_EQ(backend->bufferCount(), 2);
    Render(0.1f);
    backend->EndFrame();
    EXPECT_EQ(backend->activeVoiceCount(), 0);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(backend->bufferCount(), 1);  // a is still held by the test: kept for its next play
    backend->Start(a, VoiceSettings{}, 0.0f, true);
    EXPECT_EQ(backend->bufferCount(), 1);
}

TEST_F(OpenAlLoopbackTest, BadInputIsIgnored) {
    LogCapture log(true);
    EXPECT_EQ(backend->Start(nullptr, VoiceSettings{}, 0.0f, true), kNoVoice);
    EXPECT_EQ(backend->Start(AudioClip::Create("empty", {}, 1, kRate), VoiceSettings{}, 0.0f, true), kNoVoice);
    AudioClipPtr a = Sine("a", 440.0f, 1.0f);
    VoiceSettings nonsense;
    nonsense.volume = NAN;
    nonsense.pitch = 100.0f;
    VoiceId v = backend->Start(a, nonsense, 5.0f, false);  // past the end: starts at the last sample
    backend->Seek(v, NAN);
    backend->SetMasterVolume(NAN);
    backend->Stop(12345);
    backend->SetPaused(12345, true);
    backend->Update(12345, VoiceSettings{});
    backend->SetListener(Vec3(NAN, 0.0f, 0.0f), Quat::identity);
    Render(0.05f);
    backend->EndFrame();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(OpenAlLoopbackTest, AnAudioSourceInAWorldIsHeardThroughTheAudioSystem) {
    World world;
    world.MakeCurrent();
    AudioSystem& audio = world.GetOrAddService<AudioSystem>();
    OpenAlBackend* loopback = backend.get();
    audio.SetBackend(std::move(backend));
    AudioClipPtr a = Sine("a440", 440.0f, 3.0f);
    world.BeginBuild();
    AudioSource& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.SetClip(a);
    world.EndBuild();
    auto listen = [&] {
        return Measure(loopback->mixerForTests()->Render(static_cast<int>((kSettle + 0.2f) * kRate)),
                       static_cast<size_t>(kSettle * kRate));
    };

    source.Play();
    source.SetPitch(1.5f);
    source.SetVolume(0.5f);
    world.RunFrame(0.02);
    Heard h = listen();
    EXPECT_NEAR(h.hz, 660.0, 7.0);
    EXPECT_NEAR(h.rms, 0.5 * kSineRms, 0.05 * kSineRms);
    audio.SetGroupVolume(AudioGroup::Sound, 0.0f);
    EXPECT_LT(listen().rms, 1e-3);
    audio.SetGroupVolume(AudioGroup::Sound, 1.0f);
    world.Pause(true);
    EXPECT_LT(listen().rms, 1e-3);
    world.Pause(false);
    EXPECT_GT(listen().rms, 0.4 * kSineRms);
    source.Stop();
    EXPECT_LT(listen().rms, 1e-3);
}

TEST(OpenAlBackendTest, WithoutAudioTheGameGetsTheNullBackEndAndOneWarning) {
    {
        LogCapture log(true);
        std::unique_ptr<AudioBackend> b = MakeDesktopAudioBackend(false);
        EXPECT_STREQ(b->name(), "null");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[OpenAlBackend] audio is off (--no-audio)"));
    }
    {
        // On CI there is no sound card; on a desktop there is. Either way: sound or one warning.
        LogCapture log(true);
        std::unique_ptr<AudioBackend> b = MakeDesktopAudioBackend(true);
        bool open = std::string(b->name()) == "openal";
        EXPECT_EQ(log.Count(LogLevel::Warning), open ? 0 : 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        if (!open) {
            EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "the game runs silently"));
        }
    }
    // A closed back-end takes every call and plays nothing.
    LogCapture log(true);
    OpenAlBackend closed;
    EXPECT_FALSE(closed.isOpen());
    closed.SetMasterVolume(0.5f);
    EXPECT_EQ(closed.Start(Sine("a", 440.0f, 0.1f), VoiceSettings{}, 0.0f, true), kNoVoice);
    closed.SetDevicePaused(true);
    closed.EndFrame();
    EXPECT_EQ(closed.deviceName(), "");
}

TEST(OpenAlBackendTest, NoAudioOnTheCommandLineTurnsTheSoundOff) {
    const char* plain[] = {"verdant", "--windowed"};
    const char* quiet[] = {"verdant", "--windowed", "--no-audio"};
    EXPECT_TRUE(OpenOptions::FromCommandLine(2, plain).enabled);
    EXPECT_FALSE(OpenOptions::FromCommandLine(3, quiet).enabled);
    EXPECT_TRUE(OpenOptions::FromCommandLine(0, nullptr).enabled);
}

}  // namespace
}  // namespace verdant::test
