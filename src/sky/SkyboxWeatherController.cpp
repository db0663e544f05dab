/*
 * Runs the sky through four slots, morning, day, evening and night, some of which may turn into a
 * weather or special state. A coroutine picks the next preset, blends the main colours, sun
 * direction, ambient light and sun light toward it, then copies the remaining material values at
 * once, sets fog and rain, and waits. One material, mainSkybox, is edited throughout, while the
 * presets are only read. SetState breaks into this loop, applies a state without a blend and
 * restarts the loop from there. currentIndex and isExtended carry the position and the length of
 * the wait between these paths.
 */
#include "sky/SkyboxWeatherController.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/SkyProperties.h"
#include "platform/runtime/Settings.h"

#include <algorithm>
#include <array>

namespace verdant {

namespace {

constexpr std::array<const char*, 3> kBlendedColors = {"_SkyColor", "_EquatorColor", "_GroundColor"};
constexpr const char* kSunDirection = "_SunDirection";
// Optional in a preset: where one is missing, the scene keeps the ambient colour it has. The order
// sky, equator, ground matters, because the code pairs these with the scene's fields by index.
constexpr std::array<const char*, 3> kAmbientColors = {"_AmbientSkyColor", "_AmbientEquatorColor",
                                                        "_AmbientGroundColor"};

// Copied at once after a blend. Beyond the classic sky shader's list, the last entries are what this
// renderer's sky also reads (sun, moon and cloud colours, cloud cover and drift, star turn): without
// them a preset's clouds or moon would be lost at the first switch.
constexpr std::array<const char*, 20> kDirectFloats = {
    "_EquatorHeight", "_EquatorSmoothness", "_BackgroundExposure", "_StarsIntensity", "_StarsSize",
    "_StarsHeightMask", "_StarsSunMask", "_SunSize", "_SunIntensity", "_MoonSize", "_MoonIntensity",
    "_FogHeight", "_FogSmoothness", "_FogFill", "_CloudsIntensity", "_CloudsSpeed", "_StarsRotation",
    "_CloudsHeight", "_CloudsOpacity", "_Exposure",
};
constexpr std::array<const char*, 4> kDirectVectors = {"_MoonDirection", "_StarsRotationAxis", "_CloudsRotationAxis",
                                                       "_SkyboxRotationAxis"};
constexpr std::array<const char*, 3> kDirectColors = {"_SunColor", "_MoonColor", "_CloudsColor"};
constexpr std::array<const char*, 6> kDirectTextures = {"_BackgroundCubemap", "_PatternCubemap", "_StarsCubemap",
                                                        "_SunTexture", "_MoonTexture", "_CloudsCubemap"};
constexpr std::array<const char*, 12> kKeywords = {
    "_ENABLESTARS_ON", "_ENABLESUN_ON", "_ENABLEMOON_ON", "_ENABLECLOUDS_ON", "_ENABLEBUILTINFOG_ON",
    "_ENABLEPATTERNOVERLAY_ON", "_ENABLESTARSROTATION_ON", "_ENABLESTARSTWINKLING_ON", "_ENABLECLOUDSROTATION_ON",
    "_BACKGROUNDMODE_COLORS", "_BACKGROUNDMODE_CUBEMAP", "_BACKGROUNDMODE_COMBINED",
};

Color Blend(Color a, Color b, float t) { return a + (b - a) * t; }

}  // namespace

void SkyboxWeatherController::Start() {
    RenderSettings& scene = RenderSettings::current();
    // Every launch shows the sky this controller edits, not only the first one.
    if (mainSkybox) scene.skybox = mainSkybox;
    // An assigned light wins; the scene's sun is only the fallback.
    if (!sunLight) sunLight = scene.sun.Get();
    AlignSun();
    // The rain shows only in rain, whatever the scene left it as.
    if (GameObject* rain = rainEffectObject.Get()) rain->SetActive(false);
    // The presence of the key decides, not its value. Later launches enter the cycle at once,
    // while the first one gets a spell of clear day before it.
    if (settings.HasKey(kLaunchedKey)) {
        StartCoroutine(CycleSkyStates());
        return;
    }
    if (daySkybox) CopyDirectValues(*daySkybox);
    if (Light* sun = sunLight.Get()) {
        sun->color = dayLightColor;
        sun->intensity = dayIntensity;
    }
    scene.fog = false;
    if (GameObject* rain = rainEffectObject.Get()) rain->SetActive(false);
    tag = "day";
    // Saved before the clear spell begins, so quitting during it still counts as the first launch.
    settings.SetInt(kLaunchedKey, 1);
    settings.Save();
    StartCoroutine(InitialClearSkyThenCycle());
}

Routine SkyboxWeatherController::InitialClearSkyThenCycle() {
    co_await WaitSeconds(kFirstLaunchClearSeconds);
    StartCoroutine(CycleSkyStates());
}

// Loops until its coroutine is stopped. The wait starts after the blend, so a step lasts
// transitionDuration plus the state's own duration. If a preset is missing, the blend and the copy
// are skipped, but fog, rain, tag and wait still follow.
Routine SkyboxWeatherController::CycleSkyStates() {
    for (;;) {
        std::string nextTag;
        // isExtended is overwritten here, before the blend, and so already describes the coming
        // state; tag changes only once the blend is over.
        MaterialPtr next = GetNextSkybox(isExtended, nextTag);
        Color color;
        float intensity = 0.0f;
        GetLightingValues(nextTag, color, intensity);
        co_await TransitionSkyVisuals(next, color, intensity);
        if (next) CopyDirectValues(*next);
        ApplyFogAndRain(nextTag);
        tag = nextTag;
        co_await WaitSeconds(isExtended ? extendedStateDuration : defaultStateDuration);
    }
}

Routine SkyboxWeatherController::HoldThenCycle(float seconds) {
    co_await WaitSeconds(seconds);
    co_await CycleSkyStates();
}

// Moves on by one slot per call, with 3 wrapping round to 0, so it must be called just once per
// step. isSpecial is reset first because only two branches set it.
MaterialPtr SkyboxWeatherController::GetNextSkybox(bool& isSpecial, std::string& nextTag) {
    isSpecial = false;
    currentIndex = (currentIndex + 1) % 4;
    switch (currentIndex) {
        case 0: nextTag = "morning"; return morningSkybox;
        case 1:
            // The second draw is made only if the first succeeds. With values spread evenly over 0
            // to 1, fog gets 0.4 x 0.3 = 12%, rain 28% and day the remaining 60%.
            if (Random::Value() < 0.4f) {
                if (Random::Value() < 0.3f) {
                    nextTag = "fog";
                    return fogSkybox;
                }
                nextTag = "rain";
                return rainSkybox;
            }
            nextTag = "day";
            return daySkybox;
        case 2:
            if (Random::Value() < 0.3f) {
                isSpecial = true;
                nextTag = "specialWeather";
                return specialWeatherSkybox;
            }
            nextTag = "evening";
            return eveningSkybox;
        default:
            if (Random::Value() < 0.4f) {
                isSpecial = true;
                nextTag = "specialNight";
                return specialNightSkybox;
            }
            nextTag = "night";
            return nightSkybox;
    }
}

// Writes both results for any tag. The special night shares the night's light, and "day" has no
// test of its own: it falls through to the last branch, as an unknown tag would.
void SkyboxWeatherController::GetLightingValues(const std::string& which, Color& color, float& intensity) const {
    if (which == "morning") { color = morningLightColor; intensity = morningIntensity; }
    else if (which == "evening") { color = eveningLightColor; intensity = eveningIntensity; }
    else if (which == "night" || which == "specialNight") { color = nightLightColor; intensity = nightIntensity; }
    else if (which == "fog") { color = fogLightColor; intensity = fogIntensity; }
    else if (which == "rain") { color = rainLightColor; intensity = rainIntensity; }
    else if (which == "specialWeather") { color = specialWeatherLightColor; intensity = specialWeatherIntensity; }
    else { color = dayLightColor; intensity = dayIntensity; }
}

// Blends over several frames from whatever the sky shows now, so it can start from any state.
// target is taken by value so that the coroutine holds its own pointer across the frames it waits.
Routine SkyboxWeatherController::TransitionSkyVisuals(MaterialPtr target, Color targetLightColor,
                                                      float targetLightIntensity) {
    Material* sky = mainSkybox.get();
    // Leaves before blending is set, so a step without a material or preset does not count as a
    // transition.
    if (!sky || !target) co_return;
    blending = true;
    float timer = 0.0f;
    std::array<Color, 3> from{}, to{};
    for (size_t i = 0; i < kBlendedColors.size(); ++i) {
        from[i] = sky->GetColor(kBlendedColors[i]);
        to[i] = target->GetColor(kBlendedColors[i]);
    }
    const glm::vec3 dirFrom(sky->GetVector(kSunDirection));
    const glm::vec3 dirTo(target->GetVector(kSunDirection));
    RenderSettings& scene = RenderSettings::current();
    std::array<Color, 3> ambientFrom = {scene.ambientSkyColor, scene.ambientEquatorColor, scene.ambientGroundColor};
    // Starting from the current values makes the blend a standstill for ambient colours the preset
    // lacks.
    std::array<Color, 3> ambientTo = ambientFrom;
    for (size_t i = 0; i < kAmbientColors.size(); ++i) {
        if (target->HasProperty(kAmbientColors[i])) ambientTo[i] = target->GetColor(kAmbientColors[i]);
    }
    Light* sun = sunLight.Get();
    const Color lightFrom = sun ? sun->color : targetLightColor;
    const float intensityFrom = sun ? sun->intensity : targetLightIntensity;

    // Sets one moment of the blend, with t from 0 to 1. The light is fetched again on each call
    // because it may have gone away between frames. The direction is blended in a straight line
    // and not normalised, so opposite directions meet at zero halfway; AlignSun then leaves the
    // light as it was.
    auto apply = [&](float t) {
        for (size_t i = 0; i < kBlendedColors.size(); ++i) sky->SetColor(kBlendedColors[i], Blend(from[i], to[i], t));
        sky->SetVector(kSunDirection, glm::vec4(dirFrom + (dirTo - dirFrom) * t, 0.0f));
        scene.ambientSkyColor = Blend(ambientFrom[0], ambientTo[0], t);
        scene.ambientEquatorColor = Blend(ambientFrom[1], ambientTo[1], t);
        scene.ambientGroundColor = Blend(ambientFrom[2], ambientTo[2], t);
        if (Light* s = sunLight.Get()) {
            s->color = Blend(lightFrom, targetLightColor, t);
            s->intensity = intensityFrom + (targetLightIntensity - intensityFrom) * t;
        }
        AlignSun();
    };
    // With a duration of 2 s and frames of 0.5 s, t runs 0, 0.25, 0.5, 0.75, and the end values
    // follow after the loop. A duration of 0 skips the loop, and with it the division.
    while (timer < transitionDuration) {
        apply(std::clamp(timer / transitionDuration, 0.0f, 1.0f));
        timer += Time::deltaTime();
        co_await NextFrame{};
    }
    // The end values exactly, not as a blend that rounding may leave a hair short.
    for (size_t i = 0; i < kBlendedColors.size(); ++i) sky->SetColor(kBlendedColors[i], to[i]);
    sky->SetVector(kSunDirection, glm::vec4(dirTo, 0.0f));
    scene.ambientSkyColor = ambientTo[0];
    scene.ambientEquatorColor = ambientTo[1];
    scene.ambientGroundColor = ambientTo[2];
    if (Light* s = sunLight.Get()) {
        s->color = targetLightColor;
        s->intensity = targetLightIntensity;
    }
    AlignSun();
    blending = false;
}

// Copies what is not blended. A property the preset lacks keeps its value from the state before,
// so presets that differ in their properties can inherit from one another.
void SkyboxWeatherController::CopyDirectValues(const Material& target) {
    Material* sky = mainSkybox.get();
    if (!sky) return;
    for (const char* name : kDirectFloats) {
        if (target.HasProperty(name)) sky->SetFloat(name, target.GetFloat(name));
    }
    for (const char* name : kDirectVectors) {
        if (target.HasProperty(name)) sky->SetVector(name, target.GetVector(name));
    }
    for (const char* name : kDirectColors) {
        if (target.HasProperty(name)) sky->SetColor(name, target.GetColor(name));
    }
    for (const char* name : kDirectTextures) {
        if (target.HasProperty(name)) sky->SetTexture(name, target.GetTexture(name));
    }
    // Keywords do not carry over as the values do: they are cleared first, then the listed ones
    // take the preset's on or off state.
    sky->ClearKeywords();
    for (const char* keyword : kKeywords) sky->SetKeyword(keyword, target.IsKeywordEnabled(keyword));
}

// Turns everything off first, so a state other than fog or rain needs no branch to end the weather
// of the one before it.
void SkyboxWeatherController::ApplyFogAndRain(const std::string& which) {
    RenderSettings& scene = RenderSettings::current();
    GameObject* rain = rainEffectObject.Get();
    if (rain) rain->SetActive(false);
    scene.fog = false;
    if (which == "fog") {
        scene.fog = true;
        scene.fogColor = fogColor;
    } else if (which == "rain") {
        scene.fog = true;
        scene.fogColor = rainFogColor;
        if (rain) rain->SetActive(true);
    }
}

// Null stands for both an unknown tag and a preset that is not assigned; SetState refuses either.
MaterialPtr SkyboxWeatherController::PresetFor(const std::string& which) const {
    if (which == "morning") return morningSkybox;
    if (which == "day") return daySkybox;
    if (which == "evening") return eveningSkybox;
    if (which == "night") return nightSkybox;
    if (which == "specialNight") return specialNightSkybox;
    if (which == "specialWeather") return specialWeatherSkybox;
    if (which == "fog") return fogSkybox;
    if (which == "rain") return rainSkybox;
    return nullptr;
}

bool SkyboxWeatherController::SetState(const std::string& which) {
    MaterialPtr preset = PresetFor(which);
    // Tested before anything is touched, so a refused tag leaves the running cycle undisturbed.
    if (!preset || !mainSkybox) return false;
    // Has to come before the new values are written, or a blend in progress would overwrite them
    // on its next frame. The stopped blend cannot clear its own flag any more, so that is done
    // here.
    StopAllCoroutines();
    blending = false;
    // Puts the cycle in the slot the state belongs to, so that it goes on naturally: after "rain"
    // the index is 1, and the next pick moves to 2, an evening or special weather.
    if (which == "morning") currentIndex = 0;
    else if (which == "day" || which == "fog" || which == "rain") currentIndex = 1;
    else if (which == "evening" || which == "specialWeather") currentIndex = 2;
    else currentIndex = 3;
    isExtended = which == "specialWeather" || which == "specialNight";
    for (const char* name : kBlendedColors) mainSkybox->SetColor(name, preset->GetColor(name));
    mainSkybox->SetVector(kSunDirection, preset->GetVector(kSunDirection));
    RenderSettings& scene = RenderSettings::current();
    if (preset->HasProperty(kAmbientColors[0])) scene.ambientSkyColor = preset->GetColor(kAmbientColors[0]);
    if (preset->HasProperty(kAmbientColors[1])) scene.ambientEquatorColor = preset->GetColor(kAmbientColors[1]);
    if (preset->HasProperty(kAmbientColors[2])) scene.ambientGroundColor = preset->GetColor(kAmbientColors[2]);
    if (Light* sun = sunLight.Get()) GetLightingValues(which, sun->color, sun->intensity);
    AlignSun();
    CopyDirectValues(*preset);
    ApplyFogAndRain(which);
    tag = which;
    // The wait comes first because the cycle begins by picking the next state; without it the
    // chosen state would start to fade at once.
    StartCoroutine(HoldThenCycle(isExtended ? extendedStateDuration : defaultStateDuration));
    return true;
}

// Turns the light to match the material's sun direction, so it has to run after that vector
// changes. It does nothing without a light, a material or the property.
void SkyboxWeatherController::AlignSun() {
    Light* sun = sunLight.Get();
    if (!sun || !mainSkybox || !mainSkybox->HasProperty(kSunDirection)) return;
    const glm::vec3 toward(mainSkybox->GetVector(kSunDirection));
    // Normalising a vector of almost no length would give an unusable direction, so the light
    // keeps its last one.
    if (glm::length(toward) < 1e-4f) return;
    // The light shines from the sun toward the ground.
    sun->transform().SetForward(-Vec3(glm::normalize(toward)));
}

}  // namespace verdant
