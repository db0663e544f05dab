// src/core/AudioSourceInfo.h
// Marks an audio source as music or as a sound effect. The player's volumes live on the two mix
// channels (see GameSettings), so the mark puts the source on its channel whenever it is enabled;
// a source made later or enabled again follows the current settings by itself.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class AudioSource;

/// Puts the source on its object on the music or the sound channel.
class AudioSourceInfo : public Component {
public:
    Ref<AudioSource> source;  ///< the source on the same object, taken when created
    bool isMusic = false;     ///< follows the music volume
    bool isSound = false;     ///< follows the sound volume (when not music)

    /// Sets the source's own volume (on top of its channel's).
    void SetValue(float value);

    void Awake() override;
    void OnEnable() override;
};

}  // namespace verdant
