/*
 * Builds sounds as arithmetic on sample buffers. The generators (tone, sweep, partials, wobble,
 * noise) each start from a silent buffer of the right length and fill it; shaping steps then
 * change a buffer in place, and the mixing steps combine buffers, converting sample rates where
 * they differ. A finished buffer becomes an audio clip at the end. No state is kept between calls,
 * so equal arguments give equal samples. Unusable rates fall back to the default synth rate, and
 * unusable frequencies and times count as zero.
 */
#include "platform/audio/SoundSynth.h"

#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;

int ValidRate(int rate) { return rate > 0 ? rate : kSynthSampleRate; }

// NaN, infinities and negatives all become 0, which callers then treat as "off": no attack, no
// filter, no pitch.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// SplitMix64: tiny, fast, and every seed (0 included) gives a well-mixed stream. The noise has its
// own generator so that making a sound never consumes the game's random rolls.
struct NoiseGenerator {
    uint64_t state;
    explicit NoiseGenerator(uint32_t seed) : state(0x9E3779B97F4A7C15ull ^ seed) {}
    // The state only steps by a fixed odd constant and the scrambling works on a copy, so the
    // counter runs through all 2^64 values before it repeats. Signed keeps the top 53 bits, which
    // a double holds exactly, and divides by 2^53 - 1, so both -1 and 1 can be reached.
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

// Rounds instead of truncating because most decimal lengths are not exact in a float: 0.7f at
// 44100 Hz comes to 30869.9995, which must give 30870 samples, not 30869. Zero, negative or
// non-finite lengths give 0.
int SampleCount(float seconds, int sampleRate) {
    if (!std::isfinite(seconds) || seconds <= 0.0f || sampleRate <= 0) return 0;
    double n = std::round(static_cast<double>(seconds) * sampleRate);
    return n > 1e9 ? 1000000000 : static_cast<int>(n);  // keeps a typo from eating the memory
}

// Phase counts cycles, not radians, and only its fraction matters; floor also brings negative
// phases into range, so -0.25 reads as 0.75. Sine, triangle and saw start at 0 and rise, which
// lets a note begin without a jump, while square starts at 1.
float WaveSample(Waveform wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            if (p < 0.25) return static_cast<float>(4.0 * p);
            if (p < 0.75) return static_cast<float>(2.0 - 4.0 * p);
            return static_cast<float>(4.0 * p - 4.0);
        // The saw's drop from 1 to -1 sits in mid-cycle, so that phase 0 falls on its zero
        // crossing.
        case Waveform::Saw: return static_cast<float>(p < 0.5 ? 2.0 * p : 2.0 * p - 2.0);
    }
    // Reached only when wave holds a value outside the cases above.
    return 0.0f;
}

SoundBuffer Silence(float seconds, int sampleRate) {
    SoundBuffer b;
    // The rate is settled before the length is worked out from it. The generators build on this
    // buffer, so they can divide by its sampleRate without a check.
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
    // The exponential form needs both ends above zero for the logarithm, and different ends
    // because k would otherwise be 0 and is divided by below. Other cases use the linear form,
    // which handles equal ends as a steady tone.
    bool exponential = shape == SweepShape::Exponential && f0 > 0.0 && f1 > 0.0 && f0 != f1;
    double k = exponential ? std::log(f1 / f0) : 0.0;
    for (size_t n = 0; n < b.samples.size(); ++n) {
        // At t = total, a glide from 100 to 200 Hz over one second has run 150 cycles when linear,
        // but 100 / ln 2 = 144.3 when exponential, as it spends longer on the low notes. An empty
        // buffer has total 0 but never enters this loop.
        double t = static_cast<double>(n) / b.sampleRate;
        // Phase is the integral of the frequency, so the glide has no clicks.
        double phase = exponential ? f0 * total / k * (std::exp(k * t / total) - 1.0)
                                   : f0 * t + (f1 - f0) * t * t / (2.0 * total);
        b.samples[n] = amplitude * WaveSample(wave, phase);
    }
    return b;
}

SoundBuffer Additive(float frequency, float seconds, const std::vector<Partial>& partials, float amplitude,
                     int sampleRate) {
    SoundBuffer b = Silence(seconds, sampleRate);
    double f = NonNegative(frequency);
    if (!std::isfinite(amplitude)) return b;
    // Each partial is a rotating phasor: sin(n w) with four multiplies a sample instead of a sin
    // call. Partials go four at a time through the buffer, so their chains run side by side.
    struct Phasor {
        // c and s are the cosine and sine of the angle turned per sample; sn and cn are the sine
        // and cosine of the angle reached so far. level is multiplied by fade after each sample.
        double c, s, sn, cn, level, fade;
    };
    std::vector<Phasor> ps;
    for (const Partial& p : partials) {
        double hz = f * NonNegative(p.ratio);
        // A partial at or above half the sample rate would fold back as a wrong, lower pitch, so
        // it is dropped rather than added.
        if (hz <= 0.0 || hz >= 0.5 * b.sampleRate || !std::isfinite(p.level)) continue;
        double w = kTwoPi * hz / b.sampleRate;
        // The phasor starts at angle 0 (sine 0, cosine 1). The fade is the per-sample share of an
        // exponential decay, so a decay of 5 brings the level to 1/e after 0.2 s.
        ps.push_back(Phasor{std::cos(w), std::sin(w), 0.0, 1.0, static_cast<double>(amplitude) * p.level,
                            std::exp(-static_cast<double>(NonNegative(p.decay)) / b.sampleRate)});
    }
    constexpr size_t kGroup = 4;
    for (size_t first = 0; first < ps.size(); first += kGroup) {
        Phasor group[kGroup];
        // The last group may be short: six partials run as four and then two. Slots from count
        // upwards are uninitialised and must not be read.
        size_t count = std::min(kGroup, ps.size() - first);
        std::copy(ps.begin() + static_cast<std::ptrdiff_t>(first),
                  ps.begin() + static_cast<std::ptrdiff_t>(first + count), group);
        // Plain pointers keep debug builds (which make whole music tracks through here) quick.
        float* out = b.samples.data();
        float* end = out + b.samples.size();
        for (; out != end; ++out) {
            double sum = 0.0;
            for (size_t k = 0; k < count; ++k) {
                Phasor& p = group[k];
                sum += p.level * p.sn;
                // Held in a temporary because the cosine update on the next line still needs the
                // old sine; writing p.sn first would spoil the rotation.
                double next = p.sn * p.c + p.cn * p.s;
                p.cn = p.cn * p.c - p.sn * p.s;
                p.sn = next;
                p.level *= p.fade;
            }
            *out += static_cast<float>(sum);
        }
    }
    return b;
}

SoundBuffer Wobble(Waveform wave, float hz, float depthHz, float rateHz, float seconds, float amplitude,
                   int sampleRate) {
    SoundBuffer b = Silence(seconds, sampleRate);
    double f = NonNegative(hz);
    double depth = std::isfinite(depthHz) ? depthHz : 0.0;
    double rate = NonNegative(rateHz);
    for (size_t n = 0; n < b.samples.size(); ++n) {
        double t = static_cast<double>(n) / b.sampleRate;
        // Phase is the integral of f + depth sin(2 pi rate t), so the swing has no jumps.
        double phase = f * t + (rate > 0.0 ? depth * (1.0 - std::cos(kTwoPi * rate * t)) / (kTwoPi * rate) : 0.0);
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

// Times are in seconds. With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and total 0.5, the
// level is 0.75 at t = 0.15 and 0.5 * 0.1 / 0.2 = 0.25 at t = 0.4. Zero attack or decay never
// divides, since its branch is then not taken for t from 0 up.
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
    // EnvelopeLevel with its divisions taken out of the loop: music tracks run whole minutes of
    // notes through here.
    float total = buffer.length();
    float a = NonNegative(envelope.attack);
    float d = NonNegative(envelope.decay);
    float r = NonNegative(envelope.release);
    float s = Clamp01(envelope.sustain);
    // A zero stage gets factor 0 only as a filler, because the tests in the loop skip that stage.
    // The loop must keep to the same curve as EnvelopeLevel, so change both together.
    float perA = a > 0.0f ? 1.0f / a : 0.0f;
    float perD = d > 0.0f ? (1.0f - s) / d : 0.0f;
    float perR = r > 0.0f ? 1.0f / r : 0.0f;
    float* out = buffer.samples.data();
    const size_t count = buffer.samples.size();
    for (size_t n = 0; n < count; ++n) {
        float t = static_cast<float>(static_cast<double>(n) / buffer.sampleRate);
        float level = t < a ? t * perA : (t < a + d ? 1.0f - (t - a) * perD : s);
        if (r > 0.0f && t > total - r) level *= std::max(0.0f, (total - t) * perR);
        out[n] *= std::max(level, 0.0f);
    }
}

void ApplyGain(SoundBuffer& buffer, float gain) {
    if (!std::isfinite(gain)) return;
    float* out = buffer.samples.data();
    for (size_t i = 0, n = buffer.samples.size(); i < n; ++i) out[i] *= gain;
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

// Passes changes between samples and lets the held level shrink by alpha each step, so a constant
// input dies away to 0.
void HighPass(SoundBuffer& buffer, float cutoffHz) {
    float fc = NonNegative(cutoffHz);
    if (fc <= 0.0f || buffer.sampleRate <= 0) return;
    double rc = 1.0 / (kTwoPi * fc);
    double dt = 1.0 / buffer.sampleRate;
    float alpha = static_cast<float>(rc / (rc + dt));
    float y = 0.0f, previous = 0.0f;
    for (float& s : buffer.samples) {
        y = alpha * (y + s - previous);
        // Must come before s is overwritten: s refers to the buffer, and the next step needs the
        // input, not the output.
        previous = s;
        s = y;
    }
}

float Peak(const SoundBuffer& buffer) {
    float p = 0.0f;
    const float* in = buffer.samples.data();
    for (size_t i = 0, n = buffer.samples.size(); i < n; ++i) p = std::max(p, std::abs(in[i]));
    return p;
}

void Normalize(SoundBuffer& buffer, float peak) {
    float now = Peak(buffer);
    // A silent or empty buffer has no peak to scale from, and dividing by it would fail, so it
    // stays as it is.
    if (now <= 0.0f || !std::isfinite(peak)) return;
    ApplyGain(buffer, peak / now);
}

// Reads between neighbouring samples in a straight line. Going from 22050 to 44100 Hz, output 3
// sits at position 1.5, halfway between inputs 1 and 2. Past the last input its value is held, and
// the length is scaled so the duration stays the same to within rounding.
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
    // A layer at another rate, or the base itself, is added from a copy.
    if (ValidRate(layer.sampleRate) != base.sampleRate || &layer == &base) {
        // The copy has the base's rate and its own address, so the call below recurses only once.
        // Adding a buffer to itself directly would have the resize lengthen the layer while it is
        // being read.
        SoundBuffer copy = Resample(layer, base.sampleRate);
        return Overlay(base, copy, atSeconds, gain);
    }
    size_t start = static_cast<size_t>(SampleCount(atSeconds, base.sampleRate));
    const std::vector<float>& add = layer.samples;
    // The base grows to fit a layer that runs past its end, and is never shortened. A negative
    // start time counts as 0.
    if (base.samples.size() < start + add.size()) base.samples.resize(start + add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) base.samples[start + i] += gain * add[i];
}

// Unlike Overlay, this never changes the loop's length: whatever runs past the end is added at the
// start, so note tails carry across the seam.
void OverlayWrapped(SoundBuffer& loop, const SoundBuffer& layer, size_t atSample, float gain) {
    size_t n = loop.samples.size();
    if (n == 0 || !std::isfinite(gain)) return;
    loop.sampleRate = ValidRate(loop.sampleRate);
    if (ValidRate(layer.sampleRate) != loop.sampleRate || &layer == &loop) {
        SoundBuffer copy = Resample(layer, loop.sampleRate);
        return OverlayWrapped(loop, copy, atSample, gain);
    }
    const std::vector<float>& add = layer.samples;
    size_t at = atSample % n;
    // In runs up to the loop's end, so the inner loop has no wrap test.
    for (size_t done = 0; done < add.size();) {
        // With a loop of 10 samples, a layer of 25 and a start at 8, the runs are 2, 10, 10 and 3
        // samples long. After the first run each begins at sample 0.
        size_t run = std::min(add.size() - done, n - at);
        float* out = loop.samples.data() + at;
        const float* in = add.data() + done;
        for (size_t i = 0; i < run; ++i) out[i] += gain * in[i];
        done += run;
        at = 0;
    }
}

// Works on a copy of a, so both inputs stay unchanged; the result has a's rate and lasts as long
// as the longer input.
SoundBuffer Mix(const SoundBuffer& a, const SoundBuffer& b, float gainA, float gainB) {
    SoundBuffer out = a;
    ApplyGain(out, gainA);
    Overlay(out, b, 0.0f, gainB);
    return out;
}

// The result keeps a's rate and b is converted to it. The two are joined end to end with no
// crossfade, so a jump in level at the join stays.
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

// Gives up the buffer's samples instead of copying them, so the caller should not use them
// afterwards.
AudioClipPtr ToClip(std::string name, SoundBuffer&& buffer) {
    int rate = buffer.sampleRate;
    return AudioClip::Create(std::move(name), std::move(buffer.samples), 1, rate);
}

// Equal temperament: twelve semitones double the frequency, so 12 gives 880 Hz, -12 gives 220 Hz
// and 3 gives about 523.25 Hz.
float NoteFrequency(int semitonesFromA4) {
    return static_cast<float>(440.0 * std::pow(2.0, semitonesFromA4 / 12.0));
}

}  // namespace verdant
