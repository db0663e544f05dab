// src/platform/audio/AudioSource.h
// A sound emitter on a scene object: one clip it plays, pauses and stops (music, a looping
// ambience, a footstep), plus any number of overlapping fire-and-forget one-shots (clicks, the
// harvest pop). Playback time runs on real time times pitch, so the game's time scale neither
// speeds nor stops sounds; a clip that does not loop stops at its end, a looping one starts over.
//
//   source->SetPitch(1.05f);
//   source->PlayOneShot(harvestClip, 0.8f);   // heard at 0.8 x the source's volume, pitch 1.05
//
// Volume, pitch, mute, loop and position changes reach sounds already playing, one-shots
// included, at the end of the frame. A source plays only while it is enabled on an active object:
// disabling it stops everything it plays, and enabling it again starts its clip when playOnAwake
// is set. isPlaying and time are about the clip only; one-shots do not count.
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <vector>

namespace verdant {

class AudioSystem;

/// Plays audio clips from a scene object.
class AudioSource : public Component {
public:
    /// Start over at the clip's end instead of stopping.
    bool loop = false;
    /// Start playing the clip whenever the source is enabled.
    bool playOnAwake = true;
    /// Silence the source; its sounds keep playing (and their time keeps running).
    bool mute = false;
    /// The mix bus: the game's music and sound volume settings scale these.
    AudioGroup outputGroup = AudioGroup::Sound;

    /// The clip Play plays (may be null).
    const AudioClipPtr& clip() const { return mainClip; }
    /// Changes the clip; changing it stops the clip playing now.
    void SetClip(AudioClipPtr clip);
    /// Volume 0..1.
    float volume() const { return sourceVolume; }
    /// Sets the volume, clamped to 0..1.
    void SetVolume(float volume);
    /// Playback speed; 1 is normal, 2 an octave up.
    float pitch() const { return sourcePitch; }
    /// Sets the pitch, clamped to 0..3 (values that are not numbers are ignored).
    void SetPitch(float pitch);
    /// 0 for plain stereo, 1 for fully placed at the object's position.
    float spatialBlend() const { return blend; }
    /// Sets the spatial blend, clamped to 0..1.
    void SetSpatialBlend(float value);

    /// Plays the clip from the start (from the start again if it was playing or paused).
    void Play();
    /// Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    /// Holds the clip and the one-shots where they are.
    void Pause();
    /// Resumes what Pause held.
    void UnPause();
    /// Plays clip once on top of whatever plays, at volumeScale x the source's volume.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    /// True while the clip plays (not paused, not stopped).
    bool isPlaying() const { return playing && !paused; }
    /// True while the clip is held by Pause.
    bool isPaused() const { return playing && paused; }
    /// Seconds into the clip.
    float time() const { return playTime; }
    /// Moves to a time in the clip, clamped to its length.
    void SetTime(float seconds);
    /// Number of one-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct OneShot {
        VoiceId voice = kNoVoice;
        AudioClipPtr clip;
        float scale = 1.0f;
        float time = 0.0f;
    };

    VoiceSettings Settings(float scale) const;
    bool Ready(const char* what) const;
    void Advance(float realSeconds);
    void PushChanges();
    void Restart();  // onto a newly installed back-end

    AudioClipPtr mainClip;
    float sourceVolume = 1.0f;
    float sourcePitch = 1.0f;
    float blend = 0.0f;
    bool playing = false;
    bool paused = false;
    float playTime = 0.0f;
    VoiceId voice = kNoVoice;
    VoiceSettings pushed;  // what the back-end last heard for the clip's voice (scale 1)
    std::vector<OneShot> oneShots;
    AudioSystem* system = nullptr;
};

}  // namespace verdant
