// src/platform/audio/SoundRecipes.h
// The game's own sounds, made from SoundSynth building blocks: the harvest pop, the coin ding,
// footsteps, the button click and a short music loop. Each call makes a fresh clip with the same
// samples every time; make them once at start-up and share the clips.
#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>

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

}  // namespace verdant::SoundRecipes
