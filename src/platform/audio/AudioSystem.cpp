/*
 * Owns the mixer back-end and drives the registered sources and listeners once a frame. Sources
 * reach the mixer through the system to start and stop voices, while the system calls back into
 * them to advance time, push settings and restart. Volumes are kept here as well as in the mixer,
 * so a new back-end can be given the same levels. Sources and listeners are held as plain
 * pointers, not owned, and unregister when disabled.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

const char* AudioGroupName(AudioGroup group) { return group == AudioGroup::Music ? "music" : "sound"; }

AudioSystem::AudioSystem(World& world) : home(world), mixer(std::make_unique<NullAudioBackend>()) {}

// Sources are freed before the system at world shutdown without unregistering: only the
// back-end is touched here.
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // The previous back-end is destroyed here, along with whatever voices it held. Volumes are set
    // before the sources restart, so the new voices begin at the right levels.
    mixer = std::move(backend);
    Log::Debug(std::string("[AudioSystem] back-end '") + mixer->name() + "' installed");
    mixer->SetMasterVolume(master);
    for (int g = 0; g < kAudioGroupCount; ++g) mixer->SetGroupVolume(static_cast<AudioGroup>(g), groups[g]);
    for (AudioSource* s : sources) s->Restart();
}

void AudioSystem::SetMasterVolume(float volume) {
    if (std::isnan(volume)) return;
    master = Clamp01(volume);
    mixer->SetMasterVolume(master);
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    if (std::isnan(volume)) return;
    int g = static_cast<int>(group);
    if (g < 0 || g >= kAudioGroupCount) return;
    groups[g] = Clamp01(volume);
    mixer->SetGroupVolume(group, groups[g]);
}

void AudioSystem::Add(AudioSource& source) {
    // A source is listed once even if added twice; a second entry would advance its time twice a
    // frame.
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    auto it = std::find(sources.begin(), sources.end(), &source);
    if (it != sources.end()) sources.erase(it);
}

void AudioSystem::AddListener(AudioListener& listener) {
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    auto it = std::find(listeners.begin(), listeners.end(), &listener);
    // When the front listener leaves, the next one enabled after it takes over.
    if (it != listeners.end()) listeners.erase(it);
}

void AudioSystem::OnFrameBegin() {
    // Sounds run on real time: the game's time scale changes neither their speed nor their end.
    float dt = home.clock().unscaledDeltaTime;
    // Written as a negation so that a NaN step is skipped along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    for (AudioSource* s : sources) s->Advance(dt);
}

void AudioSystem::OnFrameEnd() {
    for (AudioSource* s : sources) s->PushChanges();
    if (!listeners.empty()) {
        const Transform& t = listeners.front()->transform();
        mixer->SetListener(t.position(), t.rotation());
    }
    mixer->EndFrame();
}

void AudioSystem::OnPause(bool paused) { mixer->SetDevicePaused(paused); }

}  // namespace verdant
