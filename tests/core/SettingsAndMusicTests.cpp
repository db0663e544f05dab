// The player's settings in the real settings store and the background music on the recording audio
// back-end: stored values, good or bad, come back clean and are applied at start; the sliders take
// effect at once and are kept across restarts; the music shuffles its tracks with fades and pauses.
#include "core/AudioSourceInfo.h"
#include "core/GameSettings.h"
#include "core/MusicManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "player/CameraController.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace verdant {
namespace {

// Each Open replaces the runtime while the profile folder stays, so a second Open plays a restart:
// what the new runtime knows of the settings comes from that folder.
class SettingsTest : public ::testing::Test {
protected:
    /// Starts the game on the profile with a settings window of three sliders and a camera.
    void Open() {
        // The old runtime has to go first. Assigning the new one directly would construct it while
        // the old one still had the same profile folder open.
        rt.reset();
        RuntimeOptions o;
        o.profileFolder = profile.Path();
        rt = std::make_unique<Runtime>(o);
        // GameSettings gets its sliders only after AddComponent returns, so the scene is put
        // together inside a build and comes to life complete.
        rt->world().BeginBuild();
        camera = &GameObject::Create("Camera").AddComponent<CameraController>();
        GameObject& window = GameObject::Create("Settings");
        window.AddComponent<RectTransform>();
        // The range is set before the value, and the value without notifying, so placing the
        // slider does not count as the player moving it.
        auto slider = [&](const char* name, float min, float max, float start) {
            Slider& s = window.AddChild(name).AddComponent<Slider>();
            s.minValue = min;
            s.maxValue = max;
            s.SetValueWithoutNotify(start);
            return &s;
        };
        // Sliders whose starting values equal the stored ones: the values are applied all the same.
        music = slider("Music", 0.0f, 1.0f, 0.5f);
        sound = slider("Sound", 0.0f, 1.0f, 0.5f);
        sentivity = slider("Sentivity", 0.02f, 0.5f, 0.1f);
        GameSettings& g = window.AddComponent<GameSettings>();
        g.musicSlider = music;
        g.soundSlider = sound;
        g.sentivitySlider = sentivity;
        gameSettings = &g;
        rt->world().EndBuild();
        rt->Step();
    }
    AudioSystem& Audio() { return rt->world().GetOrAddService<AudioSystem>(); }

    // Members are destroyed in reverse order: the refs go first, then the runtime, and last the
    // folder that the runtime keeps its settings in.
    testing::TempFolder profile;
    std::unique_ptr<Runtime> rt;
    Ref<CameraController> camera;
    Ref<Slider> music, sound, sentivity;
    Ref<GameSettings> gameSettings;
};

TEST_F(SettingsTest, StoredValuesComeBackCleanAndAreAppliedAtStart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // An empty value leaves the key out of the store, which differs from storing 0: a stored
        // sound volume of 0 has to stay 0, while a missing one becomes 1.
        std::optional<float> music, sound, sentivity;  // none: nothing stored
        float wantMusic, wantSound, wantSentivity;
    };
    // Finite values are clamped to the slider's range, so a sensitivity of 9 becomes 0.5 and one
    // of 0 becomes 0.02. NaN and the infinities fall back to the default instead: minus infinity
    // gives 0.1, not the lower end 0.02.
    const Case cases[] = {
        {"nothing stored: the defaults", {}, {}, {}, 1.0f, 1.0f, 0.1f},
        {"values as the sliders start", 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.1f},
        {"values in range", 0.3f, 0.0f, 0.25f, 0.3f, 0.0f, 0.25f},
        {"above the range", 7.0f, 1.5f, 9.0f, 1.0f, 1.0f, 0.5f},
        {"below the range", -1.0f, -0.2f, 0.0f, 0.0f, 0.0f, 0.02f},
        {"not numbers", nan, inf, -inf, 1.0f, 1.0f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The runtime left by the case before is closed first, since the seeding runtime opens the
        // same profile folder.
        rt.reset();
        {
            // The seeding runtime lives only in this block. It is gone before Open starts the next
            // one, so the values have to pass through the profile folder.
            RuntimeOptions o;
            o.profileFolder = profile.Path();
            Runtime seed(o);
            // The cases share one profile, so the keys of the case before are cleared; otherwise
            // an empty value would find an old one stored.
            settings.DeleteAll();
            if (c.music) settings.SetFloat(GameSettings::kMusicKey, *c.music);
            if (c.sound) settings.SetFloat(GameSettings::kSoundKey, *c.sound);
            if (c.sentivity) settings.SetFloat(GameSettings::kSentivityKey, *c.sentivity);
            seed.Step();
        }
        Open();
        // Each setting is read in three places: the slider, the volume or camera it drives, and
        // the static getter. A value cleaned for one but handed on raw to another would show up
        // here.
        EXPECT_FLOAT_EQ(music->value(), c.wantMusic);
        EXPECT_FLOAT_EQ(sound->value(), c.wantSound);
        EXPECT_FLOAT_EQ(sentivity->value(), c.wantSentivity);
        EXPECT_FLOAT_EQ(Audio().groupVolume(AudioGroup::Music), c.wantMusic);
        EXPECT_FLOAT_EQ(Audio().groupVolume(AudioGroup::Sound), c.wantSound);
        EXPECT_FLOAT_EQ(camera->sensitivity, c.wantSentivity);
        EXPECT_FLOAT_EQ(GameSettings::Music(), c.wantMusic);
        EXPECT_FLOAT_EQ(GameSettings::Sound(), c.wantSound);
        EXPECT_FLOAT_EQ(GameSettings::Sentivity(), c.wantSentivity);
    }
}

TEST_F(SettingsTest, SlidersTakeEffectAtOnceAndAreKeptAcrossARestart) {
    Open();
    // Read while nothing is stored, so it belongs to the default sensitivity of 0.1. Setting 0.2
    // below is therefore exactly twice as much.
    const float mouseSpeed = camera->rotationSpeed;
    GameObject& later = GameObject::Create("LaterSound");
    // Kept inactive until the sliders have moved, so that its AudioSourceInfo, with isMusic
    // already set, first wakes after the volume change.
    later.SetActive(false);
    AudioSource& laterSource = later.AddComponent<AudioSource>();
    later.AddComponent<AudioSourceInfo>().isMusic = true;
    music->SetValue(0.3f);
    sound->SetValue(0.6f);
    sentivity->SetValue(0.2f);
    EXPECT_FLOAT_EQ(Audio().groupVolume(AudioGroup::Music), 0.3f);
    EXPECT_FLOAT_EQ(Audio().groupVolume(AudioGroup::Sound), 0.6f);
    EXPECT_FLOAT_EQ(camera->sensitivity, 0.2f);
    EXPECT_FLOAT_EQ(camera->rotationSpeed, 2.0f * mouseSpeed) << "twice the sensitivity turns the mouse twice as fast";
    later.SetActive(true);
    EXPECT_EQ(laterSource.outputGroup, AudioGroup::Music) << "a music source made later plays at the music volume";
    rt->Step();

    // Open places its sliders at 0.5, 0.5 and 0.1, so finding 0.3, 0.6 and 0.2 afterwards means
    // the values came from the store.
    Open();
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
    EXPECT_FLOAT_EQ(sound->value(), 0.6f);
    EXPECT_FLOAT_EQ(sentivity->value(), 0.2f);
    EXPECT_FLOAT_EQ(Audio().groupVolume(AudioGroup::Music), 0.3f);
}

/// A silent clip of the given length, named name.
AudioClipPtr Clip(const std::string& name, float seconds) {
    // One channel at 100 samples a second: 5 s is 500 zeros. The low rate keeps the clip small
    // while its length, which sets the pace of the music, stays true.
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 100.0f), 0.0f), 1, 100);
}

class MusicTest : public ::testing::Test {
protected:
    // Random is shared static state. The fixed seed makes the shuffle the same on each run, and
    // the destructor drops queued rolls so that none reach the next test.
    MusicTest() : rt(RuntimeOptions{}) { Random::InitState(5); }
    ~MusicTest() override { Random::ClearQueuedRolls(); }

    // Two volumes are kept apart: the group holds the player's 0.4, while the manager fades the
    // source between 0 and 1. The object is activated last, once the source and the clips are in
    // place.
    MusicManager& Build(std::vector<AudioClipPtr> clips) {
        rt.world().GetOrAddService<AudioSystem>().SetGroupVolume(AudioGroup::Music, 0.4f);  // the player's volume
        GameObject& go = GameObject::Create("Music");
        go.SetActive(false);
        source = &go.AddComponent<AudioSource>();
        // Without this the source could start by itself, and the play records are meant to show
        // what the manager starts.
        source->playOnAwake = false;
        source->outputGroup = AudioGroup::Music;
        MusicManager& music = go.AddComponent<MusicManager>();
        music.audioSource = source;
        music.musicClips = std::move(clips);
        go.SetActive(true);
        return music;
    }
    // Dereferenced without a check, so the fixture depends on the audio system running on the
    // recording back-end.
    NullAudioBackend& Backend() { return *rt.world().GetOrAddService<AudioSystem>().nullBackend(); }
    /// Names of the clips started so far.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const PlayRecord& p : Backend().plays()) names.push_back(p.clip);
        return names;
    }

    Runtime rt;
    Ref<AudioSource> source;
};

TEST_F(MusicTest, TracksShuffleWithoutRepeatsAndFadeBetweenSilenceAndTheMusicVolume) {
    Build({Clip("A", 5.0f), Clip("B", 5.0f), Clip("C", 5.0f)});
    Time::SetTimeScale(4.0f);  // fast game time (creator mode) leaves the music's real-time pace alone
    rt.Step();
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Backend().plays()[0].group, AudioGroup::Music);
    rt.Step(60);  // 1 s into the 2 s fade-in
    // Half of the fade's 120 frames have passed, so the volume is near 0.5. At four times the
    // speed the fade would already be over. A frame adds about 0.008, so the tolerance allows for
    // some three frames.
    EXPECT_NEAR(source->volume(), 0.5f, 0.03f);
    // That makes 126 frames, or 2.1 s, just past the end of the fade-in.
    rt.Step(65);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    const VoiceId voice = Backend().plays()[0].voice;
    // The gain is the source volume of 1.0 times the group volume of 0.4.
    EXPECT_NEAR(Backend().Gain(voice), 0.4f, 1e-4f) << "the fade-in ends at the player's music volume";

    // A 5 s track: faded out from 5 s to 7 s, then 1 s of silence, then the next track.
    rt.Step(60 * 5);  // 7.1 s
    // At 7.1 s the fade-out is over but the pause lasts until 8 s, so the source is quiet and no
    // second clip has started.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Played().size(), 1u);
    rt.Step(60);  // 8.1 s
    ASSERT_EQ(Played().size(), 2u);
    // One track takes 5 + 2 + 1 = 8 s from start to start, and each pass runs 8 s, so twelve
    // passes bring about twelve more tracks.
    for (int i = 0; i < 12; ++i) rt.Step(60 * 8);
    const std::vector<std::string> played = Played();
    ASSERT_GE(played.size(), 12u);
    std::set<std::string> kinds(played.begin(), played.end());
    EXPECT_EQ(kinds.size(), 3u) << "every track comes up";
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "never twice in a row";
}

TEST_F(MusicTest, OneTrackRepeatsAndMissingOrDuplicateClipsNeverStallTheDraw) {
    const AudioClipPtr only = Clip("Only", 3.0f);
    // Leaving out the clip just played would leave nothing to draw, as both usable entries are the
    // same clip and the third is null. The draw still has to end, and with that clip.
    Build({only, nullptr, only});
    for (int i = 0; i < 4; ++i) rt.Step(60 * 6);  // each pass: 3 s, fade-out 2 s, pause 1 s
    const std::vector<std::string> played = Played();
    // The 24 s hold four rounds of 6 s; asking for three leaves room for a start that falls a few
    // frames late.
    EXPECT_GE(played.size(), 3u);
    for (const std::string& name : played) EXPECT_EQ(name, "Only");

    // No usable clip gives null; when the current clip is the only one, it is given again rather
    // than null.
    EXPECT_EQ(MusicManager::PickNext({nullptr, nullptr}, nullptr), nullptr);
    EXPECT_EQ(MusicManager::PickNext({only, only}, only), only);
}

TEST_F(MusicTest, NoTracksWarnsAndStaysSilent) {
    // Created before Build so that it also catches a warning logged while the object is being
    // activated.
    LogCapture log(true);
    Build({});
    rt.Step(10);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MusicManager: Missing audio clips or AudioSource."));
    EXPECT_TRUE(Backend().plays().empty());
}

}  // namespace
}  // namespace verdant
