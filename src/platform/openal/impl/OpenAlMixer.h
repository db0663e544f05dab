// src/platform/openal/impl/OpenAlMixer.h
// The OpenAL side of the sound-card back-end, private to the openal module (and its tests): one
// device and context, a fixed pool of AL sources that voices borrow, and one AL buffer per clip.
// OpenAlBackend forwards to this; the loopback test makes one on a loopback device and renders
// the mix into memory, so it runs exactly the code the game runs.
//
// Coordinates: the game is left-handed (z forward), OpenAL right-handed (-z forward), so z flips
// on the way in.
#pragma once

#include "platform/audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace verdant {

/// How a mixer sets itself up.
struct MixerOptions {
    int sources = 32;                 ///< AL sources in the pool
    float referenceDistance = 4.0f;   ///< spatial voices are at full volume up to this distance
    float maxDistance = 80.0f;        ///< beyond this they get no quieter
};

/// Voices on an OpenAL device.
class OpenAlMixer {
public:
    /// Opens a playback device (empty name: the default) with its own context; null with a reason.
    static std::unique_ptr<OpenAlMixer> OpenDevice(const std::string& deviceName, const MixerOptions& options,
                                                   std::string& whyNot);
    /// Opens a loopback device rendering float at rate in 1 (mono) or 2 (stereo) channels, with
    /// HRTF and the output limiter off, so Render returns the plain mix; null with a reason where
    /// ALC_SOFT_loopback is missing.
    static std::unique_ptr<OpenAlMixer> OpenLoopback(int rate, int channels, const MixerOptions& options,
                                                     std::string& whyNot);
    ~OpenAlMixer();
    OpenAlMixer(const OpenAlMixer&) = delete;
    OpenAlMixer& operator=(const OpenAlMixer&) = delete;

    VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& settings, float startTime, bool oneShot);
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    void Update(VoiceId voice, const VoiceSettings& settings);
    void Seek(VoiceId voice, float seconds);
    void SetMasterVolume(float volume);
    void SetGroupVolume(AudioGroup group, float volume);
    void SetListener(Vec3 position, Quat rotation);
    void SetDevicePaused(bool paused);
    /// Retires voices that played to their end, frees buffers of clips nobody holds, notices a lost device.
    void EndFrame();

    /// True while a voice is sounding or held (not stopped, not finished).
    bool IsActive(VoiceId voice) const;
    /// Number of active voices.
    int activeVoiceCount() const { return static_cast<int>(voices.size()); }
    /// Number of AL sources in the pool.
    int sourceCount() const { return static_cast<int>(pool.size()); }
    /// Number of clips uploaded as AL buffers.
    int bufferCount() const { return static_cast<int>(buffers.size()); }
    /// The device's name as OpenAL reports it.
    const std::string& deviceName() const { return name; }
    /// True when the whole device is paused through ALC_SOFT_pause_device (else voice by voice).
    bool pausesDevice() const { return pauseDevice != nullptr; }
    /// The next frames of the mix (interleaved when stereo); empty unless this is a loopback mixer.
    std::vector<float> Render(int frames);

private:
    struct Voice {
        VoiceId id = kNoVoice;
        ALuint source = 0;
        AudioClipPtr clip;  // keeps the clip (and so its buffer) alive while it sounds
        VoiceSettings settings;
        bool oneShot = false;
        bool paused = false;
        uint64_t order = 0;  // start order, to steal the oldest
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    OpenAlMixer(ALCdevice* device, ALCcontext* context, const MixerOptions& options);
    bool MakeSources(std::string& whyNot);
    void MakeCurrent() const;
    bool CheckAl(const char* what);
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    bool TakeSource(ALuint& source);
    void Release(size_t index);
    void Reap();
    ALuint BufferFor(const AudioClipPtr& clip);
    void SweepBuffers();
    float GainOf(const VoiceSettings& settings) const;
    void ApplyGain(const Voice& voice);
    void ApplyPlacement(const Voice& voice);
    void ApplyRun(const Voice& voice);

    ALCdevice* device;
    ALCcontext* context;
    MixerOptions options;
    std::string name;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only
    int renderChannels = 1;
    bool canTellConnected = false;
    bool lostReported = false;
    int errorsLogged = 0;

    std::vector<ALuint> pool;  // every source made
    std::vector<ALuint> idle;  // the ones no voice has
    std::vector<Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    VoiceId nextId = 1;
    uint64_t started = 0;
    float master = 1.0f;
    float groups[kAudioGroupCount] = {1.0f, 1.0f};
    Vec3 listenerPosition;
    bool devicePaused = false;
};

}  // namespace verdant
