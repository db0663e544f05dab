/*
 * Forwards the game's audio calls to an OpenAlMixer while a device is open and does nothing
 * harmful when none is. Open creates the mixer and Close destroys it, so the mixer pointer is the
 * whole open or closed state. Volumes are stored here as well as passed on, so they outlast a
 * closed device and are applied again by the next Open. The factory functions at the end choose
 * between this back-end and the silent one.
 */
#include "platform/openal/OpenAlBackend.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/openal/impl/OpenAlMixer.h"

#include <cmath>
#include <cstring>

namespace verdant {

// Starts at 1 to skip the program name. Null entries and other arguments are passed over, and the
// remaining options keep their defaults.
OpenOptions OpenOptions::FromCommandLine(int argc, const char* const* argv) {
    OpenOptions options;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--no-audio") == 0) options.enabled = false;
    }
    return options;
}

OpenAlBackend::OpenAlBackend() = default;

OpenAlBackend::OpenAlBackend(std::unique_ptr<OpenAlMixer> ready) : mixer(std::move(ready)) {}

// Defined here because the header only forward-declares OpenAlMixer, and unique_ptr needs the full
// type to delete it.
OpenAlBackend::~OpenAlBackend() = default;

bool OpenAlBackend::Open(const OpenOptions& options) {
    // Any earlier device goes first, so a failed or disabled Open leaves the back-end closed
    // rather than on the old device.
    Close();
    if (!options.enabled) {
        Log::Warning("[OpenAlBackend] audio is off (--no-audio); the game runs silently");
        return false;
    }
    MixerOptions m;
    m.sources = options.voices;
    m.referenceDistance = options.referenceDistance;
    m.maxDistance = options.maxDistance;
    std::string whyNot;
    mixer = OpenAlMixer::OpenDevice(options.device, m, whyNot);
    if (!mixer) {
        Log::Warning("[OpenAlBackend] " + whyNot + "; the game runs silently");
        return false;
    }
    // A new mixer knows nothing of volumes set while closed, so the stored ones are handed over
    // before any voice starts.
    mixer->SetMasterVolume(master);
    for (int g = 0; g < kAudioGroupCount; ++g) mixer->SetGroupVolume(static_cast<AudioGroup>(g), groups[g]);
    Log::Debug("[OpenAlBackend] playing on '" + mixer->deviceName() + "' with " +
               std::to_string(mixer->sourceCount()) + " voices" +
               (mixer->pausesDevice() ? "" : " (no device pause: voices are held one by one)"));
    return true;
}

void OpenAlBackend::Close() { mixer.reset(); }

std::string OpenAlBackend::deviceName() const { return mixer ? mixer->deviceName() : std::string(); }

VoiceId OpenAlBackend::Start(const AudioClipPtr& clip, const VoiceSettings& settings, float startTime,
                             bool oneShot) {
    // Without a device the caller gets kNoVoice.
    return mixer ? mixer->Start(clip, settings, startTime, oneShot) : kNoVoice;
}

void OpenAlBackend::Stop(VoiceId voice) {
    if (mixer) mixer->Stop(voice);
}

void OpenAlBackend::SetPaused(VoiceId voice, bool paused) {
    if (mixer) mixer->SetPaused(voice, paused);
}

void OpenAlBackend::Update(VoiceId voice, const VoiceSettings& settings) {
    if (mixer) mixer->Update(voice, settings);
}

void OpenAlBackend::Seek(VoiceId voice, float seconds) {
    if (mixer) mixer->Seek(voice, seconds);
}

void OpenAlBackend::SetMasterVolume(float volume) {
    // NaN and infinity are ignored and the last good volume stays.
    if (!std::isfinite(volume)) return;
    master = Clamp01(volume);
    if (mixer) mixer->SetMasterVolume(master);
}

void OpenAlBackend::SetGroupVolume(AudioGroup group, float volume) {
    // The group indexes an array, so a value cast from outside the enum is rejected before use.
    int g = static_cast<int>(group);
    if (g < 0 || g >= kAudioGroupCount || !std::isfinite(volume)) return;
    groups[g] = Clamp01(volume);
    if (mixer) mixer->SetGroupVolume(group, groups[g]);
}

void OpenAlBackend::SetListener(Vec3 position, Quat rotation) {
    if (mixer) mixer->SetListener(position, rotation);
}

void OpenAlBackend::SetDevicePaused(bool paused) {
    if (mixer) mixer->SetDevicePaused(paused);
}

void OpenAlBackend::EndFrame() {
    if (mixer) mixer->EndFrame();
}

// With no mixer, voices count as inactive, so ids from before a Close read as finished.
bool OpenAlBackend::IsActive(VoiceId voice) const { return mixer && mixer->IsActive(voice); }

int OpenAlBackend::activeVoiceCount() const { return mixer ? mixer->activeVoiceCount() : 0; }

int OpenAlBackend::bufferCount() const { return mixer ? mixer->bufferCount() : 0; }

std::unique_ptr<AudioBackend> MakeDesktopAudioBackend(bool enabled) {
    OpenOptions options;
    options.enabled = enabled;
    return MakeDesktopAudioBackend(options);
}

std::unique_ptr<AudioBackend> MakeDesktopAudioBackend(const OpenOptions& options) {
    auto backend = std::make_unique<OpenAlBackend>();
    // A back-end that fails to open is destroyed on return, and the caller gets a usable object
    // either way.
    if (backend->Open(options)) return backend;
    return std::make_unique<NullAudioBackend>();  // Open has said why, once
}

}  // namespace verdant
