// src/platform/audio/SoundSynth.h
// Building blocks for the game's sounds, which are made in code rather than recorded: tones,
// pitch sweeps and noise, shaped by envelopes and filters, layered, joined and normalised into a
// mono buffer that becomes an AudioClip. Everything is deterministic: the same calls (and seeds)
// give the same samples on every run, so sounds can be tested and never drift between builds.
//
//   SoundBuffer pop = Sweep(Waveform::Sine, 900.0f, 300.0f, 0.08f);
//   ApplyEnvelope(pop, Envelope{0.002f, 0.05f, 0.3f, 0.02f});
//   Normalize(pop, 0.9f);
//   AudioClipPtr clip = ToClip("pop", pop);
#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace verdant {

/// The sample rate of generated sounds unless a call says otherwise.
inline constexpr int kSynthSampleRate = 44100;

/// Mono float samples at a sample rate: a sound being made.
struct SoundBuffer {
    std::vector<float> samples;
    int sampleRate = kSynthSampleRate;

    /// Seconds the buffer lasts: samples / rate.
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f; }
};

/// The shape of one cycle of a tone.
enum class Waveform {
    Sine,      ///< pure tone
    Square,    ///< +1 for the first half of the cycle, -1 for the second: hollow, chiptune-like
    Triangle,  ///< rises from 0 to +1, falls to -1, back to 0: soft, flute-like
    Saw,       ///< rises from 0 to +1, jumps to -1, rises to 0: bright, buzzy
};

/// How a sweep moves from its start to its end frequency.
enum class SweepShape {
    Linear,       ///< equal hertz per second
    Exponential,  ///< equal musical intervals per second (sounds even to the ear)
};

/// An attack-decay-sustain-release envelope, in seconds and a sustain level.
struct Envelope {
    float attack = 0.005f;  ///< 0 to full level
    float decay = 0.05f;    ///< full level down to sustain
    float sustain = 0.7f;   ///< level held until the release, 0..1
    float release = 0.05f;  ///< the last seconds of the buffer fade to 0
};

/// One sine partial of an additive tone: a multiple of the fundamental, its level, and how fast
/// it dies away (level falls by e every 1/decay seconds; 0 holds it).
struct Partial {
    float ratio = 1.0f;
    float level = 1.0f;
    float decay = 0.0f;
};

/// Number of samples of seconds at rate (rounded; 0 for bad input).
int SampleCount(float seconds, int sampleRate);
/// One sample of a waveform at a phase in cycles (only the fraction matters).
float WaveSample(Waveform wave, double phase);

/// seconds of silence.
SoundBuffer Silence(float seconds, int sampleRate = kSynthSampleRate);
/// A steady tone at frequency hertz, peak amplitude, starting at phase 0.
SoundBuffer Tone(Waveform wave, float frequency, float seconds, float amplitude = 1.0f, int sampleRate = kSynthSampleRate);
/// A tone gliding from startHz to endHz over seconds.
SoundBuffer Sweep(Waveform wave, float startHz, float endHz, float seconds, SweepShape shape = SweepShape::Exponential,
                  float amplitude = 1.0f, int sampleRate = kSynthSampleRate);
/// A sum of sine partials over frequency (bells, plucks, pads), each fading at its own rate.
/// Partials at or above half the sample rate are left out. Cheap enough for whole music tracks.
SoundBuffer Additive(float frequency, float seconds, const std::vector<Partial>& partials, float amplitude = 1.0f,
                     int sampleRate = kSynthSampleRate);
/// A tone whose frequency swings depthHz either side of hz, rateHz times a second (creaks, vibrato).
SoundBuffer Wobble(Waveform wave, float hz, float depthHz, float rateHz, float seconds, float amplitude = 1.0f,
                   int sampleRate = kSynthSampleRate);
/// White noise, uniform in [-amplitude, amplitude]; the same seed gives the same noise.
SoundBuffer Noise(float seconds, uint32_t seed, float amplitude = 1.0f, int sampleRate = kSynthSampleRate);

/// Level of an envelope at time t of a buffer lasting total seconds.
float EnvelopeLevel(const Envelope& envelope, float t, float total);
/// Multiplies a buffer by an envelope stretched over its length.
void ApplyEnvelope(SoundBuffer& buffer, const Envelope& envelope);
/// Multiplies every sample by gain.
void ApplyGain(SoundBuffer& buffer, float gain);
/// A gentle one-pole low-pass filter: dulls what is above cutoffHz (footsteps, thuds).
void LowPass(SoundBuffer& buffer, float cutoffHz);
/// The matching one-pole high-pass filter: thins out what is below cutoffHz (ticks, hiss).
void HighPass(SoundBuffer& buffer, float cutoffHz);
/// The largest absolute sample (0 for an empty buffer).
float Peak(const SoundBuffer& buffer);
/// Scales the buffer so that its peak is peak; a silent buffer stays silent.
void Normalize(SoundBuffer& buffer, float peak = 1.0f);

/// The buffer at another sample rate (linear interpolation).
SoundBuffer Resample(const SoundBuffer& buffer, int sampleRate);
/// Adds layer x gain into base starting atSeconds in, lengthening base when the layer runs past
/// its end; a layer at another rate is resampled to base's rate first.
void Overlay(SoundBuffer& base, const SoundBuffer& layer, float atSeconds, float gain = 1.0f);
/// Adds layer x gain into a loop from sample atSample on; what runs past the loop's end comes in
/// again at its start, so a note ringing over the loop point is heard on the next pass. The loop
/// keeps its length; the layer must be at the loop's rate (else it is resampled first).
void OverlayWrapped(SoundBuffer& loop, const SoundBuffer& layer, size_t atSample, float gain = 1.0f);
/// a x gainA + b x gainB, as long as the longer of the two, at a's rate.
SoundBuffer Mix(const SoundBuffer& a, const SoundBuffer& b, float gainA = 1.0f, float gainB = 1.0f);
/// b played right after a, at a's rate.
SoundBuffer Concat(const SoundBuffer& a, const SoundBuffer& b);

/// The buffer as a mono clip named name.
AudioClipPtr ToClip(std::string name, const SoundBuffer& buffer);
/// The same, taking over the samples instead of copying them (long music tracks).
AudioClipPtr ToClip(std::string name, SoundBuffer&& buffer);

/// Frequency in hertz of a note given in semitones from A4 (440 Hz): 3 is C5, -9 is C4.
float NoteFrequency(int semitonesFromA4);

}  // namespace verdant
