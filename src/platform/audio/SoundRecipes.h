// src/platform/audio/SoundRecipes.h
// The game's own sounds, made from SoundSynth building blocks: interface clicks and chimes, the
// harvest pluck, planting, footsteps, jumping, respawning, doors, and the background music
// tracks (all in C major, seamless loops of whole bars). Each call makes a fresh clip with the
// same samples every time; make them once at start-up with MakeSoundBank and share the clips.
#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <vector>

namespace verdant::SoundRecipes {

/// A short rising bubble-like pop for a collected fruit (about 0.09 s).
AudioClipPtr HarvestPop();
/// A bright two-note ding for coins gained (about 0.5 s).
AudioClipPtr CoinDing();
/// A soft thud of a step on grass; seeds vary the texture between steps (0.12 s).
AudioClipPtr Footstep(uint32_t seed = 1);
/// A crisp tick for interface buttons (0.03 s).
AudioClipPtr ButtonClick();
/// A calm pentatonic tune of eight beats at 120 beats a minute, exactly 4 s, made to loop.
AudioClipPtr MusicLoop();

/// Seconds the music loop lasts.
inline constexpr float kMusicLoopSeconds = 4.0f;

/// Three bells climbing to a ring, for a purchase in the shop (0.7 s).
AudioClipPtr PurchaseChime();
/// A plucked note that bends up a tone, for a harvested plant (0.3 s); the game raises its pitch
/// along a harvest streak.
AudioClipPtr HarvestPluck();
/// Soil pushed aside twice and patted down, for planting a seed (0.4 s).
AudioClipPtr Planting();
/// A springy upward swoop (0.25 s).
AudioClipPtr Jump();
/// A rising sparkle over a soft whoosh, for the player coming back (0.9 s).
AudioClipPtr Respawn();
/// The latch letting go and a wooden creak (0.6 s).
AudioClipPtr DoorOpen();
/// A soft wooden thud and the latch catching (0.4 s).
AudioClipPtr DoorClose();

/// Number of background music tracks.
inline constexpr int kMusicTrackCount = 3;

/// What a background track is: every track is in C major with four beats a bar.
struct MusicTrackInfo {
    const char* name = "";
    int beatsPerMinute = 0;
    int bars = 0;
    uint32_t seed = 0;  ///< the seed its melody is composed from

    /// Length in beats.
    int beats() const { return bars * 4; }
    /// Length in samples at the synth's rate (a whole number of samples a beat).
    int samples() const;
    /// Length in seconds.
    float seconds() const;
};

/// The plan of track index, 0..kMusicTrackCount-1 (others are logged and read as 0).
MusicTrackInfo MusicTrackPlan(int index);
/// Background track index: a soft pad and bass under a pentatonic melody composed from seed (0:
/// the track's own), a loop of whole bars whose end runs on into its start without a seam.
AudioClipPtr MusicTrack(int index, uint32_t seed = 0);

/// Every sound the game plays, made once at start-up.
struct SoundBank {
    AudioClipPtr click;                    ///< interface buttons
    AudioClipPtr purchase;                 ///< something bought
    AudioClipPtr coin;                     ///< coins gained
    AudioClipPtr harvest;                  ///< the rising harvest pluck
    AudioClipPtr pop;                      ///< a fruit collected
    AudioClipPtr plant;                    ///< a seed planted
    AudioClipPtr jump;
    AudioClipPtr respawn;
    AudioClipPtr doorOpen;
    AudioClipPtr doorClose;
    std::vector<AudioClipPtr> footsteps;   ///< a few variants, to play in turn
    std::vector<AudioClipPtr> music;       ///< kMusicTrackCount tracks, in MusicTrackPlan order
};

/// Number of footstep variants in the bank.
inline constexpr int kFootstepVariants = 4;
/// Makes every sound of the game (a fraction of a second in a release build).
SoundBank MakeSoundBank();

}  // namespace verdant::SoundRecipes
