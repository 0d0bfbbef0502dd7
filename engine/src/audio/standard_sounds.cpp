#include "standard_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/clip_synth.h"
#include "music_pieces.h"

namespace qv {

namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Note(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

}  // namespace

std::shared_ptr<AudioClip> StandardSounds::Click() {
    return ClipSynth(0.06f)
        .Tone(0.0f, 0.004f, 2200.0f, 0.5f, Wave::Sine, Envelope{0.0005f, 0.0f, 1.0f, 0.03f})
        .Noise(0.0f, 0.003f, 0.25f, Envelope{0.0005f, 0.0f, 1.0f, 0.01f}, 6000.0f)
        .Normalize(0.6f)
        .Build("click");
}

std::shared_ptr<AudioClip> StandardSounds::Coin() {
    Envelope ring{0.002f, 0.25f, 0.15f, 0.1f};
    return ClipSynth(0.45f)
        .Tone(0.0f, 0.07f, Note(83), 0.3f, Wave::Square, Envelope{0.002f, 0.0f, 1.0f, 0.01f})
        .Tone(0.07f, 0.25f, Note(88), 0.3f, Wave::Square, ring)
        .Tone(0.07f, 0.25f, Note(100), 0.08f, Wave::Sine, ring)
        .Normalize(0.55f)
        .Build("coin");
}

std::shared_ptr<AudioClip> StandardSounds::Crash() {
    // Metal and body on the ground: a noise burst that darkens, a thump, and a couple of rattles.
    return ClipSynth(0.9f, ClipSynth::DEFAULT_SAMPLE_RATE, 7)
        .Noise(0.0f, 0.5f, 0.8f, Envelope{0.001f, 0.4f, 0.0f, 0.2f}, 6000.0f, 400.0f)
        .Sweep(0.0f, 0.2f, 120.0f, 40.0f, 0.7f, Wave::Sine, Envelope::Pluck(0.2f))
        .Noise(0.18f, 0.06f, 0.3f, Envelope::Pluck(0.06f), 3000.0f)
        .Noise(0.33f, 0.05f, 0.2f, Envelope::Pluck(0.05f), 2500.0f)
        .Tone(0.0f, 0.3f, 430.0f, 0.08f, Wave::Square, Envelope::Pluck(0.3f))
        .Normalize(0.8f)
        .Build("crash");
}

std::shared_ptr<AudioClip> StandardSounds::Explosion() {
    return ClipSynth(1.6f, ClipSynth::DEFAULT_SAMPLE_RATE, 11)
        .Noise(0.0f, 1.2f, 0.9f, Envelope{0.002f, 1.0f, 0.0f, 0.3f}, 3000.0f, 150.0f)
        .Sweep(0.0f, 0.6f, 90.0f, 28.0f, 0.9f, Wave::Sine, Envelope{0.002f, 0.55f, 0.0f, 0.1f})
        .Noise(0.0f, 0.04f, 0.5f, Envelope::Pluck(0.04f))
        .Normalize(0.9f)
        .Build("explosion");
}

std::shared_ptr<AudioClip> StandardSounds::Whoosh() {
    // Air past the helmet: band of noise that opens and closes with a swell.
    return ClipSynth(1.0f, ClipSynth::DEFAULT_SAMPLE_RATE, 3)
        .Noise(0.0f, 0.45f, 0.6f, Envelope{0.35f, 0.1f, 0.8f, 0.5f}, 300.0f, 2400.0f)
        .Noise(0.45f, 0.5f, 0.45f, Envelope{0.01f, 0.0f, 1.0f, 0.05f}, 2400.0f, 300.0f)
        .Normalize(0.5f)
        .Build("whoosh");
}

std::shared_ptr<AudioClip> StandardSounds::Flip() {
    // A bright rising arpeggio for a landed flip.
    ClipSynth s(0.7f);
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.Tone(i * 0.07f, 0.09f, Note(notes[i]), 0.3f, Wave::Square, Envelope{0.003f, 0.06f, 0.4f, 0.15f});
    s.Tone(0.28f, 0.2f, Note(96), 0.12f, Wave::Sine, Envelope{0.003f, 0.2f, 0.2f, 0.15f});
    return s.Normalize(0.55f).Build("flip");
}

std::shared_ptr<AudioClip> StandardSounds::Jingle() {
    // The victory fanfare: up the major chord and a held tonic with its fifth.
    ClipSynth s(2.0f);
    const int notes[6] = {67, 72, 76, 79, 76, 79};
    const float at[6] = {0.0f, 0.14f, 0.28f, 0.42f, 0.62f, 0.76f};
    for (int i = 0; i < 6; ++i) {
        s.Tone(at[i], 0.12f, Note(notes[i]), 0.25f, Wave::Square, Envelope{0.004f, 0.08f, 0.5f, 0.08f});
        s.Tone(at[i], 0.12f, Note(notes[i] - 12), 0.15f, Wave::Triangle,
               Envelope{0.004f, 0.08f, 0.5f, 0.08f});
    }
    for (int n : {84, 79, 76, 60})
        s.Tone(0.95f, 0.6f, Note(n), n == 60 ? 0.25f : 0.15f, n == 60 ? Wave::Triangle : Wave::Square,
               Envelope{0.01f, 0.2f, 0.6f, 0.4f});
    return s.Normalize(0.6f).Build("jingle");
}

std::shared_ptr<AudioClip> StandardSounds::Star(int stars) {
    // A bell for each star as it lands, a step up the major chord per star: the third star rings highest.
    const int notes[3] = {76, 79, 84};
    const int n = notes[std::clamp(stars, 1, 3) - 1];
    Envelope ring{0.002f, 0.5f, 0.0f, 0.2f};
    return ClipSynth(0.9f)
        .Tone(0.0f, 0.5f, Note(n), 0.4f, Wave::Sine, ring)
        .Tone(0.0f, 0.5f, Note(n + 12), 0.15f, Wave::Sine, Envelope{0.002f, 0.25f, 0.0f, 0.1f})
        .Tone(0.0f, 0.5f, Note(n + 19), 0.06f, Wave::Sine, Envelope{0.002f, 0.12f, 0.0f, 0.05f})
        .Tone(0.0f, 0.06f, Note(n), 0.12f, Wave::Square, Envelope::Pluck(0.06f))
        .Normalize(0.55f)
        .Build("star" + std::to_string(std::clamp(stars, 1, 3)));
}

std::shared_ptr<AudioClip> StandardSounds::Lose() {
    // The crash sting: a falling minor line over a low held note, short and soft, so it does not nag.
    ClipSynth s(1.6f);
    const int notes[4] = {69, 68, 67, 66};
    for (int i = 0; i < 4; ++i)
        s.Tone(i * 0.18f, i == 3 ? 0.5f : 0.14f, Note(notes[i]), 0.25f, Wave::Triangle,
               Envelope{0.005f, 0.1f, 0.6f, i == 3 ? 0.5f : 0.06f});
    s.Tone(0.0f, 1.0f, Note(45), 0.22f, Wave::Triangle, Envelope{0.01f, 0.4f, 0.5f, 0.4f});
    s.Tone(0.54f, 0.5f, Note(54), 0.1f, Wave::Square, Envelope{0.01f, 0.2f, 0.4f, 0.4f});
    return s.LowPass(2500.0f).Normalize(0.5f).Build("lose");
}

std::shared_ptr<AudioClip> StandardSounds::Checkpoint() {
    // Passing a flag: a quick rising fourth, bright and short enough to ride over the engine.
    Envelope ring{0.002f, 0.3f, 0.0f, 0.15f};
    return ClipSynth(0.6f)
        .Tone(0.0f, 0.08f, Note(79), 0.3f, Wave::Triangle, Envelope{0.002f, 0.06f, 0.3f, 0.05f})
        .Tone(0.08f, 0.3f, Note(84), 0.35f, Wave::Triangle, ring)
        .Tone(0.08f, 0.3f, Note(96), 0.1f, Wave::Sine, ring)
        .Normalize(0.5f)
        .Build("checkpoint");
}

std::shared_ptr<AudioClip> StandardSounds::Spin() {
    // The lucky wheel's pointer clicking over the pegs, quick at first and slowing as the wheel runs down.
    ClipSynth s(4.6f, ClipSynth::DEFAULT_SAMPLE_RATE, 13);
    float t = 0.0f, gap = 0.045f;
    for (int peg = 0; t < 4.3f; ++peg) {
        s.Tone(t, 0.012f, peg % 2 ? 1950.0f : 2100.0f, 0.3f, Wave::Square, Envelope::Pluck(0.02f));
        s.Noise(t, 0.01f, 0.25f, Envelope::Pluck(0.012f), 5000.0f);
        t += gap;
        gap *= 1.045f;
    }
    return s.LowPass(6000.0f).Normalize(0.45f).Build("spin");
}

std::shared_ptr<AudioClip> StandardSounds::EngineStart() {
    // Starter whine, then the engine catches with a rising thump.
    return ClipSynth(1.2f, ClipSynth::DEFAULT_SAMPLE_RATE, 5)
        .Sweep(0.0f, 0.35f, 180.0f, 260.0f, 0.15f, Wave::Saw, Envelope{0.02f, 0.0f, 1.0f, 0.05f})
        .Sweep(0.3f, 0.6f, 25.0f, 60.0f, 0.6f, Wave::Saw, Envelope{0.01f, 0.2f, 0.6f, 0.3f})
        .Sweep(0.3f, 0.6f, 50.0f, 120.0f, 0.25f, Wave::Square, Envelope{0.01f, 0.2f, 0.5f, 0.3f})
        .Noise(0.3f, 0.5f, 0.15f, Envelope{0.01f, 0.3f, 0.3f, 0.2f}, 900.0f)
        .Normalize(0.6f)
        .Build("engine_start");
}

std::shared_ptr<AudioClip> StandardSounds::EngineFinish() {
    // Two blips of the throttle at the line.
    ClipSynth s(1.3f, ClipSynth::DEFAULT_SAMPLE_RATE, 9);
    for (float t : {0.0f, 0.45f}) {
        s.Sweep(t, 0.3f, 60.0f, 200.0f, 0.5f, Wave::Saw, Envelope{0.02f, 0.1f, 0.8f, 0.35f});
        s.Sweep(t, 0.3f, 120.0f, 400.0f, 0.2f, Wave::Square, Envelope{0.02f, 0.1f, 0.6f, 0.35f});
        s.Noise(t, 0.3f, 0.1f, Envelope{0.02f, 0.1f, 0.6f, 0.3f}, 1500.0f);
    }
    return s.Normalize(0.6f).Build("engine_finish");
}

std::shared_ptr<AudioClip> StandardSounds::MusicHome() {
    return MusicPieces::Home();
}

std::shared_ptr<AudioClip> StandardSounds::MusicRide() {
    return MusicPieces::Ride();
}

std::vector<std::shared_ptr<AudioClip>> StandardSounds::Make() {
    return {Click(),      Coin(),        Crash(),        Explosion(), Whoosh(),   Flip(),
            Jingle(),     Star(1),       Star(2),        Star(3),     Lose(),     Spin(),
            Checkpoint(), EngineStart(), EngineFinish(), MusicHome(), MusicRide()};
}

}  // namespace qv
