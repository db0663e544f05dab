/*
 * Runs audio sources in a real World against a NullAudioBackend, which keeps the plays, voice
 * settings and gains for the tests to read back. A source starts a voice through the AudioSystem
 * and follows its own play time as frames pass, unaffected by the game's time scale. Starting,
 * stopping and seeking reach the voice at once, while changes to volume, pitch and position are
 * passed on as a frame ends. Tests therefore run a frame before checking those settings on a
 * playing voice.
 */
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace verdant::test {
namespace {

/// A silent clip of a given length at 1000 Hz.
AudioClipPtr Clip(const char* name, float seconds) {
    // At 1000 Hz on one channel, the number of samples equals the length in milliseconds; a
    // fraction of a sample is cut off.
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.0f), 1, 1000);
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { world.MakeCurrent(); }

    // The default step of 0.25 s is exact in binary, so sums of frame times pick up no rounding
    // error.
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }

    /// A source on its own object, holding clip, that does not start by itself.
    AudioSource& MakeSource(const AudioClipPtr& clip, const char* name = "Speaker") {
        // A source starts its clip by itself when the build ends, so playOnAwake has to be cleared
        // before EndBuild.
        world.BeginBuild();
        AudioSource& s = world.CreateObject(name).AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.SetClip(clip);
        world.EndBuild();
        return s;
    }

    AudioSystem& Audio() { return world.GetOrAddService<AudioSystem>(); }
    // Usable only while the current backend is a NullAudioBackend, because the pointer is
    // dereferenced as it is.
    NullAudioBackend& Mixer() { return *Audio().nullBackend(); }

    // Each test gets a fresh fixture and with it a fresh world, so the list of plays starts empty
    // and tests may index it from 0.
    World world;
};

TEST_F(AudioSourceTest, PlayRecordsTheVoiceAndTimeRunsAtPitchTimesRealTime) {
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        AudioSource& s = MakeSource(Clip("beep", 4.0f));
        s.SetPitch(pitch);
        s.SetVolume(0.6f);
        s.Play();
        ASSERT_TRUE(s.isPlaying());
        // The list still holds the plays of earlier rounds of this loop, so the newest entry is
        // the one to read.
        const PlayRecord& r = Mixer().plays().back();
        EXPECT_EQ(r.clip, "beep");
        EXPECT_FLOAT_EQ(r.pitch, pitch);
        EXPECT_FLOAT_EQ(r.volume, 0.6f);
        EXPECT_FALSE(r.oneShot);
        EXPECT_EQ(r.group, AudioGroup::Sound);
        Frames(2);
        // Two frames are 0.5 s of real time, which at pitch 2 covers 1 s of the clip.
        EXPECT_NEAR(s.time(), 0.5f * pitch, 1e-5f) << "pitch " << pitch;
        s.Stop();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.0f);
        EXPECT_FALSE(Mixer().IsActive(r.voice));
    }
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotChangeHowFastSoundsPlay) {
    AudioSource& s = MakeSource(Clip("beep", 4.0f));
    s.Play();
    // A time scale of 0 stops game time, yet the two frames below still count as 0.5 s of sound.
    world.clock().timeScale = 0.0f;
    Frames(2);
    EXPECT_NEAR(s.time(), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, ClipThatDoesNotLoopStopsAtItsEndAndALoopingOneWraps) {
    AudioSource& once = MakeSource(Clip("once", 1.0f), "Once");
    AudioSource& looped = MakeSource(Clip("loop", 0.8f), "Loop");
    looped.loop = true;
    once.Play();
    looped.Play();
    Frames(3);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.75f, 1e-5f);
    // The fourth frame reaches 1.0 s, the full length: the source stops and its time goes back to
    // 0 instead of staying at the end.
    Frames(1);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.0f);
    Frames(1);  // 1.25 s: the second cycle of 0.8 s is 0.45 s in
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.45f, 1e-5f);
    EXPECT_EQ(Mixer().activeVoiceCount(), 1);  // the looping voice, never restarted
    EXPECT_EQ(Mixer().plays().size(), 2u);
    EXPECT_TRUE(Mixer().plays()[1].loop);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndUnPauseResumesIt) {
    AudioSource& s = MakeSource(Clip("beep", 4.0f));
    s.Play();
    Frames(1);
    s.Pause();
    // Pausing keeps the voice instead of releasing it, and the same id is used below to see it
    // resume.
    VoiceId voice = Mixer().plays().back().voice;
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_TRUE(Mixer().IsPaused(voice));
    Frames(3);
    EXPECT_NEAR(s.time(), 0.25f, 1e-5f);
    s.UnPause();
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(Mixer().IsPaused(voice));
    EXPECT_NEAR(s.time(), 0.5f, 1e-5f);
    // A seek reaches the voice without waiting for a frame. A time beyond the end is held at the
    // clip length, so 9 becomes 4.
    s.SetTime(3.0f);
    EXPECT_FLOAT_EQ(Mixer().SeekedTo(voice), 3.0f);
    s.SetTime(9.0f);
    EXPECT_FLOAT_EQ(s.time(), 4.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayAtScaleTimesVolumeAndOverlap) {
    // The source has no clip of its own; a one-shot brings its clip along.
    AudioSource& s = MakeSource(nullptr);
    AudioClipPtr ding = Clip("ding", 1.0f);
    s.SetVolume(0.5f);
    s.SetPitch(2.0f);
    s.loop = true;  // one-shots never loop
    s.PlayOneShot(ding, 0.8f);
    s.PlayOneShot(ding);
    ASSERT_EQ(Mixer().plays().size(), 2u);
    const PlayRecord& first = Mixer().plays()[0];
    EXPECT_TRUE(first.oneShot);
    EXPECT_FALSE(first.loop);
    // The scale multiplies the source volume: 0.8 * 0.5 = 0.4. Without a scale it counts as 1,
    // which gives the 0.5 below.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_FLOAT_EQ(Mixer().plays()[1].volume, 0.5f);
    EXPECT_FALSE(s.isPlaying());  // one-shots are not the source's clip
    EXPECT_EQ(Mixer().activeVoiceCount(), 2);
    Frames(1);
    EXPECT_EQ(s.oneShotCount(), 2);
    Frames(1);  // 1 s of clip at pitch 2 lasts 0.5 s
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_EQ(Mixer().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, HarvestPopsRecordTheirRisingPitch) {
    AudioSource& s = MakeSource(nullptr, "Harvest");
    AudioClipPtr pop = SoundRecipes::HarvestPop();
    float pitch = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // No frame passes between the pops, so each record must keep the pitch that was set when
        // its own sound started, not the last one.
        s.SetPitch(pitch);
        s.PlayOneShot(pop);
        pitch += 0.05f;
    }
    ASSERT_EQ(Mixer().plays().size(), 3u);
    const float expected[] = {1.0f, 1.05f, 1.1f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Mixer().plays()[i].clip, "pop");
        // The pitch is built up by repeated float additions, so it is compared with a tolerance.
        EXPECT_NEAR(Mixer().plays()[i].pitch, expected[i], 1e-6f);
    }
}

TEST_F(AudioSourceTest, GroupAndMasterVolumesScaleWhatIsHeard) {
    AudioSource& music = MakeSource(Clip("tune", 4.0f), "Music");
    music.outputGroup = AudioGroup::Music;
    music.SetVolume(0.5f);
    AudioSource& sound = MakeSource(Clip("beep", 4.0f), "Sound");
    music.Play();
    sound.Play();
    VoiceId musicVoice = Mixer().plays()[0].voice;
    VoiceId soundVoice = Mixer().plays()[1].voice;
    EXPECT_EQ(Mixer().plays()[0].group, AudioGroup::Music);

    Audio().SetGroupVolume(AudioGroup::Music, 0.4f);
    Audio().SetMasterVolume(0.5f);
    // Gain is source volume times group volume times master volume, here 0.1. Group and master
    // changes apply at once, with no frame in between.
    EXPECT_NEAR(Mixer().Gain(musicVoice), 0.5f * 0.4f * 0.5f, 1e-6f);
    EXPECT_NEAR(Mixer().Gain(soundVoice), 0.5f, 1e-6f);  // the music setting leaves sounds alone

    // Mute is a plain field, so the voice learns of it in the next frame, unlike the group and
    // master volumes above.
    sound.mute = true;
    Frames(1);
    EXPECT_EQ(Mixer().Gain(soundVoice), 0.0f);
    EXPECT_TRUE(sound.isPlaying());  // muted sounds go on, silently
    EXPECT_NEAR(sound.time(), 0.25f, 1e-5f);

    // Group and master volumes are held within 0 to 1.
    Audio().SetGroupVolume(AudioGroup::Sound, 2.0f);
    EXPECT_FLOAT_EQ(Audio().groupVolume(AudioGroup::Sound), 1.0f);
    Audio().SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(Audio().masterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Mixer().masterVolume(), 0.0f);
}

TEST_F(AudioSourceTest, SettingsAreClampedAndReachPlayingVoicesAtTheEndOfTheFrame) {
    AudioSource& s = MakeSource(Clip("beep", 4.0f));
    s.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(s.volume(), 0.0f);
    s.SetPitch(5.0f);
    EXPECT_FLOAT_EQ(s.pitch(), 3.0f);
    // NaN is ignored and the previous pitch of 3 stays, where an ordinary value that is too large
    // is clamped.
    s.SetPitch(NAN);
    EXPECT_FLOAT_EQ(s.pitch(), 3.0f);
    // Back to plain values before playing, so that the later changes stand out.
    s.SetPitch(1.0f);
    s.SetVolume(1.0f);

    s.Play();
    s.PlayOneShot(Clip("ding", 2.0f), 0.5f);
    VoiceId clipVoice = Mixer().plays()[0].voice;
    VoiceId shotVoice = Mixer().plays()[1].voice;
    s.SetVolume(0.3f);
    s.SetPitch(1.5f);
    EXPECT_FLOAT_EQ(Mixer().SettingsOf(clipVoice).volume, 1.0f);  // not before the frame ends
    Frames(1);
    EXPECT_FLOAT_EQ(Mixer().SettingsOf(clipVoice).volume, 0.3f);
    EXPECT_FLOAT_EQ(Mixer().SettingsOf(clipVoice).pitch, 1.5f);
    // A one-shot keeps its own scale when the source volume changes: 0.3 * 0.5 = 0.15.
    EXPECT_FLOAT_EQ(Mixer().SettingsOf(shotVoice).volume, 0.15f);
}

TEST_F(AudioSourceTest, SourcesPlayOnlyWhileEnabled) {
    LogCapture log(true);
    // Built by hand because MakeSource switches playOnAwake off, and that default is what is
    // needed here.
    world.BeginBuild();
    GameObject& go = world.CreateObject("Radio");
    AudioSource& s = go.AddComponent<AudioSource>();
    s.SetClip(Clip("song", 4.0f));  // playOnAwake is on by default
    world.EndBuild();
    EXPECT_TRUE(s.isPlaying());
    Frames(1);

    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Mixer().activeVoiceCount(), 0);
    s.Play();
    s.PlayOneShot(Clip("ding", 1.0f));
    // The single record is the start on awake; neither call made while disabled reached the
    // backend.
    EXPECT_EQ(Mixer().plays().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[AudioSource] 'Radio': Play ignored, the source is not enabled on an active object"));

    s.SetEnabled(true);  // playOnAwake starts the clip again, from the top
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(Mixer().plays().size(), 2u);

    // With the song still playing, this gives the object two voices, and destroying it has to end
    // both at once, before another frame runs.
    s.PlayOneShot(Clip("ding", 1.0f));
    world.Destroy(go);
    EXPECT_EQ(Mixer().activeVoiceCount(), 0);
    EXPECT_EQ(Audio().sourceCount(), 0);
    // One more frame makes the audio update run after the source is gone.
    Frames(1);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    LogCapture log(true);
    AudioSource& s = MakeSource(Clip("old", 4.0f));
    s.Play();
    Frames(1);
    // Assigning a clip stops the old voice but does not start the new clip; that takes another
    // Play.
    s.SetClip(Clip("new", 4.0f));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Mixer().activeVoiceCount(), 0);
    s.Play();
    EXPECT_EQ(Mixer().plays().back().clip, "new");
    s.SetClip(nullptr);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AudioSource] 'Speaker': Play without a clip"));
}

TEST_F(AudioSourceTest, SpatialSourcesAndTheListenerReportTheirPositions) {
    AudioSource& s = MakeSource(Clip("bird", 4.0f));
    s.SetSpatialBlend(1.0f);
    s.transform().SetPosition(Vec3(1, 2, 3));
    s.Play();
    VoiceId voice = Mixer().plays().back().voice;
    // The position is handed over together with the play, so it is right before a frame has run.
    EXPECT_EQ(Mixer().SettingsOf(voice).position, Vec3(1, 2, 3));
    GameObject& ears = world.CreateObject("Camera");
    ears.transform().SetPosition(Vec3(0, 5, 0));
    ears.AddComponent<AudioListener>();
    s.transform().SetPosition(Vec3(4, 0, 0));
    // Both the moved source and the new listener are picked up in this frame.
    Frames(1);
    EXPECT_EQ(Mixer().SettingsOf(voice).position, Vec3(4, 0, 0));
    EXPECT_EQ(Mixer().listenerPosition(), Vec3(0, 5, 0));
}

TEST_F(AudioSourceTest, NewBackendTakesOverPlayingClipsAtTheirTime) {
    AudioSource& s = MakeSource(Clip("tune", 4.0f));
    s.outputGroup = AudioGroup::Music;
    Audio().SetGroupVolume(AudioGroup::Music, 0.25f);
    s.Play();
    Frames(2);
    auto fresh = std::make_unique<NullAudioBackend>();
    // The raw pointer is taken before ownership moves into the audio system, and it is valid only
    // while that backend stays in use.
    NullAudioBackend* card = fresh.get();
    Audio().SetBackend(std::move(fresh));
    ASSERT_EQ(card->plays().size(), 1u);
    // The clip goes on from where it was after two frames instead of starting over, and the group
    // volume set earlier is carried across too.
    EXPECT_FLOAT_EQ(card->plays()[0].startTime, 0.5f);
    EXPECT_FLOAT_EQ(card->groupVolume(AudioGroup::Music), 0.25f);
    Frames(1);
    EXPECT_NEAR(s.time(), 0.75f, 1e-5f);

    // Pausing the world pauses the whole device, not the single voices.
    world.Pause(true);
    EXPECT_TRUE(card->isDevicePaused());
    world.Pause(false);
    EXPECT_FALSE(card->isDevicePaused());
}

}  // namespace
}  // namespace verdant::test
