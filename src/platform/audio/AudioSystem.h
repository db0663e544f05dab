// src/platform/audio/AudioSystem.h
// The audio of one world: the mixer back-end, the master and group volumes, and the frame work of
// every enabled AudioSource. At the start of each frame it advances the sources' playback by the
// real frame time (stopping or wrapping clips at their end, retiring finished one-shots); at the
// end of the frame it hands the frame's volume, pitch and position changes and the listener's
// pose to the back-end. Sources find it themselves (world.GetOrAddService<AudioSystem>()).
//
// Until a sound-card back-end is installed with SetBackend, the system uses a NullAudioBackend,
// which tests read through nullBackend().
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/EngineService.h"

#include <memory>
#include <vector>

namespace verdant {

class AudioListener;
class AudioSource;
class World;

/// Runs the audio sources of one world against a mixer back-end.
class AudioSystem : public EngineService {
public:
    /// The system of world (made by World::GetOrAddService), on the null back-end.
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    /// Installs a back-end (null: the recording null back-end). Clips playing move over to it at
    /// their current time; one-shots in flight are dropped.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    /// The back-end in use.
    AudioBackend& backend() { return *mixer; }
    /// The back-end in use when it is the recording null back-end, else null.
    NullAudioBackend* nullBackend() { return dynamic_cast<NullAudioBackend*>(mixer.get()); }

    /// Volume of everything, 0..1.
    float masterVolume() const { return master; }
    /// Sets the volume of everything, clamped to 0..1.
    void SetMasterVolume(float volume);
    /// Volume of one output group, 0..1.
    float groupVolume(AudioGroup group) const { return groups[static_cast<int>(group)]; }
    /// Sets the volume of one output group, clamped to 0..1.
    void SetGroupVolume(AudioGroup group, float volume);

    /// Starts running a source (its OnEnable calls this).
    void Add(AudioSource& source);
    /// Stops running a source (its OnDisable calls this).
    void Remove(AudioSource& source);
    /// Number of sources being run.
    int sourceCount() const { return static_cast<int>(sources.size()); }
    /// Makes a listener one the system may hear through (its OnEnable calls this).
    void AddListener(AudioListener& listener);
    /// Forgets a listener (its OnDisable calls this).
    void RemoveListener(AudioListener& listener);

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    void OnPause(bool paused) override;

private:
    World& home;
    std::unique_ptr<AudioBackend> mixer;
    std::vector<AudioSource*> sources;      // in the order they were enabled
    std::vector<AudioListener*> listeners;  // the first one hears
    float master = 1.0f;
    float groups[kAudioGroupCount] = {1.0f, 1.0f};
};

}  // namespace verdant
