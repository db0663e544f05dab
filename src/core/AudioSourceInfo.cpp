/*
 * Awake caches the source that OnEnable then routes to a mix group; with both marks set music
 * wins, with neither the group stays untouched.
 */
#include "core/AudioSourceInfo.h"

#include "platform/audio/AudioSource.h"

namespace verdant {

void AudioSourceInfo::Awake() { source = GetComponent<AudioSource>(); }

void AudioSourceInfo::OnEnable() {
    AudioSource* s = source;
    if (!s) return;
    if (isMusic) {
        s->outputGroup = AudioGroup::Music;
    } else if (isSound) {
        s->outputGroup = AudioGroup::Sound;
    }
}

void AudioSourceInfo::SetValue(float value) {
    if (AudioSource* s = source) s->SetVolume(value);
}

}  // namespace verdant
