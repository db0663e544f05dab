#include "platform/audio/SoundRecipes.h"

#include "platform/audio/SoundSynth.h"

#include <string>

namespace verdant::SoundRecipes {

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

}  // namespace verdant::SoundRecipes
