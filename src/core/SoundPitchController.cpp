#include "core/SoundPitchController.h"

#include "platform/audio/AudioSource.h"

namespace verdant {

void SoundPitchController::Awake() { Instance = this; }

void SoundPitchController::PlaySoundWithIncreasingPitch() {
    if (AudioSource* source = audioSource.Get()) {
        source->SetPitch(currentPitch);
        source->PlayOneShot(soundClip);
    } else {
        Log::Warning("[SoundPitchController] No audio source to play the harvest sound on.");
    }
    // The scale moves on even without a source, so every harvest counts as one step.
    currentPitch += pitchStep;
    if (currentPitch > maxPitch) currentPitch = minPitch;
}

}  // namespace verdant
