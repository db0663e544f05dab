// The day, night and weather cycle on game time: the first-launch clear day, the order of the
// states, blend end values, the switch of fog and rain after the blend, the sun light following the
// sky's sun direction, and the presets' settings surviving each copy. Plus the rain's tuning.
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyProperties.h"
#include "platform/runtime/Settings.h"
#include "sky/SkyboxWeatherController.h"
#include "sky/VFXController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace verdant::test {
namespace {

namespace P = SkyProperties;

// Fixture that owns a world and drives it by hand in frames of 0.1 s, so minutes of sky time pass
// without waiting. A test stores the launch key if it wants a later launch, calls Sky(), queues
// the random rolls its slots will draw, then advances with Seconds() or UntilNextState().
class SkyTest : public ::testing::Test {
protected:
    SkyTest() {
        world.MakeCurrent();
        // Removes the launch key too, so a test starts as a first launch unless it stores the key
        // itself.
        settings.DeleteAll();
        Random::InitState(9);
    }
    ~SkyTest() override {
        // Rolls that a test queued but did not use could otherwise be drawn by the next test in
        // the same process.
        Random::ClearQueuedRolls();
        settings.DeleteAll();
    }

    /// A preset whose colours are all shade and whose sun points along bearing (degrees).
    static MaterialPtr Preset(const std::string& name, float shade, float bearing, bool clouds) {
        auto m = std::make_shared<Material>("Skybox/Procedural");
        m->name = name;
        // Every preset gets a shade of its own, so a value copied from the wrong preset shows up
        // as a wrong number.
        m->SetColor(P::kSkyColor, Color(shade, shade, shade));
        m->SetColor(P::kEquatorColor, Color(shade, 0.5f, 0.5f));
        m->SetColor(P::kGroundColor, Color(0.1f, shade, 0.1f));
        const float b = bearing * kDeg2Rad;
        // The direction has length 1, since 0.6² + 0.8² = 1; bearing 90 gives (0.6, 0.8, 0). Its w
        // of 1 differs from the 0 expected on the sky after a blend, so the tests compare only x,
        // y and z with the preset.
        m->SetVector(P::kSunDirection, glm::vec4(std::sin(b) * 0.6f, 0.8f, std::cos(b) * 0.6f, 1.0f));
        m->SetFloat(P::kSunSize, shade * 0.1f);
        m->SetFloat(P::kCloudsIntensity, shade);
        m->SetKeyword(P::kCloudsKeyword, clouds);
        m->SetKeyword(P::kStarsKeyword, !clouds);
        return m;
    }

    // Builds the controller with its presets, then the sun and rain it drives. The sun and rain
    // members stay null until this has run. The main sky starts with the values of a preset that
    // belongs to no state (shade 0.5), so a match with a state's preset must come from the
    // controller.
    SkyboxWeatherController& Sky() {
        GameObject& go = world.CreateObject("Sky");
        SkyboxWeatherController& sky = go.AddComponent<SkyboxWeatherController>();
        sky.mainSkybox = std::make_shared<Material>("Skybox/Procedural");
        sky.mainSkybox->CopyPropertiesFrom(*Preset("start", 0.5f, 0.0f, true));
        sky.morningSkybox = Preset("morning", 0.1f, 90.0f, true);
        sky.daySkybox = Preset("day", 0.2f, 180.0f, true);
        sky.eveningSkybox = Preset("evening", 0.3f, 270.0f, true);
        sky.nightSkybox = Preset("night", 0.4f, 0.0f, false);
        sky.specialNightSkybox = Preset("specialNight", 0.45f, 10.0f, false);
        sky.specialWeatherSkybox = Preset("specialWeather", 0.6f, 200.0f, true);
        sky.fogSkybox = Preset("fog", 0.7f, 150.0f, true);
        sky.rainSkybox = Preset("rain", 0.8f, 160.0f, true);
        GameObject& sunObject = world.CreateObject("Sun");
        sun = &sunObject.AddComponent<Light>();
        sky.sunLight = sun;
        rain = &world.CreateObject("Rain");
        sky.rainEffectObject = rain;
        return sky;
    }

    /// Runs until the sky shows another state (at most limit seconds); returns the seconds it took.
    double UntilNextState(const SkyboxWeatherController& sky, double limit = 400.0) {
        const std::string from = sky.currentTag();
        double t = 0.0;
        // The tag changes when a blend ends, so a call made right after one change measures the
        // next hold plus the next blend. If nothing changes, the loop stops at the limit with the
        // old tag, and the caller's check fails instead of the test hanging.
        while (sky.currentTag() == from && t < limit) {
            world.RunFrame(0.1);
            t += 0.1;
        }
        return t;
    }

    // Advances the world in frames of 0.1 s. Adding 0.5 before the cast rounds to the nearest
    // frame count: in doubles 0.3 / 0.1 is just under 3, and plain truncation would lose a frame.
    void Seconds(double s) {
        const double dt = 0.1;
        for (int i = 0; i < static_cast<int>(s / dt + 0.5); ++i) world.RunFrame(dt);
    }

    /// The angle between the sun light's beam and the sky's sun direction, degrees (0: they agree).
    float SunMismatch(const SkyboxWeatherController& sky) const {
        const glm::vec3 toward = glm::normalize(glm::vec3(sky.mainSkybox->GetVector(P::kSunDirection)));
        const glm::vec3 beam = glm::normalize(glm::vec3(sun->direction()));
        // The beam travels away from the sun, so it is negated before the comparison. The clamp
        // keeps rounding from pushing the cosine past 1, where acos gives NaN.
        return std::acos(std::clamp(glm::dot(-beam, toward), -1.0f, 1.0f)) * kRad2Deg;
    }

    World world;
    LogCapture log{true};
    Light* sun = nullptr;
    GameObject* rain = nullptr;
};

TEST_F(SkyTest, TheFirstLaunchShowsAClearDayFor70SecondsThenTheCycleBegins) {
    SkyboxWeatherController& sky = Sky();
    // Fog is on beforehand, so the check below proves that the controller switches it off.
    RenderSettings::current().fog = true;
    Random::QueueRolls({0.1f, 0.1f});  // the first slot of the cycle: weather, fog
    Seconds(0.1);
    EXPECT_TRUE(settings.HasKey(SkyboxWeatherController::kLaunchedKey)) << "stored before the 70 s begin";
    EXPECT_EQ(RenderSettings::current().skybox, sky.mainSkybox);
    EXPECT_FALSE(RenderSettings::current().fog);
    EXPECT_FALSE(rain->activeSelf());
    // The day's shade gives 0.2 × 0.1 = 0.02; the starting sky would still show 0.05.
    EXPECT_FLOAT_EQ(sky.mainSkybox->GetFloat(P::kSunSize), 0.02f) << "the day preset's settings";
    EXPECT_FLOAT_EQ(sun->intensity, sky.dayIntensity);
    // This reaches 69.6 s, just inside the clear day. The next 1.5 s end at 71.1 s, about a second
    // into the 3 s blend, and 2.5 s more pass its end near 73 s.
    Seconds(69.5);
    EXPECT_EQ(sky.currentTag(), "day");
    EXPECT_FALSE(sky.inTransition());
    Seconds(1.5);
    EXPECT_TRUE(sky.inTransition());
    EXPECT_FALSE(RenderSettings::current().fog) << "fog switches on only after the blend";
    Seconds(2.5);
    EXPECT_EQ(sky.currentTag(), "fog");
    EXPECT_TRUE(RenderSettings::current().fog);
    EXPECT_EQ(RenderSettings::current().fogColor, sky.fogColor);
}

TEST_F(SkyTest, EveryLaterLaunchShowsTheSkyAndStartsTheCycleAtOnce) {
    settings.SetInt(SkyboxWeatherController::kLaunchedKey, 1);
    SkyboxWeatherController& sky = Sky();
    RenderSettings::current().skybox = nullptr;
    // One roll is enough here: with no weather chosen, there is no second roll to pick between fog
    // and rain.
    Random::QueueRolls({0.9f});  // a plain day
    Seconds(0.1);
    EXPECT_EQ(RenderSettings::current().skybox, sky.mainSkybox);
    EXPECT_TRUE(sky.inTransition());
    Seconds(3.0);
    EXPECT_EQ(sky.currentTag(), "day");
    EXPECT_EQ(sky.currentIndex, 1);
}

TEST_F(SkyTest, TheSlotsFollowInOrderAndEachBlendEndsOnThePreset) {
    settings.SetInt(SkyboxWeatherController::kLaunchedKey, 1);
    SkyboxWeatherController& sky = Sky();
    Random::QueueRolls({0.9f, 0.9f, 0.9f, 0.9f, 0.9f});  // no weather, no special states
    // The fifth entry checks that the cycle wraps from the morning back to the day.
    const char* expected[] = {"day", "evening", "night", "morning", "day"};
    Seconds(1.5);
    // Halfway from bearing 0 to bearing 180, a light that waited for the end of the blend would be
    // far off.
    EXPECT_LT(SunMismatch(sky), 0.5f) << "mid-blend the sun light turns with the sky";
    Seconds(2.0);
    ASSERT_EQ(sky.currentTag(), "day");
    for (int i = 0; i < 5; ++i) {
        // The day already shows at 3.5 s, so it needs no wait. The first measured wait starts a
        // little after that blend ended and comes out slightly under 93 s; running more time
        // before the loop would use up the tolerance.
        if (i > 0) {
            EXPECT_NEAR(UntilNextState(sky), 93.0, 0.5) << "a blend of 3 s and a hold of 90 s";
        }
        ASSERT_EQ(sky.currentTag(), expected[i]) << "state " << i;
        const MaterialPtr preset = sky.PresetFor(expected[i]);
        EXPECT_EQ(sky.mainSkybox->GetColor(P::kSkyColor), preset->GetColor(P::kSkyColor));
        EXPECT_EQ(glm::vec3(sky.mainSkybox->GetVector(P::kSunDirection)), glm::vec3(preset->GetVector(P::kSunDirection)));
        EXPECT_FLOAT_EQ(sky.mainSkybox->GetVector(P::kSunDirection).w, 0.0f);
        EXPECT_FLOAT_EQ(sky.mainSkybox->GetFloat(P::kCloudsIntensity), preset->GetFloat(P::kCloudsIntensity))
            << "the renderer's cloud cover is copied too";
        // The night preset has clouds off and stars on, the reverse of the other states in this
        // list, so both keywords must flip at night and flip back in the morning.
        EXPECT_EQ(sky.mainSkybox->IsKeywordEnabled(P::kCloudsKeyword), preset->IsKeywordEnabled(P::kCloudsKeyword));
        EXPECT_EQ(sky.mainSkybox->IsKeywordEnabled(P::kStarsKeyword), preset->IsKeywordEnabled(P::kStarsKeyword));
        EXPECT_LT(SunMismatch(sky), 0.5f) << "the shadows follow the sun disc";
        Color color;
        float intensity = 0.0f;
        sky.GetLightingValues(expected[i], color, intensity);
        EXPECT_EQ(sun->color, color);
        EXPECT_FLOAT_EQ(sun->intensity, intensity);
    }
}

TEST_F(SkyTest, RainComesAfterItsBlendAndGoesAfterTheNext) {
    settings.SetInt(SkyboxWeatherController::kLaunchedKey, 1);
    SkyboxWeatherController& sky = Sky();
    // The first roll of 0.1 selects weather and the second its kind: 0.9 gives rain, where 0.1
    // gave fog in the first-launch test.
    Random::QueueRolls({0.1f, 0.9f, 0.9f});  // rain, then a plain evening
    Seconds(2.5);
    EXPECT_FALSE(rain->activeSelf());
    Seconds(1.0);
    ASSERT_EQ(sky.currentTag(), "rain");
    EXPECT_TRUE(rain->activeSelf());
    EXPECT_EQ(RenderSettings::current().fogColor, sky.rainFogColor);
    // This reaches 94.5 s: the 90 s hold ended near 93 s, and the blend to the evening runs until
    // about 96 s.
    Seconds(91.0);
    EXPECT_TRUE(sky.inTransition());
    EXPECT_TRUE(rain->activeSelf()) << "still raining during the next blend";
    UntilNextState(sky);
    EXPECT_EQ(sky.currentTag(), "evening");
    EXPECT_FALSE(rain->activeSelf());
    EXPECT_FALSE(RenderSettings::current().fog);
}

TEST_F(SkyTest, SpecialStatesHoldTwiceAsLongAndTheSpecialNightUsesTheNightLight) {
    settings.SetInt(SkyboxWeatherController::kLaunchedKey, 1);
    SkyboxWeatherController& sky = Sky();
    Random::QueueRolls({0.9f});
    Seconds(0.1);
    // The tag is evening as soon as this returns, so the next change that UntilNextState() sees is
    // the night slot.
    ASSERT_TRUE(sky.SetState("evening"));
    Random::QueueRolls({0.1f, 0.9f});  // the night slot: special
    UntilNextState(sky);
    EXPECT_EQ(sky.currentTag(), "specialNight");
    EXPECT_TRUE(sky.isExtended);
    EXPECT_EQ(sun->color, sky.nightLightColor);
    // The shades tell the two nights apart: 0.45 for the special one, 0.4 for the plain one.
    EXPECT_EQ(sky.mainSkybox->GetColor(P::kSkyColor), sky.specialNightSkybox->GetColor(P::kSkyColor));
    // A blend of 3 s plus a doubled hold of 2 × 90 s.
    EXPECT_NEAR(UntilNextState(sky), 183.0, 0.5);
    EXPECT_EQ(sky.currentTag(), "morning");
    EXPECT_FALSE(sky.SetState("sunny")) << "unknown tags are refused";
}

TEST_F(SkyTest, APresetWithoutAPropertyLeavesTheSkysValue) {
    SkyboxWeatherController& sky = Sky();
    // This material sets no sky property and only one keyword. The copy is called directly, so no
    // frame has to run.
    Material bare;
    bare.EnableKeyword(P::kSunKeyword);
    sky.mainSkybox->SetFloat(P::kMoonSize, 0.07f);
    sky.mainSkybox->EnableKeyword(P::kMoonKeyword);
    sky.CopyDirectValues(bare);
    EXPECT_FLOAT_EQ(sky.mainSkybox->GetFloat(P::kMoonSize), 0.07f);
    EXPECT_FALSE(sky.mainSkybox->IsKeywordEnabled(P::kMoonKeyword)) << "keywords always follow the preset";
    EXPECT_TRUE(sky.mainSkybox->IsKeywordEnabled(P::kSunKeyword));
}

// ---- the rain's tuning ----

class RainTest : public SkyTest {
protected:
    // Adds a child of parent that emits at the given rate. The rate set here is the built rate
    // that later intensities multiply.
    ParticleSystem& System(GameObject& parent, MinMaxValue rate) {
        ParticleSystem& p = parent.AddChild("Drops").AddComponent<ParticleSystem>();
        p.emission.rateOverTime = rate;
        p.velocityOverLifetime.enabled = true;
        return p;
    }
};

TEST_F(RainTest, IntensityScalesTheBuiltRateWithinZeroToTwo) {
    GameObject& root = world.CreateObject("Rain");
    ParticleSystem& constant = System(root, 100.0f);
    ParticleSystem& ranged = System(root, MinMaxValue(40.0f, 60.0f));
    ParticleSystem& off = System(root, 0.0f);
    // The controller is given no list, so it has to find the three systems among its children by
    // itself.
    VFXTools::VFXController& vfx = root.AddComponent<VFXTools::VFXController>();
    struct Case {
        float set, stored;
    };
    // Setting 2 twice must give 200 both times, not 400. The values 3 and -1 are clamped to 2 and
    // 0, and the last step back to 1 restores 100 even after a rate of 0, which works only if the
    // built rate is remembered.
    for (const Case c : {Case{2.0f, 2.0f}, Case{2.0f, 2.0f}, Case{3.0f, 2.0f}, Case{0.5f, 0.5f}, Case{-1.0f, 0.0f},
                         Case{1.0f, 1.0f}}) {
        vfx.SetIntensity(c.set);
        EXPECT_FLOAT_EQ(vfx.GetIntensity(), c.stored);
        EXPECT_FLOAT_EQ(constant.emission.rateOverTime.constant, 100.0f * c.stored) << "never compounds";
        EXPECT_FLOAT_EQ(ranged.emission.rateOverTime.constantMin, 40.0f * c.stored) << "a range keeps its range";
        EXPECT_FLOAT_EQ(ranged.emission.rateOverTime.constantMax, 60.0f * c.stored);
        EXPECT_FLOAT_EQ(off.emission.rateOverTime.constant, 0.0f);
    }
    vfx.SetWindDirection(Vec3(1, -2, 3));
    vfx.SetParticleColor(Color(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_FLOAT_EQ(constant.velocityOverLifetime.y, -2.0f);
    EXPECT_EQ(ranged.main.startColor, Color(0.5f, 0.6f, 0.7f, 0.8f));
}

TEST_F(RainTest, ASceneGivenListGetsOneRecordedRatePerSystem) {
    GameObject& root = world.CreateObject("Rain");
    world.BeginBuild();
    VFXTools::VFXController& vfx = root.AddComponent<VFXTools::VFXController>();
    ParticleSystem& a = System(root, 10.0f);
    ParticleSystem& b = System(root, 20.0f);
    vfx.particleSystems = {&a, &b};
    // The single entry is also wrong for the first system, whose built rate is 10, so the expected
    // 20 below shows that the rates are recorded afresh.
    vfx.defaultRateOverTimeValues = {0.0f};  // too short for the list
    world.EndBuild();
    // Stopping first sets both live rates to 0. Scaling those would keep them at 0, so 20 and 40
    // can only come from the recorded 10 and 20.
    vfx.SetIntensity(0.0f);
    vfx.SetIntensity(2.0f);
    EXPECT_FLOAT_EQ(a.emission.rateOverTime.constant, 20.0f);
    EXPECT_FLOAT_EQ(b.emission.rateOverTime.constant, 40.0f) << "rain restarted after a stop";
}

}  // namespace
}  // namespace verdant::test
