// src/platform/audio/NullAudioBackend.h
// The back-end of headless runs: nothing is heard, every voice is recorded. Tests read what played
// ("the harvest sound played at pitch 1.05") and what a voice's gain would be after the group
// and master volumes.
#pragma once

#include "platform/audio/AudioBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace verdant {

/// One voice start, as recorded.
struct PlayRecord {
    VoiceId voice = kNoVoice;
    std::string clip;     ///< the clip's name
    float volume = 1.0f;  ///< the source's volume times the one-shot scale
    float pitch = 1.0f;
    bool oneShot = false;
    bool loop = false;
    bool mute = false;
    AudioGroup group = AudioGroup::Sound;
    float startTime = 0.0f;  ///< seconds into the clip
};

/// A mixer that plays nothing and remembers everything.
class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& settings, float startTime, bool oneShot) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Seek(VoiceId voice, float seconds) override;
    void SetMasterVolume(float volume) override { master = volume; }
    void SetGroupVolume(AudioGroup group, float volume) override;
    void SetListener(Vec3 position, Quat rotation) override;
    void SetDevicePaused(bool paused) override { devicePaused = paused; }

    /// Every voice started, in order (kept after the voices end).
    const std::vector<PlayRecord>& plays() const { return playLog; }
    /// Forgets the recorded plays (live voices stay).
    void ClearPlays() { playLog.clear(); }
    /// True while a voice has been started and not stopped.
    bool IsActive(VoiceId voice) const { return voices.count(voice) != 0; }
    /// True when an active voice is paused.
    bool IsPaused(VoiceId voice) const;
    /// Number of active voices.
    int activeVoiceCount() const { return static_cast<int>(voices.size()); }
    /// The settings an active voice has now (defaults for an unknown voice).
    VoiceSettings SettingsOf(VoiceId voice) const;
    /// What a voice would be heard at: volume x group x master, 0 when muted or unknown.
    float Gain(VoiceId voice) const;
    /// The last seek position given to a voice (or its start time).
    float SeekedTo(VoiceId voice) const;
    /// The master volume last set.
    float masterVolume() const { return master; }
    /// A group's volume last set.
    float groupVolume(AudioGroup group) const { return groups[static_cast<int>(group)]; }
    /// The listener's position last set.
    Vec3 listenerPosition() const { return listenerPos; }
    /// True while the device is paused.
    bool isDevicePaused() const { return devicePaused; }

private:
    struct Voice {
        VoiceSettings settings;
        float seek = 0.0f;
        bool paused = false;
    };
    std::vector<PlayRecord> playLog;
    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
    float master = 1.0f;
    float groups[kAudioGroupCount] = {1.0f, 1.0f};
    Vec3 listenerPos;
    bool devicePaused = false;
};

}  // namespace verdant
