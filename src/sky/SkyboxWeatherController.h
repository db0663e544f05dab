// src/sky/SkyboxWeatherController.h
// The endless cycle of skies: morning, day (or fog, or rain), evening (or the special weather) and
// night (or the special night). Each change blends the sky colours, the sun direction and the sun
// light over transitionDuration, then switches the other sky settings, the scene fog and the rain at
// once, and holds the state for 90 s (180 s for a special one). The very first launch shows a clear
// day for 70 s before the cycle begins. Purely visual: nothing else reads it.
//
// The sun light turns with the sky's "_SunDirection", so the sun disc and the shadows always agree.
// Presets may carry "_AmbientSkyColor", "_AmbientEquatorColor" and "_AmbientGroundColor": the scene's
// ambient light then blends with the sky colours (a night is dark on the ground as well as above).
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Color.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

#include <string>

namespace verdant {

/// Runs the day, night and weather cycle.
class SkyboxWeatherController : public Component {
public:
    MaterialPtr mainSkybox;            ///< the sky material that is shown and changed
    MaterialPtr morningSkybox;         ///< preset of the morning
    MaterialPtr daySkybox;             ///< preset of the day
    MaterialPtr eveningSkybox;         ///< preset of the evening
    MaterialPtr nightSkybox;           ///< preset of the night
    MaterialPtr specialNightSkybox;    ///< preset of the special night
    MaterialPtr specialWeatherSkybox;  ///< preset of the special weather
    MaterialPtr fogSkybox;             ///< preset of fog
    MaterialPtr rainSkybox;            ///< preset of rain
    Ref<Light> sunLight;               ///< the sun
    Color morningLightColor{1.0f, 0.85f, 0.6f, 1.0f};
    Color dayLightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color eveningLightColor{1.0f, 0.7f, 0.5f, 1.0f};
    Color nightLightColor{0.2f, 0.3f, 0.6f, 1.0f};   ///< also the special night's
    Color fogLightColor{0.5f, 0.5f, 0.6f, 1.0f};
    Color rainLightColor{0.4f, 0.4f, 0.5f, 1.0f};
    Color specialWeatherLightColor{1.0f, 0.0f, 0.0f, 1.0f};  ///< red sun
    float morningIntensity = 0.6f;
    float dayIntensity = 1.0f;
    float eveningIntensity = 0.5f;
    float nightIntensity = 0.2f;       ///< also the special night's
    float fogIntensity = 0.3f;
    float rainIntensity = 0.4f;
    float specialWeatherIntensity = 0.8f;
    Color fogColor{0.7f, 0.7f, 0.8f, 1.0f};       ///< scene fog colour in fog
    Color rainFogColor{0.4f, 0.4f, 0.45f, 1.0f};  ///< scene fog colour in rain
    Ref<GameObject> rainEffectObject;  ///< rain particles; shown only in rain
    int currentIndex = 0;              ///< cycle slot: 0 morning, 1 day, 2 evening, 3 night
    float transitionDuration = 3.0f;   ///< seconds of each blend
    float defaultStateDuration = 90.0f;   ///< hold of an ordinary state
    float extendedStateDuration = 180.0f; ///< hold of a special state
    bool isExtended = false;           ///< the current state is special

    /// Settings-store key present once the first launch has set the sky up.
    static constexpr const char* kLaunchedKey = "HasLaunchedBefore";
    /// Seconds of clear day on the very first launch.
    static constexpr float kFirstLaunchClearSeconds = 70.0f;

    /// The next preset of the cycle: advances currentIndex and rolls the slot's variant.
    MaterialPtr GetNextSkybox(bool& isSpecial, std::string& tag);
    /// Sun colour and intensity of a state tag (the day's for an unknown tag).
    void GetLightingValues(const std::string& tag, Color& color, float& intensity) const;
    /// Every sky property and keyword that is not blended, copied from target.
    void CopyDirectValues(const Material& target);
    /// Scene fog and rain for a state tag.
    void ApplyFogAndRain(const std::string& tag);
    /// The preset of a state tag, or null for an unknown tag.
    MaterialPtr PresetFor(const std::string& tag) const;

    /// Switches to the state tag at once (no blend) and holds it before the cycle goes on; false for
    /// an unknown tag. For the debug tools and the automation script.
    bool SetState(const std::string& tag);

    /// The state shown now ("day" while the first-launch clear day lasts).
    const std::string& currentTag() const { return tag; }
    /// True during a blend.
    bool inTransition() const { return blending; }

    void Start() override;

private:
    Routine InitialClearSkyThenCycle();
    Routine CycleSkyStates();
    Routine HoldThenCycle(float seconds);
    Routine TransitionSkyVisuals(MaterialPtr target, Color targetLightColor, float targetLightIntensity);
    /// Turns the sun light to shine along the sky's sun direction.
    void AlignSun();

    std::string tag = "day";
    bool blending = false;
};

}  // namespace verdant
