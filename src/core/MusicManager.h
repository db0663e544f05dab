// src/core/MusicManager.h
// The background music: an endless shuffle of the tracks, each faded in, played, faded out and
// followed by a short silence, never the same track twice in a row (a single track simply
// repeats). Its waits and fades count real time, as the sounds themselves do. The source plays on
// the music channel, so the fades run between silence and the player's music volume. Tracks that are missing or listed twice are left out of the draw, so the
// shuffle always finds a next track.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

class AudioSource;

/// Plays the background tracks in a shuffled, faded loop.
class MusicManager : public Component {
public:
    Ref<AudioSource> audioSource;          ///< the music player
    std::vector<AudioClipPtr> musicClips;  ///< the tracks
    float fadeDuration = 2.0f;             ///< seconds of each fade-in and fade-out
    float delayBetweenTracks = 1.0f;       ///< seconds of silence after a fade-out
    AudioClipPtr currentClip;              ///< the track playing now

    /// The track after current: one of clips (none and repeats left out) other than current, drawn
    /// at random; current itself when it is the only one; null when there are none.
    static AudioClipPtr PickNext(const std::vector<AudioClipPtr>& clips, const AudioClipPtr& current);

    void Start() override;

private:
    Routine MusicLoop();
    Routine FadeIn();
    Routine FadeOut();
};

}  // namespace verdant
