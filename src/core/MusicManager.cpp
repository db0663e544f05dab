#include "core/MusicManager.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace verdant {

AudioClipPtr MusicManager::PickNext(const std::vector<AudioClipPtr>& clips, const AudioClipPtr& current) {
    std::vector<AudioClipPtr> others;
    bool hasCurrent = false;
    for (const AudioClipPtr& clip : clips) {
        if (!clip) continue;
        if (clip == current) {
            hasCurrent = true;
            continue;
        }
        if (std::find(others.begin(), others.end(), clip) == others.end()) others.push_back(clip);
    }
    if (others.empty()) return hasCurrent ? current : nullptr;
    return others[static_cast<size_t>(Random::Range(0, static_cast<int>(others.size())))];
}

void MusicManager::Start() {
    if (!audioSource || !PickNext(musicClips, nullptr)) {
        Log::Warning("MusicManager: Missing audio clips or AudioSource.");
        return;
    }
    StartCoroutine(MusicLoop());
}

// Sounds play on real time (see AudioSource), so the loop counts real time too: fast game time in
// creator mode must not cut the tracks short.
Routine MusicManager::MusicLoop() {
    while (true) {
        currentClip = PickNext(musicClips, currentClip);
        AudioSource* source = audioSource;
        if (!source || !currentClip) co_return;
        source->SetClip(currentClip);
        co_await FadeIn();
        co_await WaitSecondsRealtime(std::max(currentClip->length() - fadeDuration, 0.0f));
        co_await FadeOut();
        co_await WaitSecondsRealtime(delayBetweenTracks);
    }
}

Routine MusicManager::FadeIn() {
    AudioSource* source = audioSource;
    if (!source) co_return;
    source->SetVolume(0.0f);
    source->Play();
    // The source rises to full; the music channel holds the player's volume, so that is where it ends.
    for (float t = 0.0f; t < fadeDuration;) {
        co_await NextFrame{};
        t += Time::unscaledDeltaTime();
        if (AudioSource* s = audioSource) s->SetVolume(std::min(t / fadeDuration, 1.0f));
    }
    if (AudioSource* s = audioSource) s->SetVolume(1.0f);
}

Routine MusicManager::FadeOut() {
    AudioSource* source = audioSource;
    if (!source) co_return;
    const float start = source->volume();
    for (float t = 0.0f; t < fadeDuration;) {
        co_await NextFrame{};
        t += Time::unscaledDeltaTime();
        if (AudioSource* s = audioSource) s->SetVolume(start * (1.0f - std::min(t / fadeDuration, 1.0f)));
    }
    if (AudioSource* s = audioSource) {
        s->Stop();
        s->SetVolume(0.0f);
    }
}

}  // namespace verdant
