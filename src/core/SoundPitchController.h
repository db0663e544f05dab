// src/core/SoundPitchController.h
// The harvest sound: every fruit collected plays it a little higher, so a run of harvests sounds
// like a rising scale that starts over at the bottom once it passes the top. One per scene,
// reached through Instance; the pitch is never reset between harvests.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace verdant {

class AudioSource;

/// Plays the harvest sound at a rising pitch.
class SoundPitchController : public Component {
public:
    /// The controller of the current scene.
    static inline Ref<SoundPitchController> Instance;

    Ref<AudioSource> audioSource;  ///< plays the sound
    AudioClipPtr soundClip;        ///< the harvest sound
    float pitchStep = 0.05f;       ///< pitch added after each play
    float maxPitch = 2.0f;         ///< highest pitch before wrapping
    float minPitch = 1.0f;         ///< pitch after wrapping
    float currentPitch = 1.0f;     ///< pitch of the next play

    void Awake() override;

    /// Plays the harvest sound once at the current pitch, then raises the pitch (wrapping past the top).
    void PlaySoundWithIncreasingPitch();
};

}  // namespace verdant
