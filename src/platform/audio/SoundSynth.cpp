#include "platform/audio/SoundSynth.h"

#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;

int ValidRate(int rate) { return rate > 0 ? rate : kSynthSampleRate; }

float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// SplitMix64: tiny, fast, and every seed (0 included) gives a well-mixed stream. The noise has its
// own generator so that making a sound never consumes the game's random rolls.
struct NoiseGenerator {
    uint64_t state;
    explicit NoiseGenerator(uint32_t seed) : state(0x9E3779B97F4A7C15ull ^ seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [-1, 1].
    float Signed() { return static_cast<float>(static_cast<double>(Next() >> 11) / 9007199254740991.0 * 2.0 - 1.0); }
};

}  // namespace

int SampleCount(float seconds, int sampleRate) {
    if (!std::isfinite(seconds) || seconds <= 0.0f || sampleRate <= 0) return 0;
    double n = std::round(static_cast<double>(seconds) * sampleRate);
    return n > 1e9 ? 1000000000 : static_cast<int>(n);  // keeps a typo from eating the memory
}

float WaveSample(Waveform wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            if (p < 0.25) return static_cast<float>(4.0 * p);
            if (p < 0.75) return static_cast<float>(2.0 - 4.0 * p);
            return static_cast<float>(4.0 * p - 4.0);
        case Waveform::Saw: return static_cast<float>(p < 0.5 ? 2.0 * p : 2.0 * p - 2.0);
    }
    return 0.0f;
}

SoundBuffer Silence(float seconds, int sampleRate) {
    SoundBuffer b;
    b.sampleRate = ValidRate(sampleRate);
    b.samples.assign(static_cast<size_t>(SampleCount(seconds, b.sampleRate)), 0.0f);
    return b;
}

SoundBuffer Tone(Waveform wave, float frequency, float seconds, float amplitude, int sampleRate) {
    SoundBuffer b = Silence(seconds, sampleRate);
    double f = NonNegative(frequency);
    // The phase of each sample is computed afresh, so long tones do not drift off pitch.
    for (size_t n = 0; n < b.samples.size(); ++n) {
        b.samples[n] = amplitude * WaveSample(wave, static_cast<double>(n) * f / b.sampleRate);
    }
    return b;
}

SoundBuffer Sweep(Waveform wave, float startHz, float endHz, float seconds, SweepShape shape, float amplitude,
                  int sampleRate) {
    SoundBuffer b = Silence(seconds, sampleRate);
    double f0 = NonNegative(startHz);
    double f1 = NonNegative(endHz);
    double total = static_cast<double>(b.samples.size()) / b.sampleRate;
    bool exponential = shape == SweepShape::Exponential && f0 > 0.0 && f1 > 0.0 && f0 != f1;
    double k = exponential ? std::log(f1 / f0) : 0.0;
    for (size_t n = 0; n < b.samples.size(); ++n) {
        double t = static_cast<double>(n) / b.sampleRate;
        // Phase is the integral of the frequency, so the glide has no clicks.
        double phase = exponential ? f0 * total / k * (std::exp(k * t / total) - 1.0)
                                   : f0 * t + (f1 - f0) * t * t / (2.0 * total);
        b.samples[n] = amplitude * WaveSample(wave, phase);
    }
    return b;
}

SoundBuffer Noise(float seconds, uint32_t seed, float amplitude, int sampleRate) {
    SoundBuffer b = Silence(seconds, sampleRate);
    NoiseGenerator gen(seed);
    for (float& s : b.samples) s = amplitude * gen.Signed();
    return b;
}

float EnvelopeLevel(const Envelope& e, float t, float total) {
    float a = NonNegative(e.attack);
    float d = NonNegative(e.decay);
    float r = NonNegative(e.release);
    float s = Clamp01(e.sustain);
    float level;
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        level = 1.0f - (1.0f - s) * (t - a) / d;
    } else {
        level = s;
    }
    // The release fades whatever level the note has reached, so a note shorter than its
    // attack and decay still ends in silence.
    if (r > 0.0f && t > total - r) level *= std::max(0.0f, (total - t) / r);
    return std::max(level, 0.0f);
}

void ApplyEnvelope(SoundBuffer& buffer, const Envelope& envelope) {
    float total = buffer.length();
    for (size_t n = 0; n < buffer.samples.size(); ++n) {
        float t = static_cast<float>(static_cast<double>(n) / buffer.sampleRate);
        buffer.samples[n] *= EnvelopeLevel(envelope, t, total);
    }
}

void ApplyGain(SoundBuffer& buffer, float gain) {
    if (!std::isfinite(gain)) return;
    for (float& s : buffer.samples) s *= gain;
}

void LowPass(SoundBuffer& buffer, float cutoffHz) {
    float fc = NonNegative(cutoffHz);
    if (fc <= 0.0f || buffer.sampleRate <= 0) return;
    double rc = 1.0 / (kTwoPi * fc);
    double dt = 1.0 / buffer.sampleRate;
    float alpha = static_cast<float>(dt / (rc + dt));
    float y = 0.0f;
    for (float& s : buffer.samples) {
        y += alpha * (s - y);
        s = y;
    }
}

float Peak(const SoundBuffer& buffer) {
    float p = 0.0f;
    for (float s : buffer.samples) p = std::max(p, std::abs(s));
    return p;
}

void Normalize(SoundBuffer& buffer, float peak) {
    float now = Peak(buffer);
    if (now <= 0.0f || !std::isfinite(peak)) return;
    ApplyGain(buffer, peak / now);
}

SoundBuffer Resample(const SoundBuffer& buffer, int sampleRate) {
    int rate = ValidRate(sampleRate);
    int from = ValidRate(buffer.sampleRate);
    if (rate == from) return buffer;
    SoundBuffer out;
    out.sampleRate = rate;
    size_t n = static_cast<size_t>(std::llround(static_cast<double>(buffer.samples.size()) * rate / from));
    out.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        double pos = static_cast<double>(i) * from / rate;
        size_t i0 = static_cast<size_t>(pos);
        double frac = pos - static_cast<double>(i0);
        float a = i0 < buffer.samples.size() ? buffer.samples[i0] : 0.0f;
        float b = i0 + 1 < buffer.samples.size() ? buffer.samples[i0 + 1] : a;
        out.samples[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

void Overlay(SoundBuffer& base, const SoundBuffer& layer, float atSeconds, float gain) {
    base.sampleRate = ValidRate(base.sampleRate);
    SoundBuffer same = Resample(layer, base.sampleRate);
    size_t start = static_cast<size_t>(SampleCount(atSeconds, base.sampleRate));
    if (base.samples.size() < start + same.samples.size()) base.samples.resize(start + same.samples.size(), 0.0f);
    for (size_t i = 0; i < same.samples.size(); ++i) base.samples[start + i] += gain * same.samples[i];
}

SoundBuffer Mix(const SoundBuffer& a, const SoundBuffer& b, float gainA, float gainB) {
    SoundBuffer out = a;
    ApplyGain(out, gainA);
    Overlay(out, b, 0.0f, gainB);
    return out;
}

SoundBuffer Concat(const SoundBuffer& a, const SoundBuffer& b) {
    SoundBuffer out = a;
    out.sampleRate = ValidRate(out.sampleRate);
    SoundBuffer tail = Resample(b, out.sampleRate);
    out.samples.insert(out.samples.end(), tail.samples.begin(), tail.samples.end());
    return out;
}

AudioClipPtr ToClip(std::string name, const SoundBuffer& buffer) {
    return AudioClip::Create(std::move(name), buffer.samples, 1, buffer.sampleRate);
}

float NoteFrequency(int semitonesFromA4) {
    return static_cast<float>(440.0 * std::pow(2.0, semitonesFromA4 / 12.0));
}

}  // namespace verdant
