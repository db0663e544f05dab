/*
 * Keeps a source's own playback clock and flags, and mirrors them onto voices in the mixer
 * back-end. Enabling binds the source to the world's audio system, which then drives it: Advance
 * moves the time of the clip and the one-shots at the start of a frame, PushChanges sends altered
 * settings at its end. The end of a sound is decided by the time counted here; the back-end is not
 * asked. Without a system, Play and PlayOneShot are refused with a warning.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the clip it already has leaves the sound and its time alone; a different one rewinds
    // to 0 and waits for Play.
    if (clip == mainClip) return;
    if (playing) {
        // The old clip's voice cannot go on playing a clip the source no longer has.
        if (system) system->backend().Stop(voice);
        voice = kNoVoice;
        playing = paused = false;
    }
    playTime = 0.0f;
    mainClip = std::move(clip);
}

void AudioSource::SetVolume(float value) {
    if (std::isnan(value)) return;
    sourceVolume = Clamp01(value);
}

void AudioSource::SetPitch(float value) {
    if (std::isnan(value)) return;
    sourcePitch = Clamp(value, 0.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float value) {
    if (std::isnan(value)) return;
    blend = Clamp01(value);
}

VoiceSettings AudioSource::Settings(float scale) const {
    VoiceSettings s;
    s.volume = sourceVolume * scale;
    s.pitch = sourcePitch;
    s.loop = loop;
    s.mute = mute;
    s.group = outputGroup;
    s.spatialBlend = blend;
    // The transform is read just for spatial sources; with a blend of 0 the position keeps its
    // default, wherever the object moves.
    if (blend > 0.0f) s.position = transform().position();
    return s;
}

bool AudioSource::Ready(const char* what) const {
    if (system) return true;
    Log::Warning(std::string("[AudioSource] '") + gameObject().name() + "': " + what +
                 " ignored, the source is not enabled on an active object");
    return false;
}

void AudioSource::Play() {
    if (!Ready("Play")) return;
    AudioBackend& mixer = system->backend();
    if (voice != kNoVoice) mixer.Stop(voice);
    voice = kNoVoice;
    playTime = 0.0f;
    paused = false;
    playing = false;
    if (!mainClip) {
        Log::Warning("[AudioSource] '" + gameObject().name() + "': Play without a clip");
        return;
    }
    pushed = Settings(1.0f);
    voice = mixer.Start(mainClip, pushed, 0.0f, false);
    playing = true;
}

void AudioSource::Stop() {
    if (system) {
        AudioBackend& mixer = system->backend();
        if (voice != kNoVoice) mixer.Stop(voice);
        for (const OneShot& o : oneShots) mixer.Stop(o.voice);
    }
    voice = kNoVoice;
    oneShots.clear();
    playing = paused = false;
    playTime = 0.0f;
}

void AudioSource::Pause() {
    if (!playing || paused) return;
    paused = true;
    if (!system) return;
    system->backend().SetPaused(voice, true);
    for (const OneShot& o : oneShots) system->backend().SetPaused(o.voice, true);
}

void AudioSource::UnPause() {
    if (!playing || !paused) return;
    paused = false;
    if (!system) return;
    system->backend().SetPaused(voice, false);
    for (const OneShot& o : oneShots) system->backend().SetPaused(o.voice, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!Ready("PlayOneShot")) return;
    if (!clip) {
        Log::Warning("[AudioSource] '" + gameObject().name() + "': PlayOneShot without a clip");
        return;
    }
    // Negative scales become 0 and non-finite ones 1, but there is no upper limit: volume 0.5 at
    // scale 1.5 starts at 0.75.
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    OneShot shot;
    shot.clip = clip;
    shot.scale = scale;
    VoiceSettings settings = Settings(scale);
    settings.loop = false;  // a one-shot plays once whatever the source's loop says
    shot.voice = system->backend().Start(clip, settings, 0.0f, true);
    if (paused) system->backend().SetPaused(shot.voice, true);
    oneShots.push_back(std::move(shot));
}

void AudioSource::SetTime(float seconds) {
    if (!mainClip || !std::isfinite(seconds)) return;
    // The exact end is a valid target: the next Advance of a playing clip then stops it, or wraps
    // it when looping.
    playTime = Clamp(seconds, 0.0f, mainClip->length());
    if (system && voice != kNoVoice) system->backend().Seek(voice, playTime);
}

void AudioSource::Advance(float realSeconds) {
    AudioBackend& mixer = system->backend();
    if (playing && !paused && mainClip) {
        playTime += realSeconds * sourcePitch;
        float length = mainClip->length();
        if (playTime >= length) {
            // Wrapping keeps the overshoot: a 2 s loop at 1.9 s, advanced by 0.1 s at pitch 1.5,
            // reaches 2.05 and goes on at 0.05. An empty clip stops even when looping, since fmod
            // by 0 gives NaN.
            if (loop && length > 0.0f) {
                playTime = std::fmod(playTime, length);
            } else {
                mixer.Stop(voice);
                voice = kNoVoice;
                playing = false;
                playTime = 0.0f;
            }
        }
    }
    if (paused) return;
    for (OneShot& o : oneShots) o.time += realSeconds * sourcePitch;
    // The clip held in each one-shot supplies its length here, so a later SetClip does not affect
    // when it ends.
    auto done = std::remove_if(oneShots.begin(), oneShots.end(), [&](const OneShot& o) {
        if (o.time < o.clip->length()) return false;
        mixer.Stop(o.voice);
        return true;
    });
    oneShots.erase(done, oneShots.end());
}

void AudioSource::PushChanges() {
    if (voice == kNoVoice && oneShots.empty()) return;
    VoiceSettings now = Settings(1.0f);
    if (now == pushed) return;
    pushed = now;
    AudioBackend& mixer = system->backend();
    if (voice != kNoVoice) mixer.Update(voice, now);
    for (const OneShot& o : oneShots) {
        VoiceSettings s = now;
        // Each one-shot's own scale is applied again, because the shared settings are built at
        // scale 1: volume 0.5 with scale 0.8 gives 0.4.
        s.volume = sourceVolume * o.scale;
        s.loop = false;
        mixer.Update(o.voice, s);
    }
}

void AudioSource::Restart() {
    // The voice ids belong to the back-end just replaced, so they are dropped without a Stop;
    // playTime survives and becomes the new voice's start.
    oneShots.clear();
    voice = kNoVoice;
    if (!playing || !mainClip) return;
    pushed = Settings(1.0f);
    voice = system->backend().Start(mainClip, pushed, playTime, false);
    if (paused) system->backend().SetPaused(voice, true);
}

void AudioSource::OnEnable() {
    system = &world().GetOrAddService<AudioSystem>();
    system->Add(*this);
    if (playOnAwake && mainClip) Play();
}

void AudioSource::OnDisable() {
    // Stop comes first because it needs the system pointer to reach the mixer and end the voices.
    Stop();
    if (system) system->Remove(*this);
    system = nullptr;
}

}  // namespace verdant
