#include "core/GameSettings.h"

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/Slider.h"
#include "player/CameraController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace verdant {

float GameSettings::Stored(std::string_view key, float defaultValue, float min, float max) {
    if (!settings.HasKey(key)) return std::clamp(defaultValue, min, max);
    const float value = settings.GetFloat(key, defaultValue);
    if (!std::isfinite(value)) {
        Log::Warning("[GameSettings] Stored " + std::string(key) + " is not a number; using the default");
        return std::clamp(defaultValue, min, max);
    }
    if (value < min || value > max) {
        Log::Warning("[GameSettings] Stored " + std::string(key) + " " + std::to_string(value) + " is out of range");
    }
    return std::clamp(value, min, max);
}

namespace {

/// The camera's own sensitivity, the default when none is stored (the camera may already have read a
/// bad stored value into it, so only a number counts).
float CameraSentivity() {
    const CameraController* camera = CameraController::Instance;
    return camera && std::isfinite(camera->sensitivity) ? camera->sensitivity : GameSettings::kDefaultSentivity;
}

}  // namespace

float GameSettings::Sentivity() { return Stored(kSentivityKey, CameraSentivity(), kSentivityMin, kSentivityMax); }

void GameSettings::Start() {
    auto range = [](Slider* slider, float min, float max) {
        return slider ? std::pair(slider->minValue, slider->maxValue) : std::pair(min, max);
    };
    const auto [musicMin, musicMax] = range(musicSlider, 0.0f, 1.0f);
    const auto [soundMin, soundMax] = range(soundSlider, 0.0f, 1.0f);
    const auto [sentMin, sentMax] = range(sentivitySlider, kSentivityMin, kSentivityMax);
    const float camera = CameraSentivity();
    const float music = Stored(kMusicKey, 1.0f, musicMin, musicMax);
    const float sound = Stored(kSoundKey, 1.0f, soundMin, soundMax);
    const float sentivity = Stored(kSentivityKey, camera, sentMin, sentMax);

    // A stored value that had to be mended is written back mended, so nothing else reads it raw.
    for (const auto& [key, clean] : {std::pair(kMusicKey, music), std::pair(kSoundKey, sound),
                                     std::pair(kSentivityKey, sentivity)}) {
        if (settings.HasKey(key) && !(settings.GetFloat(key, clean) == clean)) settings.SetFloat(key, clean);
    }
    // Every value is applied here, not only those that differ from a slider's starting value.
    ApplyMusic(music);
    ApplySound(sound);
    ApplySentivity(sentivity);
    Ref<GameSettings> self(this);
    if (Slider* s = musicSlider) {
        s->SetValueWithoutNotify(music);
        s->onValueChanged.AddListener([self](float v) { if (GameSettings* g = self.Get()) g->OnValueChanged_MusicSlider(v); });
    }
    if (Slider* s = soundSlider) {
        s->SetValueWithoutNotify(sound);
        s->onValueChanged.AddListener([self](float v) { if (GameSettings* g = self.Get()) g->OnValueChanged_SoundSlider(v); });
    }
    if (Slider* s = sentivitySlider) {
        s->SetValueWithoutNotify(sentivity);
        s->onValueChanged.AddListener([self](float v) { if (GameSettings* g = self.Get()) g->OnValueChanged_SentivitySlider(v); });
    }
}

void GameSettings::OnValueChanged_MusicSlider(float value) {
    if (!std::isfinite(value)) return;
    settings.SetFloat(kMusicKey, value);
    ApplyMusic(value);
}

void GameSettings::OnValueChanged_SoundSlider(float value) {
    if (!std::isfinite(value)) return;
    settings.SetFloat(kSoundKey, value);
    ApplySound(value);
}

void GameSettings::OnValueChanged_SentivitySlider(float value) {
    if (!std::isfinite(value)) return;
    settings.SetFloat(kSentivityKey, value);
    ApplySentivity(value);
}

void GameSettings::ApplyMusic(float value) {
    world().GetOrAddService<AudioSystem>().SetGroupVolume(AudioGroup::Music, value);
}

void GameSettings::ApplySound(float value) {
    world().GetOrAddService<AudioSystem>().SetGroupVolume(AudioGroup::Sound, value);
}

void GameSettings::ApplySentivity(float value) {
    CameraController* camera = CameraController::Instance;
    if (!camera) return;
    camera->sensitivity = value;
    // The mouse turns the camera by its own speed; it follows the same slider, so that moving it
    // is felt on a desktop too: the camera's built-in speed at the built-in sensitivity.
    if (mouseSpeed < 0.0f) mouseSpeed = camera->rotationSpeed;
    camera->rotationSpeed = mouseSpeed * value / kDefaultSentivity;
}

}  // namespace verdant
