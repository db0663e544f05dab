/*
 * Gives tools a way to report the sky cycle as JSON and to force a state. The controller is looked
 * up anew on each call, so nothing here outlives a scene change.
 */
#include "sky/SkyDebugView.h"

#include "platform/core/Engine.h"
#include "sky/SkyboxWeatherController.h"

namespace verdant::SkyDebugView {

bool Write(JsonWriter& w, std::string& error) {
    // Checked before the first key is written, so a failure adds nothing to the caller's JSON.
    const SkyboxWeatherController* sky = FindObjectOfType<SkyboxWeatherController>();
    if (!sky) {
        error = "there is no sky cycle in this scene";
        return false;
    }
    w.Key("sky");
    w.BeginObject();
    w.Key("state");
    w.String(sky->currentTag());
    // The index is the slot in the cycle, not the state: day, fog and rain share 1.
    w.Key("index");
    w.Int(sky->currentIndex);
    w.Key("transition");
    w.Bool(sky->inTransition());
    w.EndObject();
    return true;
}

bool Set(const std::string& tag, std::string& error) {
    SkyboxWeatherController* sky = FindObjectOfType<SkyboxWeatherController>();
    if (!sky) {
        error = "there is no sky cycle in this scene";
        return false;
    }
    if (!sky->SetState(tag)) {
        error = "sky set wants morning, day, evening, night, fog, rain, specialWeather or specialNight, not \"" + tag +
                "\"";
        return false;
    }
    return true;
}

}  // namespace verdant::SkyDebugView
