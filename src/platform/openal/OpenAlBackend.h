// src/platform/openal/OpenAlBackend.h
// The sound-card back-end of the desktop game, on OpenAL Soft. Voices borrow sources from a fixed
// pool (a full pool cuts the oldest one-shot, never a loop); each clip is uploaded once as 16-bit
// PCM and freed when the game no longer holds it; the listener follows the pose the audio system
// hands over; sounds with no spatial blend (interface, music) play at the listener's ears.
//
// Without a sound card (CI, Xvfb) or with --no-audio the game runs silently: the factory logs one
// warning and hands back the recording null back-end.
//
//   world.GetOrAddService<AudioSystem>().SetBackend(MakeDesktopAudioBackend(options.enabled));
#pragma once

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace verdant {

class OpenAlMixer;

/// How the back-end opens the sound card.
struct OpenOptions {
    bool enabled = true;              ///< false (--no-audio): open nothing, the game runs silently
    std::string device;               ///< OpenAL device name; empty for the system's default
    int voices = 32;                  ///< sounds that can play at once
    float referenceDistance = 4.0f;   ///< spatial sounds are at full volume up to this distance
    float maxDistance = 80.0f;        ///< and get no quieter beyond this one

    /// The options the command line asks for: --no-audio turns the sound off.
    static OpenOptions FromCommandLine(int argc, const char* const* argv);
};

/// Plays the game's voices through OpenAL.
class OpenAlBackend : public AudioBackend {
public:
    /// A back-end with no device yet: silent until Open succeeds.
    OpenAlBackend();
    /// A back-end on a mixer already made (the loopback test's way in; see impl/OpenAlMixer.h).
    explicit OpenAlBackend(std::unique_ptr<OpenAlMixer> mixer);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    /// Opens the device; false, with one warning logged, when audio is off or there is no device.
    bool Open(const OpenOptions& options);
    /// Stops every voice and lets the device go.
    void Close();
    /// True while a device is open.
    bool isOpen() const { return mixer != nullptr; }
    /// The open device's name ("" when closed).
    std::string deviceName() const;

    const char* name() const override { return "openal"; }
    VoiceId Start(const AudioClipPtr& clip, const VoiceSettings& settings, float startTime, bool oneShot) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Seek(VoiceId voice, float seconds) override;
    void SetMasterVolume(float volume) override;
    void SetGroupVolume(AudioGroup group, float volume) override;
    void SetListener(Vec3 position, Quat rotation) override;
    void SetDevicePaused(bool paused) override;
    void EndFrame() override;

    /// True while a voice sounds or is held; false once stopped, cut or played to its end.
    bool IsActive(VoiceId voice) const;
    /// Number of voices sounding or held.
    int activeVoiceCount() const;
    /// Number of clips uploaded to the device.
    int bufferCount() const;
    /// The device state, for the openal module's own tests.
    OpenAlMixer* mixerForTests() { return mixer.get(); }

private:
    std::unique_ptr<OpenAlMixer> mixer;
    // Kept while closed so a device opened later starts at the game's volumes.
    float master = 1.0f;
    float groups[kAudioGroupCount] = {1.0f, 1.0f};
};

/// The OpenAL back-end when audio is enabled and a device opens, else a NullAudioBackend (and one
/// warning saying the game runs silently).
std::unique_ptr<AudioBackend> MakeDesktopAudioBackend(bool enabled);
/// The same with every option.
std::unique_ptr<AudioBackend> MakeDesktopAudioBackend(const OpenOptions& options);

}  // namespace verdant
