/*
 * Keeps live voices in a map by id and a separate log of starts. Stopping a voice erases it from
 * the map but leaves its log entry. Calls with an unknown id change nothing, and queries for one
 * return defaults. No time passes here: a voice stays active until its owner stops it.
 */
#include "platform/audio/NullAudioBackend.h"

namespace verdant {

VoiceId NullAudioBackend::Start(const AudioClipPtr& clip, const VoiceSettings& settings, float startTime,
                                bool oneShot) {
    if (!clip) return kNoVoice;
    VoiceId id = nextId++;
    // Should the counter come round to the id that means no voice, it goes on from 1.
    if (nextId == kNoVoice) nextId = 1;
    voices[id] = Voice{settings, startTime, false};
    // The log copies the settings as they were at the start; later Updates change the live voice
    // alone.
    playLog.push_back(PlayRecord{id, clip->name(), settings.volume, settings.pitch, oneShot, settings.loop,
                                 settings.mute, settings.group, startTime});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices.erase(voice); }

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.paused = paused;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.settings = settings;
}

void NullAudioBackend::Seek(VoiceId voice, float seconds) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.seek = seconds;
}

void NullAudioBackend::SetGroupVolume(AudioGroup group, float volume) { groups[static_cast<int>(group)] = volume; }

void NullAudioBackend::SetListener(Vec3 position, Quat rotation) {
    (void)rotation;
    listenerPos = position;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.paused;
}

VoiceSettings NullAudioBackend::SettingsOf(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? VoiceSettings{} : it->second.settings;
}

float NullAudioBackend::Gain(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end() || it->second.settings.mute) return 0.0f;
    const VoiceSettings& s = it->second.settings;
    // A voice at 0.8 in a group at 0.5 under a master of 0.5 gives 0.2; neither pausing nor
    // distance enters into it.
    return s.volume * groups[static_cast<int>(s.group)] * master;
}

float NullAudioBackend::SeekedTo(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : it->second.seek;
}

}  // namespace verdant
