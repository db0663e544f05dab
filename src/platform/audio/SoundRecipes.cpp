#include "platform/audio/SoundRecipes.h"

#include "platform/audio/SoundSynth.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace verdant::SoundRecipes {

namespace {

// A struck metal bar: the odd upper partials give the bell its colour and die first.
const std::vector<Partial> kBell = {{1.0f, 1.0f, 5.0f}, {2.0f, 0.35f, 8.0f}, {3.0f, 0.12f, 12.0f}, {4.2f, 0.08f, 18.0f}};

/// A bell note lasting seconds, struck at once and ringing out.
SoundBuffer BellNote(int semitone, float seconds) {
    SoundBuffer n = Additive(NoteFrequency(semitone), seconds, kBell);
    ApplyEnvelope(n, Envelope{0.002f, 0.02f, 1.0f, 0.15f});
    return n;
}

/// A short bright tick of filtered noise (latches, the pick of a pluck).
SoundBuffer Tick(float seconds, uint32_t seed, float highPassHz) {
    SoundBuffer t = Noise(seconds, seed);
    HighPass(t, highPassHz);
    ApplyEnvelope(t, Envelope{0.0005f, seconds * 0.3f, 0.3f, seconds * 0.5f});
    return t;
}

}  // namespace

AudioClipPtr HarvestPop() {
    SoundBuffer body = Sweep(Waveform::Sine, 420.0f, 1250.0f, 0.09f);
    ApplyEnvelope(body, Envelope{0.002f, 0.05f, 0.2f, 0.025f});
    // A tiny click of dulled noise gives the pop its burst.
    SoundBuffer click = Noise(0.012f, 7u, 1.0f);
    LowPass(click, 3000.0f);
    ApplyEnvelope(click, Envelope{0.0005f, 0.004f, 0.3f, 0.006f});
    SoundBuffer pop = Mix(body, click, 1.0f, 0.35f);
    Normalize(pop, 0.9f);
    return ToClip("pop", pop);
}

AudioClipPtr CoinDing() {
    auto note = [](int semitone, float seconds, Envelope env) {
        float f = NoteFrequency(semitone);
        // A quiet octave above the note makes it ring like metal.
        SoundBuffer n = Mix(Tone(Waveform::Sine, f, seconds), Tone(Waveform::Sine, 2.0f * f, seconds), 1.0f, 0.3f);
        ApplyEnvelope(n, env);
        return n;
    };
    SoundBuffer first = note(14, 0.08f, Envelope{0.002f, 0.03f, 0.8f, 0.01f});   // B5
    SoundBuffer second = note(19, 0.42f, Envelope{0.002f, 0.25f, 0.25f, 0.15f});  // E6
    SoundBuffer ding = Concat(first, second);
    Normalize(ding, 0.8f);
    return ToClip("ding", ding);
}

AudioClipPtr Footstep(uint32_t seed) {
    SoundBuffer grass = Noise(0.12f, seed, 1.0f);
    LowPass(grass, 900.0f);
    ApplyEnvelope(grass, Envelope{0.004f, 0.05f, 0.2f, 0.05f});
    SoundBuffer thump = Tone(Waveform::Sine, 90.0f, 0.06f);
    ApplyEnvelope(thump, Envelope{0.003f, 0.03f, 0.3f, 0.025f});
    SoundBuffer step = Mix(grass, thump, 1.0f, 0.5f);
    Normalize(step, 0.7f);
    return ToClip("footstep", step);
}

AudioClipPtr ButtonClick() {
    SoundBuffer tick = Tone(Waveform::Square, 1800.0f, 0.03f, 1.0f);
    LowPass(tick, 5000.0f);
    ApplyEnvelope(tick, Envelope{0.001f, 0.01f, 0.2f, 0.015f});
    Normalize(tick, 0.6f);
    return ToClip("click", tick);
}

AudioClipPtr MusicLoop() {
    constexpr float kBeat = 0.5f;  // 120 beats a minute
    SoundBuffer tune = Silence(kMusicLoopSeconds);
    // Eighth notes of the C major pentatonic scale, in semitones from A4 (C5 = 3 ... A5 = 12).
    const int melody[16] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 10, 7, 5, 3, -2};
    for (int i = 0; i < 16; ++i) {
        SoundBuffer n = Tone(Waveform::Triangle, NoteFrequency(melody[i]), kBeat * 0.5f - 0.01f);
        ApplyEnvelope(n, Envelope{0.01f, 0.12f, 0.4f, 0.06f});
        Overlay(tune, n, i * kBeat * 0.5f, 0.5f);
    }
    // One bass note every two beats: C3, A2, F2, G2. Every note ends before the loop does, so
    // the loop joins without a click.
    const int bass[4] = {-21, -24, -28, -26};
    for (int i = 0; i < 4; ++i) {
        SoundBuffer n = Tone(Waveform::Sine, NoteFrequency(bass[i]), 2.0f * kBeat - 0.05f);
        ApplyEnvelope(n, Envelope{0.02f, 0.3f, 0.6f, 0.2f});
        Overlay(tune, n, i * 2.0f * kBeat, 0.6f);
    }
    Normalize(tune, 0.8f);
    return ToClip("music loop", tune);
}

AudioClipPtr PurchaseChime() {
    constexpr float kLength = 0.7f;
    SoundBuffer chime = Silence(kLength);
    const int notes[3] = {10, 15, 19};  // G5, C6, E6
    for (int i = 0; i < 3; ++i) {
        float at = 0.07f * static_cast<float>(i);
        Overlay(chime, BellNote(notes[i], kLength - at), at, 0.8f + 0.1f * static_cast<float>(i));
    }
    Overlay(chime, Tick(0.015f, 11u, 3000.0f), 0.0f, 0.3f);
    Normalize(chime, 0.85f);
    return ToClip("purchase", chime);
}

AudioClipPtr HarvestPluck() {
    constexpr float kLength = 0.3f;
    // D5 bending up to E5: the string is plucked a little sharp of its rest.
    const float from = NoteFrequency(5), to = NoteFrequency(7);
    SoundBuffer pluck = Sweep(Waveform::Sine, from, to, kLength);
    Overlay(pluck, Sweep(Waveform::Sine, 2.0f * from, 2.0f * to, kLength), 0.0f, 0.35f);
    Overlay(pluck, Sweep(Waveform::Sine, 3.0f * from, 3.0f * to, kLength), 0.0f, 0.12f);
    ApplyEnvelope(pluck, Envelope{0.002f, 0.08f, 0.3f, 0.15f});
    Overlay(pluck, Tick(0.006f, 5u, 2000.0f), 0.0f, 0.25f);
    Normalize(pluck, 0.9f);
    return ToClip("pluck", pluck);
}

AudioClipPtr Planting() {
    SoundBuffer plant = Silence(0.4f);
    const struct {
        float at, seconds, cutoff, gain;
        uint32_t seed;
    } scrapes[2] = {{0.0f, 0.14f, 1400.0f, 1.0f, 21u}, {0.13f, 0.12f, 1000.0f, 0.8f, 22u}};
    for (const auto& s : scrapes) {
        SoundBuffer soil = Noise(s.seconds, s.seed);
        LowPass(soil, s.cutoff);
        ApplyEnvelope(soil, Envelope{0.01f, 0.05f, 0.5f, 0.07f});
        Overlay(plant, soil, s.at, s.gain);
    }
    SoundBuffer pat = Sweep(Waveform::Sine, 140.0f, 60.0f, 0.14f);
    ApplyEnvelope(pat, Envelope{0.003f, 0.05f, 0.3f, 0.06f});
    Overlay(plant, pat, 0.25f, 0.9f);
    plant.samples.resize(static_cast<size_t>(SampleCount(0.4f, plant.sampleRate)));
    Normalize(plant, 0.75f);
    return ToClip("plant", plant);
}

AudioClipPtr Jump() {
    constexpr float kLength = 0.25f;
    SoundBuffer swoop = Sweep(Waveform::Sine, 260.0f, 780.0f, kLength);
    SoundBuffer buzz = Sweep(Waveform::Square, 260.0f, 780.0f, kLength);
    LowPass(buzz, 1800.0f);
    SoundBuffer jump = Mix(swoop, buzz, 1.0f, 0.2f);
    ApplyEnvelope(jump, Envelope{0.005f, 0.06f, 0.6f, 0.12f});
    Normalize(jump, 0.8f);
    return ToClip("jump", jump);
}

AudioClipPtr Respawn() {
    constexpr float kLength = 0.9f;
    SoundBuffer whoosh = Noise(kLength, 31u);
    LowPass(whoosh, 2500.0f);
    HighPass(whoosh, 300.0f);
    ApplyEnvelope(whoosh, Envelope{0.35f, 0.1f, 0.6f, 0.45f});
    SoundBuffer back = whoosh;
    ApplyGain(back, 0.35f);
    const int notes[5] = {3, 7, 10, 15, 19};  // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) {
        float at = 0.09f * static_cast<float>(i);
        Overlay(back, BellNote(notes[i], kLength - at), at, 0.6f + 0.1f * static_cast<float>(i));
    }
    Normalize(back, 0.85f);
    return ToClip("respawn", back);
}

AudioClipPtr DoorOpen() {
    SoundBuffer door = Silence(0.6f);
    SoundBuffer latch = Tone(Waveform::Square, 2400.0f, 0.012f);
    HighPass(latch, 1500.0f);
    ApplyEnvelope(latch, Envelope{0.0005f, 0.004f, 0.3f, 0.006f});
    Overlay(door, latch, 0.0f, 0.5f);
    Overlay(door, Tick(0.02f, 41u, 2000.0f), 0.0f, 0.4f);
    // The hinge: a dull saw whose pitch sways as the door swings.
    SoundBuffer creak = Wobble(Waveform::Saw, 150.0f, 35.0f, 6.0f, 0.52f);
    LowPass(creak, 1500.0f);
    LowPass(creak, 1500.0f);
    ApplyEnvelope(creak, Envelope{0.08f, 0.1f, 0.8f, 0.15f});
    Overlay(door, creak, 0.06f, 0.7f);
    door.samples.resize(static_cast<size_t>(SampleCount(0.6f, door.sampleRate)));
    Normalize(door, 0.75f);
    return ToClip("door open", door);
}

AudioClipPtr DoorClose() {
    SoundBuffer door = Sweep(Waveform::Sine, 110.0f, 50.0f, 0.4f);
    ApplyEnvelope(door, Envelope{0.002f, 0.06f, 0.3f, 0.3f});
    SoundBuffer knock = Noise(0.08f, 51u);
    LowPass(knock, 600.0f);
    ApplyEnvelope(knock, Envelope{0.001f, 0.02f, 0.3f, 0.05f});
    Overlay(door, knock, 0.0f, 0.7f);
    Overlay(door, Tick(0.012f, 52u, 2500.0f), 0.05f, 0.35f);
    Normalize(door, 0.8f);
    return ToClip("door close", door);
}

// ---------------------------------------------------------------------------------------------
// Music. A track is a list of note events composed from the track's plan and seed; each distinct
// note (instrument, pitch, length) is rendered once and mixed in as often as it plays, wrapping
// at the loop's end so that notes ringing over it are heard at the start of the next pass.

namespace {

constexpr int kBeatsPerBar = 4;
constexpr int kEighthsPerBar = 8;
constexpr int kBarsPerPhrase = 4;

enum class Chord { C, Am, F, G, Em, Dm };

struct ChordShape {
    int bass;               // semitones from A4
    int pad[3];             // a close voicing around middle C
    std::vector<int> tones;  // its notes that lie in the C major pentatonic, as pitch classes (A = 0)
};

const ChordShape& Shape(Chord c) {
    static const ChordShape shapes[] = {
        {-21, {-9, -5, -2}, {3, 7, 10}},   // C: C4 E4 G4 over C3
        {-24, {-12, -9, -5}, {0, 3, 7}},   // Am: A3 C4 E4 over A2
        {-28, {-12, -9, -4}, {0, 3}},      // F: A3 C4 F4 over F2
        {-26, {-10, -7, -2}, {10, 5}},     // G: B3 D4 G4 over G2
        {-29, {-10, -5, -2}, {7, 10}},     // Em: B3 E4 G4 over E2
        {-19, {-12, -7, -4}, {5, 0}},      // Dm: A3 D4 F4 over D3
    };
    return shapes[static_cast<int>(c)];
}

int PitchClass(int semitone) { return ((semitone % 12) + 12) % 12; }

// The melody's notes: the C major pentatonic from G4 to D6.
constexpr int kScale[] = {-2, 0, 3, 5, 7, 10, 12, 15, 17};
constexpr int kScaleSize = static_cast<int>(sizeof(kScale) / sizeof(kScale[0]));

enum class Voice { Pad, Bass, Kalimba, Harp, Flute, Bell, Shaker };

struct Instrument {
    std::vector<Partial> partials;
    Envelope envelope;
    float ring;  // seconds a note sounds past its written length
};

const Instrument& InstrumentOf(Voice v) {
    static const Instrument pad{
        {{1.0f, 1.0f, 0.0f}, {1.004f, 0.6f, 0.0f}, {2.0f, 0.25f, 0.0f}, {2.997f, 0.1f, 0.0f}},
        {0.5f, 0.4f, 0.85f, 1.1f}, 1.2f};
    static const Instrument bass{{{1.0f, 1.0f, 1.2f}, {2.0f, 0.35f, 2.5f}, {3.0f, 0.12f, 4.0f}},
                                 {0.008f, 0.15f, 0.8f, 0.25f}, 0.2f};
    static const Instrument kalimba{
        {{1.0f, 1.0f, 3.0f}, {2.0f, 0.3f, 6.0f}, {3.0f, 0.1f, 9.0f}, {5.4f, 0.06f, 16.0f}},
        {0.003f, 0.05f, 1.0f, 0.2f}, 0.6f};
    static const Instrument harp{
        {{1.0f, 1.0f, 2.5f}, {2.0f, 0.45f, 4.0f}, {3.0f, 0.2f, 7.0f}, {4.0f, 0.1f, 10.0f}},
        {0.002f, 0.03f, 1.0f, 0.2f}, 0.7f};
    static const Instrument flute{{{1.0f, 1.0f, 0.0f}, {2.0f, 0.18f, 0.0f}, {3.0f, 0.07f, 0.0f}},
                                  {0.05f, 0.1f, 0.85f, 0.12f}, 0.0f};
    static const Instrument bell{kBell, {0.002f, 0.02f, 1.0f, 0.2f}, 0.5f};
    switch (v) {
        case Voice::Pad: return pad;
        case Voice::Bass: return bass;
        case Voice::Kalimba: return kalimba;
        case Voice::Harp: return harp;
        case Voice::Flute: return flute;
        case Voice::Bell:
        case Voice::Shaker: break;  // the shaker is noise, made apart
    }
    return bell;
}

struct TrackPlan {
    MusicTrackInfo info;
    Chord progression[4];  // one chord a bar, over and over
    Voice lead;
    const char* form;      // one letter a phrase: A B C melodies, a b c the same with another ending,
                           // '-' the band alone under a soft arpeggio
    bool shaker;
};

const TrackPlan& Plan(int index) {
    static const TrackPlan plans[kMusicTrackCount] = {
        {{"Morning Rows", 84, 32, 0x5EED0001u}, {Chord::C, Chord::Am, Chord::F, Chord::G}, Voice::Kalimba,
         "-AaB-ABa", false},
        {{"Sunny Patch", 100, 40, 0x5EED0002u}, {Chord::C, Chord::G, Chord::Am, Chord::F}, Voice::Harp,
         "-AaBA-CaBA", true},
        {{"Evening Dew", 72, 24, 0x5EED0003u}, {Chord::Am, Chord::F, Chord::C, Chord::G}, Voice::Flute, "-AB-aB",
         false},
    };
    if (index < 0 || index >= kMusicTrackCount) {
        Log::Warning("[SoundRecipes] no music track " + std::to_string(index) + "; playing track 0");
        index = 0;
    }
    return plans[index];
}

/// The composer's dice: SplitMix64, so a seed gives the same tune everywhere.
struct Dice {
    uint64_t state;
    explicit Dice(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

/// One melody note: start and length in eighths from the phrase's start, a place in kScale.
struct MelodyNote {
    int start;
    int length;
    int degree;
    float velocity;
};
using Phrase = std::vector<MelodyNote>;

int NearestChordTone(int degree, const ChordShape& chord) {
    int best = degree, bestDistance = 1000;
    for (int d = 0; d < kScaleSize; ++d) {
        bool tone = std::find(chord.tones.begin(), chord.tones.end(), PitchClass(kScale[d])) != chord.tones.end();
        // The nearest first; of two as near, the one nearer the middle, where the melody sings best.
        int distance = std::abs(d - degree) * 4 + std::abs(d - 4);
        if (tone && distance < bestDistance) {
            best = d;
            bestDistance = distance;
        }
    }
    return best;
}

/// Bar number bar of a phrase's melody, over chord; the phrase's last bar ends on a long note.
void ComposeBar(Phrase& phrase, int bar, const ChordShape& chord, bool last, Dice& dice, int& degree) {
    // Rhythms in eighths (negative: a rest); each fills a bar.
    static const std::vector<std::vector<int>> rhythms = {
        {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2}, {2, 2, 4}, {1, 1, 2, 4}, {6, 2}, {2, -2, 2, 2}, {3, 3, 2},
    };
    static const std::vector<std::vector<int>> endings = {{2, 2, 4}, {4, 4}, {8}, {3, 1, 4}};
    const std::vector<int>& rhythm = last ? endings[static_cast<size_t>(dice.Below(static_cast<int>(endings.size())))]
                                          : rhythms[static_cast<size_t>(dice.Below(static_cast<int>(rhythms.size())))];
    int at = bar * kEighthsPerBar;
    for (size_t i = 0; i < rhythm.size(); ++i) {
        int length = rhythm[i];
        if (length < 0) {
            at -= length;
            continue;
        }
        bool downbeat = at % kEighthsPerBar == 0;
        bool final = last && i + 1 == rhythm.size();
        // Strong places land on the chord; the others wander by steps.
        bool onChord = downbeat || final || (at % 2 == 0 && dice.Below(3) == 0);
        if (onChord) {
            degree = NearestChordTone(degree, chord);
        } else {
            static const int steps[] = {-2, -1, -1, 0, 1, 1, 2};
            int step = steps[dice.Below(7)];
            if (degree >= 7 && step > 0) step = -step;  // lean back towards the middle
            if (degree <= 1 && step < 0) step = -step;
            degree = std::clamp(degree + step, 0, kScaleSize - 1);
        }
        phrase.push_back(MelodyNote{at, length, degree, downbeat ? 1.0f : 0.8f});
        at += length;
    }
}

/// A four-bar phrase over the progression; variant gives the same phrase another last bar.
Phrase ComposePhrase(const TrackPlan& plan, uint32_t seed, int letter, bool variant) {
    Dice dice(static_cast<uint64_t>(seed) * 131u + static_cast<uint64_t>(letter));
    Phrase phrase;
    int degree = 4;  // E5
    for (int bar = 0; bar < kBarsPerPhrase; ++bar) {
        bool last = bar == kBarsPerPhrase - 1;
        if (last && variant) dice = Dice(static_cast<uint64_t>(seed) * 131u + static_cast<uint64_t>(letter) + 7777u);
        ComposeBar(phrase, bar, Shape(plan.progression[bar % 4]), last, dice, degree);
    }
    return phrase;
}

/// The notes of one track, each rendered the first time it is asked for.
class NoteCache {
public:
    explicit NoteCache(int eighth) : eighthSamples(eighth) {}

    /// The note of voice at pitch written eighths long (ringing on past that as the voice does).
    const SoundBuffer& Note(Voice voice, int pitch, int eighths) {
        auto key = std::make_tuple(static_cast<int>(voice), pitch, eighths);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        SoundBuffer n;
        if (voice == Voice::Shaker) {
            n = Noise(0.06f, 61u);
            HighPass(n, 4000.0f);
            ApplyEnvelope(n, Envelope{0.004f, 0.015f, 0.3f, 0.04f});
        } else {
            const Instrument& ins = InstrumentOf(voice);
            float written = static_cast<float>(eighths * eighthSamples) / static_cast<float>(kSynthSampleRate);
            // A held instrument lets go a little early so repeated notes stay apart.
            float seconds = ins.ring > 0.0f ? written + ins.ring : written * 0.95f;
            n = Additive(NoteFrequency(pitch), seconds, ins.partials);
            ApplyEnvelope(n, ins.envelope);
        }
        return cache.emplace(key, std::move(n)).first->second;
    }

private:
    int eighthSamples;
    std::map<std::tuple<int, int, int>, SoundBuffer> cache;
};

/// Adds layer x gain into into from sample at, lengthening into as needed.
void AddAt(SoundBuffer& into, const SoundBuffer& layer, size_t at, float gain) {
    if (into.samples.size() < at + layer.samples.size()) into.samples.resize(at + layer.samples.size(), 0.0f);
    float* out = into.samples.data() + at;
    for (size_t i = 0; i < layer.samples.size(); ++i) out[i] += gain * layer.samples[i];
}

}  // namespace

int MusicTrackInfo::samples() const {
    return beatsPerMinute > 0 ? beats() * (kSynthSampleRate * 60 / beatsPerMinute) : 0;
}

float MusicTrackInfo::seconds() const { return static_cast<float>(samples()) / static_cast<float>(kSynthSampleRate); }

MusicTrackInfo MusicTrackPlan(int index) { return Plan(index).info; }

AudioClipPtr MusicTrack(int index, uint32_t seed) {
    const TrackPlan& plan = Plan(index);
    if (seed == 0) seed = plan.info.seed;
    const size_t beat = static_cast<size_t>(kSynthSampleRate * 60 / plan.info.beatsPerMinute);  // whole samples
    const size_t eighth = beat / 2;
    const size_t bar = beat * kBeatsPerBar;
    const size_t phraseLength = bar * kBarsPerPhrase;
    NoteCache notes(static_cast<int>(eighth));

    // The band (pad, bass, shaker) plays the same four bars over and over, so one round of it is
    // mixed as a loop of its own, its ringing tails wrapped to its start, and laid end to end.
    SoundBuffer band;
    band.samples.assign(phraseLength, 0.0f);
    for (int b = 0; b < kBarsPerPhrase; ++b) {
        const ChordShape& chord = Shape(plan.progression[b]);
        size_t at = static_cast<size_t>(b) * bar;
        for (int p : chord.pad) OverlayWrapped(band, notes.Note(Voice::Pad, p, kEighthsPerBar), at, 0.1f);
        OverlayWrapped(band, notes.Note(Voice::Bass, chord.bass, 4), at, 0.3f);
        // Beat three: the root again, or its fifth every other bar for a little lift.
        int third = b % 2 == 1 ? chord.bass + 7 : chord.bass;
        OverlayWrapped(band, notes.Note(Voice::Bass, third, 4), at + 2 * beat, 0.24f);
        if (plan.shaker) {
            for (int e = 0; e < kEighthsPerBar; ++e) {
                OverlayWrapped(band, notes.Note(Voice::Shaker, 0, 1), at + static_cast<size_t>(e) * eighth,
                               e % 2 == 1 ? 0.05f : 0.03f);
            }
        }
    }
    SoundBuffer tune;
    tune.samples.reserve(static_cast<size_t>(plan.info.samples()));
    for (int b = 0; b < plan.info.bars; b += kBarsPerPhrase) {
        tune.samples.insert(tune.samples.end(), band.samples.begin(), band.samples.end());
    }

    // Each phrase of the form is mixed once and laid in wherever the form has it.
    const Voice lead = plan.lead;
    const float leadGain = lead == Voice::Flute ? 0.22f : 0.3f;
    std::map<char, SoundBuffer> phrases;
    auto phraseOf = [&](char letter) -> const SoundBuffer& {
        auto it = phrases.find(letter);
        if (it != phrases.end()) return it->second;
        SoundBuffer mix;
        if (letter == '-') {
            // The band alone: a soft bell arpeggio of each chord an octave up, on the beats.
            const int order[kBeatsPerBar] = {0, 1, 2, 1};
            for (int b = 0; b < kBarsPerPhrase; ++b) {
                const ChordShape& chord = Shape(plan.progression[b]);
                for (int q = 0; q < kBeatsPerBar; ++q) {
                    AddAt(mix, notes.Note(Voice::Bell, chord.pad[order[q]] + 12, 2),
                          static_cast<size_t>(b) * bar + static_cast<size_t>(q) * beat, q == 0 ? 0.12f : 0.09f);
                }
            }
        } else {
            bool variant = letter >= 'a' && letter <= 'c';
            int which = variant ? letter - 'a' : letter - 'A';
            if (which >= 0 && which <= 2) {
                for (const MelodyNote& n : ComposePhrase(plan, seed, which, variant)) {
                    AddAt(mix, notes.Note(lead, kScale[n.degree], n.length), static_cast<size_t>(n.start) * eighth,
                          leadGain * n.velocity);
                }
            }
        }
        return phrases.emplace(letter, std::move(mix)).first->second;
    };
    const int phraseCount = static_cast<int>(std::char_traits<char>::length(plan.form));
    for (int p = 0; p < phraseCount && p * kBarsPerPhrase < plan.info.bars; ++p) {
        OverlayWrapped(tune, phraseOf(plan.form[p]), static_cast<size_t>(p) * phraseLength);
    }

    Normalize(tune, 0.8f);
    return ToClip(std::string("music: ") + plan.info.name, std::move(tune));
}

SoundBank MakeSoundBank() {
    SoundBank bank;
    bank.click = ButtonClick();
    bank.purchase = PurchaseChime();
    bank.coin = CoinDing();
    bank.harvest = HarvestPluck();
    bank.pop = HarvestPop();
    bank.plant = Planting();
    bank.jump = Jump();
    bank.respawn = Respawn();
    bank.doorOpen = DoorOpen();
    bank.doorClose = DoorClose();
    for (int i = 0; i < kFootstepVariants; ++i) bank.footsteps.push_back(Footstep(static_cast<uint32_t>(i + 1)));
    for (int i = 0; i < kMusicTrackCount; ++i) bank.music.push_back(MusicTrack(i));
    return bank;
}

}  // namespace verdant::SoundRecipes
