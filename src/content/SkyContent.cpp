/*
 * Turns a table of hand-set sky looks into materials and wires them, together with a
 * camera-following rain effect, into a weather controller. The looks are built on the first
 * request and kept for the run, so a preset handed out by tag is the same shared material for each
 * caller. Build needs the sun already stored in the render settings and a camera to follow; it
 * copies the day look into a separate material for the controller's main sky and passes the
 * presets beside it. The rain is one object with two particle emitters beneath it, moved by a
 * small component that tracks the camera.
 */
#include "content/SkyContent.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyProperties.h"
#include "sky/SkyboxWeatherController.h"
#include "sky/VFXController.h"

#include <map>
#include <memory>

namespace verdant::SkyContent {

namespace {

namespace P = SkyProperties;

/// Direction toward a sun at elevation and compass bearing (degrees; 0 north (+z), 90 east (+x)).
glm::vec4 Toward(float elevation, float bearing) {
    // Splits a unit vector into its height, sin(e), and its ground part, cos(e), which the bearing
    // then shares between x and z. For elevation 50 and bearing 215 this gives about (-0.37, 0.77,
    // -0.53): high up, to the south-west. The w of 0 marks a direction rather than a point.
    const float e = elevation * kDeg2Rad, b = bearing * kDeg2Rad;
    return glm::vec4(std::cos(e) * std::sin(b), std::sin(e), std::cos(e) * std::cos(b), 0.0f);
}

// The values of one sky. The presets fill this by position in brace lists, so the field order is
// part of the contract: swapping two neighbouring floats or flags here still compiles, but
// silently changes each sky.
struct Look {
    Color sky, equator, ground;
    glm::vec4 sunDirection;
    float sunSize, sunIntensity;
    Color sunColor;
    bool sun, moon, stars, clouds;
    float moonIntensity, moonSize;
    Color moonColor;
    float starsIntensity, starsSize;
    float cloudsIntensity, cloudsSpeed;
    Color cloudsColor;
    float equatorHeight, equatorSmoothness, fogHeight;
    Color ambientSky, ambientEquator, ambientGround;
};

// Writes one look into a new procedural sky material. Numbers are stored even for parts that are
// switched off; the keywords set at the end decide which parts the shader draws.
MaterialPtr Make(const std::string& name, const Look& l) {
    auto m = std::make_shared<Material>("Skybox/Procedural");
    m->name = name;
    m->renderQueue = RenderQueue::kBackground;
    m->SetColor(P::kSkyColor, l.sky);
    m->SetColor(P::kEquatorColor, l.equator);
    m->SetColor(P::kGroundColor, l.ground);
    m->SetVector(P::kSunDirection, l.sunDirection);
    m->SetFloat(P::kSunSize, l.sunSize);
    m->SetFloat(P::kSunIntensity, l.sunIntensity);
    m->SetColor(P::kSunColor, l.sunColor);
    // The moon stands where the sun light comes from: at night that light is the moonlight, so the
    // moon disc and the shadows agree.
    m->SetVector(P::kMoonDirection, l.sunDirection);
    // The moon has its own strength, size and colour but no direction field of its own, so moving
    // a night look's sun direction moves its moon.
    m->SetFloat(P::kMoonIntensity, l.moonIntensity);
    m->SetFloat(P::kMoonSize, l.moonSize);
    m->SetColor(P::kMoonColor, l.moonColor);
    m->SetFloat(P::kStarsIntensity, l.starsIntensity);
    m->SetFloat(P::kStarsSize, l.starsSize);
    m->SetFloat(P::kCloudsIntensity, l.cloudsIntensity);
    m->SetFloat(P::kCloudsSpeed, l.cloudsSpeed);
    m->SetColor(P::kCloudsColor, l.cloudsColor);
    m->SetFloat(P::kEquatorHeight, l.equatorHeight);
    m->SetFloat(P::kEquatorSmoothness, l.equatorSmoothness);
    m->SetFloat(P::kFogHeight, l.fogHeight);
    // The ambient colours travel with the sky under these literal property names, so a reader of
    // the material must spell them exactly the same way.
    m->SetColor("_AmbientSkyColor", l.ambientSky);
    m->SetColor("_AmbientEquatorColor", l.ambientEquator);
    m->SetColor("_AmbientGroundColor", l.ambientGround);
    m->EnableKeyword(P::kBackgroundColorsKeyword);
    // These four follow the look's flags, while the background colours above are enabled for each
    // look. A flag and its intensity are separate, so a part needs both its flag on and an
    // intensity above zero to show.
    m->SetKeyword(P::kSunKeyword, l.sun);
    m->SetKeyword(P::kMoonKeyword, l.moon);
    m->SetKeyword(P::kStarsKeyword, l.stars);
    m->SetKeyword(P::kCloudsKeyword, l.clouds);
    return m;
}

const std::map<std::string, MaterialPtr>& Presets() {
    // A function-local static: the lambda runs once, on the first call, and later calls return the
    // same map. The materials in it are shared pointers, so editing one changes that preset for
    // everyone who holds it.
    static const std::map<std::string, MaterialPtr> presets = [] {
        std::map<std::string, MaterialPtr> p;
        const Color white(1.0f, 1.0f, 1.0f);
        const Color moon(0.85f, 0.88f, 0.95f);
        // The sky, horizon, ground and ambient colours and the cloud strength of 0.4 equal those
        // that BuildSkyAndSun in Terrain.cpp sets. Change both together, or the two day skies will
        // differ.
        p["day"] = Make("Day Sky", {Color(0.24f, 0.55f, 0.95f), Color(0.74f, 0.88f, 0.98f), Color(0.45f, 0.62f, 0.75f),
                                    Toward(50.0f, 215.0f), 0.045f, 1.0f, Color(1.0f, 0.97f, 0.88f),
                                    true, false, false, true, 0.0f, 0.035f, moon, 0.0f, 0.35f, 0.4f, 0.01f, white,
                                    0.0f, 0.35f, 0.15f,
                                    Color(0.62f, 0.72f, 0.86f), Color(0.58f, 0.60f, 0.56f), Color(0.38f, 0.34f, 0.26f)});
        // Morning and evening are a pair of low suns on opposite sides: here 16 degrees up at
        // bearing 110, a little south of east, and in the evening 9 degrees up at bearing 290, a
        // little north of west.
        p["morning"] = Make("Morning Sky", {Color(0.36f, 0.56f, 0.88f), Color(1.0f, 0.74f, 0.52f), Color(0.50f, 0.46f, 0.50f),
                                            Toward(16.0f, 110.0f), 0.055f, 1.0f, Color(1.0f, 0.86f, 0.62f),
                                            true, false, false, true, 0.0f, 0.035f, moon, 0.0f, 0.35f, 0.35f, 0.008f,
                                            Color(1.0f, 0.88f, 0.80f), 0.02f, 0.45f, 0.15f,
                                            Color(0.64f, 0.62f, 0.66f), Color(0.66f, 0.54f, 0.44f), Color(0.34f, 0.30f, 0.26f)});
        // Sun and stars are both on here, the stars at a quarter of the night's strength, so the
        // first of them show while the sun is still up.
        p["evening"] = Make("Evening Sky", {Color(0.20f, 0.24f, 0.52f), Color(1.0f, 0.50f, 0.26f), Color(0.36f, 0.26f, 0.28f),
                                            Toward(9.0f, 290.0f), 0.06f, 1.0f, Color(1.0f, 0.62f, 0.36f),
                                            true, false, true, true, 0.0f, 0.035f, moon, 0.25f, 0.3f, 0.45f, 0.01f,
                                            Color(1.0f, 0.66f, 0.52f), 0.03f, 0.5f, 0.15f,
                                            Color(0.46f, 0.40f, 0.56f), Color(0.62f, 0.44f, 0.34f), Color(0.26f, 0.20f, 0.20f)});
        // The sun is off and its intensity is 0, yet the direction still counts: Make hands it to
        // the moon, which therefore stands 42 degrees up at bearing 160.
        p["night"] = Make("Night Sky", {Color(0.015f, 0.025f, 0.08f), Color(0.06f, 0.09f, 0.20f), Color(0.03f, 0.03f, 0.05f),
                                        Toward(42.0f, 160.0f), 0.045f, 0.0f, white,
                                        false, true, true, true, 1.0f, 0.04f, moon, 1.0f, 0.35f, 0.2f, 0.006f,
                                        Color(0.26f, 0.30f, 0.42f), 0.0f, 0.3f, 0.15f,
                                        Color(0.20f, 0.24f, 0.40f), Color(0.14f, 0.16f, 0.26f), Color(0.06f, 0.06f, 0.09f)});
        // The moon is about twice the size of the ordinary night's (0.085 against 0.04) and
        // tinted. Clouds are off, so their strength and speed are simply zero.
        p["specialNight"] = Make("Aurora Night Sky", {Color(0.05f, 0.02f, 0.16f), Color(0.12f, 0.62f, 0.50f), Color(0.03f, 0.02f, 0.07f),
                                                      Toward(30.0f, 140.0f), 0.045f, 0.0f, white,
                                                      false, true, true, false, 1.3f, 0.085f, Color(1.0f, 0.56f, 0.46f),
                                                      1.6f, 0.5f, 0.0f, 0.0f, white, 0.06f, 0.6f, 0.15f,
                                                      Color(0.22f, 0.18f, 0.40f), Color(0.14f, 0.32f, 0.30f), Color(0.06f, 0.05f, 0.10f)});
        // A sun more than twice as wide as by day (0.1 against 0.045) and stronger, with clouds
        // moving at double the day's speed.
        p["specialWeather"] = Make("Red Sun Sky", {Color(0.45f, 0.10f, 0.09f), Color(0.98f, 0.45f, 0.16f), Color(0.30f, 0.10f, 0.08f),
                                                   Toward(24.0f, 250.0f), 0.1f, 1.4f, Color(1.0f, 0.25f, 0.08f),
                                                   true, false, false, true, 0.0f, 0.035f, moon, 0.0f, 0.35f, 0.55f, 0.02f,
                                                   Color(0.70f, 0.25f, 0.18f), 0.04f, 0.45f, 0.15f,
                                                   Color(0.62f, 0.34f, 0.30f), Color(0.62f, 0.38f, 0.26f), Color(0.30f, 0.15f, 0.10f)});
        // The sun stays on but at a quarter of its strength, a pale disc. The fog height of 0.5 is
        // the largest of the presets; rain uses 0.3 and the others 0.15.
        p["fog"] = Make("Fog Sky", {Color(0.62f, 0.64f, 0.70f), Color(0.74f, 0.75f, 0.80f), Color(0.55f, 0.56f, 0.60f),
                                    Toward(45.0f, 215.0f), 0.05f, 0.25f, Color(0.95f, 0.95f, 0.92f),
                                    true, false, false, true, 0.0f, 0.035f, moon, 0.0f, 0.35f, 0.7f, 0.004f,
                                    Color(0.82f, 0.83f, 0.86f), 0.0f, 0.6f, 0.5f,
                                    Color(0.60f, 0.62f, 0.68f), Color(0.56f, 0.57f, 0.60f), Color(0.36f, 0.36f, 0.36f)});
        // Sun, moon and stars are all off, leaving nearly full clouds, the fastest of the presets.
        // The direction is still written to the material but no disc is drawn from it.
        p["rain"] = Make("Rain Sky", {Color(0.28f, 0.31f, 0.38f), Color(0.46f, 0.48f, 0.53f), Color(0.30f, 0.30f, 0.33f),
                                      Toward(48.0f, 215.0f), 0.045f, 0.0f, white,
                                      false, false, false, true, 0.0f, 0.035f, moon, 0.0f, 0.35f, 0.95f, 0.03f,
                                      Color(0.50f, 0.52f, 0.58f), 0.0f, 0.45f, 0.3f,
                                      Color(0.44f, 0.46f, 0.52f), Color(0.40f, 0.41f, 0.44f), Color(0.22f, 0.22f, 0.24f)});
        return p;
    }();
    return presets;
}

/// Keeps the rain over the camera, upright, wherever the camera goes, and its splashes on the ground
/// below the camera.
class FollowAbove : public Component {
public:
    // Where the rain is centred. Without a target LateUpdate leaves everything where it is.
    Ref<Transform> target;
    Vec3 offset{0.0f, 14.0f, 0.0f};
    Ref<Transform> splashes;
    // World height of the splashes, slightly above a lawn at height 0. It is fixed, so splashes
    // stay at this height when the camera rises or sinks, and do not follow raised ground.
    float groundHeight = 0.05f;
    void LateUpdate() override {
        Transform* t = target.Get();
        if (!t) return;
        // Copies the position but not the rotation, so turning or tilting the camera does not tilt
        // the rain.
        transform().SetPosition(t->position() + offset);
        // Must come after the move above: the splashes are a child of the rain object, so moving
        // the parent carries them along, and this puts them back on the ground.
        if (Transform* s = splashes.Get()) s->SetPosition(Vec3(t->position().x, groundHeight, t->position().z));
    }
};

/// Rain drops as thin streaks along their fall, pale and see-through, so they read as rain against a
/// grey day sky and a dark ground alike.
void BuildDrops(GameObject& rain) {
    // The emitter's +z points down, so its box lies flat and the drops leave it falling.
    GameObject& drops = rain.AddChild("Drops");
    drops.transform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    ParticleSystem& system = drops.AddComponent<ParticleSystem>();
    // At 19 to 23 m/s a drop covers about 21 to 25 m in this time. Starting 14 m above the camera,
    // it ends some 7 to 11 m below it.
    system.main.startLifetime = 1.1f;
    system.main.startSpeed = MinMaxValue(19.0f, 23.0f);
    system.main.startSize = MinMaxValue(0.022f, 0.036f);
    // Drops already falling keep their place in the world when the emitter moves with the camera.
    system.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Room for the steady state: 1500 drops a second living 1.1 s make about 1650 at once. Raise
    // this along with the rate or the lifetime.
    system.main.maxParticles = 2000;
    system.emission.rateOverTime = 1500.0f;
    system.shape.boxSize = Vec3(44.0f, 44.0f, 0.5f);
    system.velocityOverLifetime.enabled = true;
    // The emitter is tipped by 90 degrees, so a sideways drift given in its local axes would point
    // the wrong way; world space avoids that.
    system.velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
    // About what an eye sees of a drop in a thirtieth of a second: some 0.7 m of streak.
    system.renderer.renderMode = ParticleSystemRenderMode::Stretch;
    // Streak length per unit of speed: 0.032 times 19 to 23 m/s is about 0.61 to 0.74 m.
    system.renderer.velocityScale = 0.032f;
    system.renderer.lengthScale = 2.0f;
}

/// Small rings of spray where drops hit the ground around the player: short-lived, rising a hand's
/// breadth and falling back.
Transform& BuildSplashes(GameObject& rain) {
    GameObject& splashes = rain.AddChild("Splashes");
    splashes.transform().SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // +z up: the spray leaves upward
    ParticleSystem& system = splashes.AddComponent<ParticleSystem>();
    system.main.startLifetime = MinMaxValue(0.18f, 0.3f);
    system.main.startSpeed = MinMaxValue(0.8f, 1.6f);
    system.main.startSize = MinMaxValue(0.05f, 0.09f);
    system.main.gravityModifier = 0.6f;
    system.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Even if each splash lived the full 0.3 s, 600 a second would keep 180 alive, well inside
    // this cap.
    system.main.maxParticles = 300;
    system.emission.rateOverTime = 600.0f;
    system.shape.boxSize = Vec3(26.0f, 26.0f, 0.05f);
    system.shape.randomDirectionAmount = 0.45f;
    // Each splash grows from 0.6 to 1.6 of its size while its alpha falls from 1 to 0, so it
    // spreads and fades instead of vanishing abruptly.
    system.sizeOverLifetime.enabled = true;
    system.sizeOverLifetime.start = 0.6f;
    system.sizeOverLifetime.end = 1.6f;
    system.colorOverLifetime.enabled = true;
    system.colorOverLifetime.start = Color(1.0f, 1.0f, 1.0f, 1.0f);
    system.colorOverLifetime.end = Color(1.0f, 1.0f, 1.0f, 0.0f);
    return splashes.transform();
}

// Builds the rain root with both emitters under it. The returned object is what Build hands to the
// weather controller.
GameObject& BuildRain(Transform& camera) {
    GameObject& rain = GameObject::Create("Rain");
    FollowAbove& follow = rain.AddComponent<FollowAbove>();
    follow.target = &camera;
    // Puts the rain in place at once, before the first LateUpdate. The vector repeats the default
    // offset of FollowAbove, so keep the two equal or the rain jumps on its first frame.
    rain.transform().SetPosition(camera.position() + Vec3(0.0f, 14.0f, 0.0f));
    BuildDrops(rain);
    follow.splashes = &BuildSplashes(rain);
    VFXTools::VFXController& tuning = rain.AddComponent<VFXTools::VFXController>();
    tuning.particleColor = Color(0.82f, 0.88f, 0.98f, 0.5f);
    tuning.windDirection = Vec3(1.2f, 0.0f, 0.6f);
    return rain;
}

}  // namespace

// Looks the tag up without adding anything; tags are case-sensitive. The result is the shared
// preset itself, so copy it before changing any value.
MaterialPtr Preset(const std::string& tag) {
    const auto& presets = Presets();
    auto it = presets.find(tag);
    return it == presets.end() ? nullptr : it->second;
}

// Call after BuildSkyAndSun where both are used: that function stores the sun read below, and it
// also sets a fog density of 0.005 that would replace the one set here.
void Build(Transform& camera) {
    RenderSettings& scene = RenderSettings::current();
    // Fog and rain fill the island's distance; the other skies are clear.
    scene.fogMode = FogMode::ExponentialSquared;
    // With squared exponential fog, about 37 percent of an object's own colour is left at 1 /
    // 0.024, or 42 m, and under 1 percent at 100 m. Fog's on-off switch and colour are not touched
    // here.
    scene.fogDensity = 0.024f;

    // A material of its own, started from the day look, so that changes to the visible sky do not
    // write into the shared day preset. The copy dereferences the preset, so the "day" tag must
    // exist.
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->CopyPropertiesFrom(*Preset("day"));
    sky->name = "Sky";
    sky->renderQueue = RenderQueue::kBackground;

    GameObject& object = GameObject::Create("Sky");
    SkyboxWeatherController& controller = object.AddComponent<SkyboxWeatherController>();
    controller.mainSkybox = sky;
    controller.morningSkybox = Preset("morning");
    controller.daySkybox = Preset("day");
    controller.eveningSkybox = Preset("evening");
    controller.nightSkybox = Preset("night");
    controller.specialNightSkybox = Preset("specialNight");
    controller.specialWeatherSkybox = Preset("specialWeather");
    controller.fogSkybox = Preset("fog");
    controller.rainSkybox = Preset("rain");
    // Null when no sun has been stored in the render settings yet, which is why the sun has to be
    // built first.
    controller.sunLight = scene.sun.Get();
    // This colour and the intensity below match the sun that BuildSkyAndSun creates, so the day
    // state keeps that light's look.
    controller.dayLightColor = Color(1.0f, 0.96f, 0.87f);
    controller.dayIntensity = 0.95f;
    // The rain's root, so the controller has a single object for drops and splashes together.
    controller.rainEffectObject = &BuildRain(camera);
}

}  // namespace verdant::SkyContent
