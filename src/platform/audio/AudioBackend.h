// src/platform/audio/AudioBackend.h
// The mixer the audio system talks to: voices (one playing clip each) that are started, stopped,
// paused and updated, a master volume and one volume per output group. The sound-card back-end
// implements this in its own folder; headless runs and tests use NullAudioBackend, which records
// what would have been heard. A voice's gain is volume x group volume x master volume (0 when muted).
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"

#include <cstdint>

namespace verdant {

/// The mix bus a source plays through; the game's "music" and "sound" settings scale these.
enum class AudioGroup : uint8_t { Sound, Music };
/// Number of output groups.
inline constexpr int kAudioGroupCount = 2;
/// The group's name in log lines and test output.
const char* AudioGroupName(AudioGroup group);

/// Names one voice of a back-end; 0 is no voice.
using VoiceId = uint32_t;
/// The id no voice has.
inline constexpr VoiceId kNoVoice = 0;

/// Everything about a voice that may change while it plays.
struct VoiceSettings {
    float volume = 1.0f;        ///< the source's volume (times the one-shot scale), before group and master
    float pitch = 1.0f;         ///< playback speed; 2 is an octave up
    bool loop = false;          ///< start over at the end
    bool mute = false;          ///< silent but still playing
    AudioGroup group = AudioGroup::Sound;
    float spatialBlend = 0.0f;  ///< 0: plain stereo, 1: fully placed at position
    Vec3 position;              ///< world position, used when spatialBlend > 0

    bool operator==(const VoiceSettings&) const = default;
};

/// A mixer of voices; implemented by the sound-card back-end and by NullAudioBackend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Short name for log lines ("null", ...).
    virtual const char* name() const = 0;
    /// Starts clip from startTime seconds; oneShot voices are fire-and-forget sounds. kNoVoice on failure.
    virtual VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& settings, float startTime, bool oneShot) = 0;
    /// Stops a voice; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// Pauses or resumes a voice where it is.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    /// Applies changed settings to a playing voice.
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    /// Moves a voice to a time in its clip.
    virtual void Seek(VoiceId voice, float seconds) = 0;
    /// Volume of everything, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    /// Volume of one group, 0..1.
    virtual void SetGroupVolume(AudioGroup group, float volume) = 0;
    /// Where the listener stands and faces, for spatial voices.
    virtual void SetListener(Vec3 position, Quat rotation) = 0;
    /// Silences (true) or resumes the whole device, when the game goes to the background.
    virtual void SetDevicePaused(bool paused) = 0;
    /// Called once at the end of every frame, after the frame's changes.
    virtual void EndFrame() {}
};

}  // namespace verdant
