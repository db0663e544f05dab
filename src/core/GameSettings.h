// src/core/GameSettings.h
// The player's settings: music volume, sound volume and camera sensitivity, kept in the settings
// store and applied at once. The volumes reach the sounds through the two mix channels of the audio
// system, so every source on a channel follows, also sources made later. At start the stored values
// are read clean (a value that is missing takes its default, one that is not a number or out of
// range is clamped into the slider's range) and all three are applied, whatever the sliders showed.
#pragma once

#include "platform/core/Engine.h"

#include <string_view>

namespace verdant {

class Slider;

/// Keeps and applies the three settings; the settings window's sliders drive it.
class GameSettings : public Component {
public:
    /// Settings-store float: music volume, 0 to 1.
    static constexpr std::string_view kMusicKey = "music";
    /// Settings-store float: sound-effect volume, 0 to 1.
    static constexpr std::string_view kSoundKey = "sound";
    /// Settings-store float: camera sensitivity.
    static constexpr std::string_view kSentivityKey = "sentivity";
    /// Sensitivity range when there is no slider to take it from.
    static constexpr float kSentivityMin = 0.02f;
    static constexpr float kSentivityMax = 0.5f;
    /// The camera's built-in sensitivity, at which the mouse turns at the camera's own speed.
    static constexpr float kDefaultSentivity = 0.1f;

    Ref<Slider> musicSlider;      ///< music volume
    Ref<Slider> soundSlider;      ///< sound volume
    Ref<Slider> sentivitySlider;  ///< camera sensitivity

    /// Music slider moved: stores and applies the music volume.
    void OnValueChanged_MusicSlider(float value);
    /// Sound slider moved: stores and applies the sound volume.
    void OnValueChanged_SoundSlider(float value);
    /// Sensitivity slider moved: stores it and gives it to the camera.
    void OnValueChanged_SentivitySlider(float value);

    /// The stored float under key read clean: defaultValue when missing, clamped to min..max (a
    /// value that is not a number takes defaultValue clamped).
    static float Stored(std::string_view key, float defaultValue, float min, float max);
    /// The stored music volume, clean.
    static float Music() { return Stored(kMusicKey, 1.0f, 0.0f, 1.0f); }
    /// The stored sound volume, clean.
    static float Sound() { return Stored(kSoundKey, 1.0f, 0.0f, 1.0f); }
    /// The stored camera sensitivity, clean (default: the camera's own).
    static float Sentivity();

    void Start() override;

private:
    void ApplyMusic(float value);
    void ApplySound(float value);
    void ApplySentivity(float value);

    float mouseSpeed = -1.0f;  // the camera's mouse speed before the slider first scaled it
};

}  // namespace verdant
