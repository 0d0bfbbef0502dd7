#include "music_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/clip_synth.h"

namespace qv {

namespace {

constexpr int BARS = 16;
constexpr int BEATS_PER_BAR = 4;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Hz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// One note of a part: where in its bar it starts and how long it lasts, in beats.
struct Note {
    float beat;
    float beats;
    int midi;
};

// A chord by its root (MIDI) and its quality.
enum class Quality { Major, Minor, Sus4 };
struct Chord {
    int root;
    Quality quality = Quality::Major;
    int Third() const { return root + (quality == Quality::Minor ? 3 : quality == Quality::Sus4 ? 5 : 4); }
    int Fifth() const { return root + 7; }
};

// The tracks of one piece, each a looping buffer, placed into a stereo pair.
class Band {
  public:
    explicit Band(float bpm) : beat_(60.0f / bpm), seconds_(BARS * BEATS_PER_BAR * beat_) {
        left_ = Track();
        right_ = Track();
    }

    float beat() const { return beat_; }
    // Seconds from the start of the loop to a beat of a bar.
    float At(int bar, float beat) const { return (bar * BEATS_PER_BAR + beat) * beat_; }

    ClipSynth Track() {
        ClipSynth s(seconds_, MusicPieces::SAMPLE_RATE, seed_++);
        s.Looping();
        return s;
    }
    // Adds a track at `gain`, panned from -1 (left) to 1 (right).
    void Place(const ClipSynth& track, float gain, float pan = 0.0f) {
        left_.Mix(track, gain * std::min(1.0f, 1.0f - pan));
        right_.Mix(track, gain * std::min(1.0f, 1.0f + pan));
    }
    std::shared_ptr<AudioClip> Build(const char* name, float peak) {
        // One gain for both sides, so the stereo picture stays as placed.
        const float top = std::max(left_.Peak(), right_.Peak());
        if (top > 0.0f) {
            left_.Normalize(peak * left_.Peak() / top);
            right_.Normalize(peak * right_.Peak() / top);
        }
        return left_.BuildStereo(name, right_);
    }

  private:
    float beat_;
    float seconds_;
    uint32_t seed_ = 17;
    ClipSynth left_{0.0f};
    ClipSynth right_{0.0f};
};

// --- instruments -------------------------------------------------------------------------------------------

void Kick(ClipSynth& s, float t, float amp) {
    s.Sweep(t, 0.16f, 160.0f, 46.0f, amp, Wave::Sine, Envelope{0.001f, 0.16f, 0.0f, 0.02f});
}

void Snare(ClipSynth& s, float t, float amp) {
    s.Noise(t, 0.16f, amp, Envelope{0.001f, 0.16f, 0.0f, 0.03f}, 6000.0f, 2500.0f);
    s.Sweep(t, 0.07f, 240.0f, 170.0f, amp * 0.6f, Wave::Triangle, Envelope::Pluck(0.07f));
}

// Hats and shakers go into a track that is high-passed as a whole.
void Hat(ClipSynth& s, float t, float amp, float length) {
    s.Noise(t, length, amp, Envelope{0.001f, length, 0.0f, 0.01f});
}

// A round bass: triangle with a little square for edge, low-passed as a track.
void Bass(ClipSynth& s, float t, float length, int midi, float amp) {
    Envelope env{0.004f, 0.18f, 0.65f, 0.05f};
    s.Tone(t, length, Hz(midi), amp, Wave::Triangle, env);
    s.Tone(t, length, Hz(midi), amp * 0.22f, Wave::Square, env);
}

// Electric-piano-like keys: a sine with a quickly fading bell an octave and a twelfth up.
void Keys(ClipSynth& s, float t, float length, int midi, float amp) {
    s.Tone(t, length, Hz(midi), amp, Wave::Sine, Envelope{0.003f, 0.9f, 0.35f, 0.35f});
    s.Tone(t, length, Hz(midi + 12), amp * 0.35f, Wave::Sine, Envelope{0.002f, 0.25f, 0.05f, 0.2f});
    s.Tone(t, length, Hz(midi + 19), amp * 0.12f, Wave::Sine, Envelope{0.002f, 0.12f, 0.0f, 0.1f});
}

// A slow pad of two slightly detuned saws, low-passed as a track.
void Pad(ClipSynth& s, float t, float length, int midi, float amp, float detuneCents) {
    Envelope env{0.6f, 0.4f, 0.8f, 0.9f};
    s.Tone(t, length, Hz(midi), amp, Wave::Saw, env);
    s.Tone(t, length, Hz(midi + detuneCents / 100.0f), amp, Wave::Saw, env);
}

// The melody voice: a soft triangle, a breath of its octave for presence and a sine an octave down for
// body. Triangles and sines only: their overtones fall fast enough not to fold back as grit.
void Lead(ClipSynth& s, float t, float length, int midi, float amp) {
    Envelope env{0.012f, 0.15f, 0.7f, 0.12f};
    s.Tone(t, length, Hz(midi), amp, Wave::Triangle, env);
    s.Tone(t, length, Hz(midi + 12), amp * 0.12f, Wave::Sine, env);
    s.Tone(t, length, Hz(midi - 12), amp * 0.25f, Wave::Sine, env);
}

// A pluck for arpeggios: triangle and its octave, dying away within the note.
void Pluck(ClipSynth& s, float t, float length, int midi, float amp) {
    Envelope env{0.002f, length, 0.0f, 0.04f};
    s.Tone(t, length, Hz(midi), amp, Wave::Triangle, env);
    s.Tone(t, length, Hz(midi + 12), amp * 0.3f, Wave::Sine, env);
}

// A chord tone moved into the octave from E3 up, so the keys move smoothly from chord to chord below the
// melody.
int Voiced(int midi) {
    constexpr int FLOOR = 52;
    return FLOOR + ((midi - FLOOR) % 12 + 12) % 12;
}

void Melody(Band& band, ClipSynth& lead, const std::vector<std::vector<Note>>& bars, float amp,
            float legato) {
    for (int bar = 0; bar < static_cast<int>(bars.size()); ++bar)
        for (const Note& n : bars[bar])
            Lead(lead, band.At(bar, n.beat), n.beats * band.beat() * legato, n.midi, amp);
}

// --- home: F major, relaxed --------------------------------------------------------------------------------

const Chord F{53}, Dm{50, Quality::Minor}, Bb{46}, C{48}, Am{45, Quality::Minor}, Csus{48, Quality::Sus4};

}  // namespace

std::shared_ptr<AudioClip> MusicPieces::Home() {
    Band band(96.0f);
    const float b = band.beat();
    // A: the tune stated and answered; B: it climbs, then walks home to the C that leads back to F.
    const Chord chords[BARS] = {F, Dm, Bb, C, F, Am, Bb, C, Dm, Bb, F, C, Bb, C, Am, Csus};
    const std::vector<std::vector<Note>> tune = {
        {{0, 1.5f, 69}, {1.5f, 0.5f, 72}, {2, 1, 77}, {3, 1, 76}},
        {{0, 1.5f, 74}, {1.5f, 0.5f, 72}, {2, 2, 69}},
        {{0, 1, 70}, {1, 1, 74}, {2, 1, 77}, {3, 0.5f, 76}, {3.5f, 0.5f, 74}},
        {{0, 3, 72}, {3, 1, 67}},
        {{0, 1.5f, 69}, {1.5f, 0.5f, 72}, {2, 1, 77}, {3, 1, 79}},
        {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 2, 72}},
        {{0, 1, 74}, {1, 1, 72}, {2, 1, 70}, {3, 1, 74}},
        {{0, 1, 67}, {1, 1, 69}, {2, 1, 70}, {3, 1, 72}},
        {{0, 2, 74}, {2, 1, 77}, {3, 1, 81}},
        {{0, 2, 79}, {2, 1, 77}, {3, 1, 74}},
        {{0, 1.5f, 72}, {1.5f, 0.5f, 74}, {2, 1, 77}, {3, 1, 81}},
        {{0, 3, 79}, {3, 1, 76}},
        {{0, 1, 77}, {1, 1, 74}, {2, 1, 70}, {3, 1, 74}},
        {{0, 1, 76}, {1, 1, 72}, {2, 1, 67}, {3, 1, 72}},
        {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 69}},
        {{0, 2, 67}, {2, 1, 65}, {3, 1, 67}},
    };

    ClipSynth drums = band.Track(), hats = band.Track(), bass = band.Track(), keys = band.Track(),
              padL = band.Track(), padR = band.Track(), lead = band.Track(), bells = band.Track();
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& c = chords[bar];
        const bool second = bar >= 8;
        // Drums: kick on 1 and 3 (and a lift on the "and" of 2 in the second half), a soft snare on 2 and 4,
        // hats on the eighths with the off-beats lighter.
        Kick(drums, band.At(bar, 0), 0.9f);
        Kick(drums, band.At(bar, 2), 0.75f);
        if (second || bar % 4 == 3) Kick(drums, band.At(bar, 2.5f), 0.45f);
        Snare(drums, band.At(bar, 1), 0.28f);
        Snare(drums, band.At(bar, 3), 0.32f);
        for (int e = 0; e < 8; ++e) Hat(hats, band.At(bar, e * 0.5f), e % 2 ? 0.16f : 0.26f, 0.035f);
        if (bar % 4 == 3) Hat(hats, band.At(bar, 3.5f), 0.2f, 0.2f);
        // Bass: root, its repeat, the fifth and a walk up the octave.
        const int root = c.root - 12;
        Bass(bass, band.At(bar, 0), 1.3f * b, root, 0.6f);
        Bass(bass, band.At(bar, 1.5f), 0.4f * b, root, 0.45f);
        Bass(bass, band.At(bar, 2), 0.9f * b, root + 7, 0.5f);
        Bass(bass, band.At(bar, 3), 0.4f * b, root + 12, 0.45f);
        Bass(bass, band.At(bar, 3.5f), 0.4f * b, root + 7, 0.4f);
        // Keys: the chord on 1, again on the "and" of 2, in close position just under the tune.
        for (int note : {Voiced(c.root), Voiced(c.Third()), Voiced(c.Fifth())}) {
            Keys(keys, band.At(bar, 0), 1.4f * b, note, 0.16f);
            Keys(keys, band.At(bar, 2.5f), 1.2f * b, note, 0.12f);
        }
        // Pad under the second half only: the piece opens up, then falls back to the tune's first shape.
        if (second)
            for (int note : {c.root, c.Third(), c.Fifth() + 12}) {
                Pad(padL, band.At(bar, 0), 3.6f * b, note + 12, 0.05f, 7.0f);
                Pad(padR, band.At(bar, 0), 3.6f * b, note + 12, 0.05f, -6.0f);
            }
        // Bells: a chord tone high up on the fourth beat of every other bar, answering the tune.
        if (bar % 2 == 1) Keys(bells, band.At(bar, 3.5f), 0.4f * b, c.Fifth() + 36, 0.07f);
    }
    Melody(band, lead, tune, 0.24f, 0.92f);

    // Filters twice over for a steeper slope: soft saws, a bass without buzz.
    hats.HighPass(6000.0f);
    bass.LowPass(700.0f).LowPass(700.0f);
    padL.LowPass(1300.0f).LowPass(1300.0f);
    padR.LowPass(1300.0f).LowPass(1300.0f);
    lead.Echo(0.75f * b, 0.3f, 0.35f);
    keys.Echo(1.5f * b, 0.22f, 0.25f);
    bells.Echo(0.75f * b, 0.45f, 0.6f);

    band.Place(drums, 1.0f);
    band.Place(hats, 0.8f, 0.3f);
    band.Place(bass, 1.0f);
    band.Place(keys, 0.9f, -0.25f);
    band.Place(padL, 1.0f, -0.8f);
    band.Place(padR, 1.0f, 0.8f);
    band.Place(lead, 1.0f, 0.05f);
    band.Place(bells, 0.9f, 0.5f);
    return band.Build("music_home", 0.5f);
}

// --- ride: A minor, driving
// ----------------------------------------------------------------------------------

std::shared_ptr<AudioClip> MusicPieces::Ride() {
    Band band(132.0f);
    const float b = band.beat();
    const Chord Am2{45, Quality::Minor}, F2{41}, C2{48}, G2{43}, Em2{40, Quality::Minor}, E2{40};
    // A: a riff over Am F C G twice; B: higher, over F G Em Am, then F G and the E that pulls back to Am.
    const Chord chords[BARS] = {Am2, F2, C2, G2, Am2, F2, C2, G2, F2, G2, Em2, Am2, F2, G2, E2, E2};
    const std::vector<std::vector<Note>> riff = {
        {{0, 1, 69}, {1, 0.5f, 72}, {1.5f, 0.5f, 76}, {2, 1, 74}, {3, 1, 72}},
        {{0, 1, 69}, {1, 0.5f, 72}, {1.5f, 0.5f, 77}, {2, 1, 76}, {3, 1, 72}},
        {{0, 1, 67}, {1, 0.5f, 72}, {1.5f, 0.5f, 76}, {2, 1, 79}, {3, 0.5f, 77}, {3.5f, 0.5f, 76}},
        {{0, 2, 74}, {2, 1, 71}, {3, 1, 67}},
        {{0, 1, 69}, {1, 0.5f, 72}, {1.5f, 0.5f, 76}, {2, 1, 74}, {3, 1, 72}},
        {{0, 1, 69}, {1, 0.5f, 72}, {1.5f, 0.5f, 77}, {2, 1, 76}, {3, 1, 72}},
        {{0, 1, 76}, {1, 0.5f, 77}, {1.5f, 0.5f, 79}, {2, 2, 79}},
        {{0, 3, 74}, {3, 1, 71}},
        {{0, 1.5f, 81}, {1.5f, 0.5f, 79}, {2, 1, 77}, {3, 1, 72}},
        {{0, 1.5f, 83}, {1.5f, 0.5f, 81}, {2, 1, 79}, {3, 1, 74}},
        {{0, 1, 76}, {1, 1, 79}, {2, 1, 83}, {3, 1, 79}},
        {{0, 2, 81}, {2, 1, 76}, {3, 1, 72}},
        {{0, 1, 77}, {1, 1, 81}, {2, 1, 84}, {3, 1, 81}},
        {{0, 1, 79}, {1, 1, 83}, {2, 1, 86}, {3, 1, 83}},
        {{0, 1.5f, 68}, {1.5f, 0.5f, 71}, {2, 1, 76}, {3, 1, 80}},
        {{0, 2, 76}, {2, 1, 74}, {3, 1, 71}},
    };

    ClipSynth drums = band.Track(), hats = band.Track(), bass = band.Track(), arp = band.Track(),
              padL = band.Track(), padR = band.Track(), lead = band.Track();
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& c = chords[bar];
        const bool second = bar >= 8;
        // Four on the floor, snare on 2 and 4, sixteenth hats with the beat accented, an open hat on every
        // off-beat; a snare run into each half.
        for (int beat = 0; beat < 4; ++beat) Kick(drums, band.At(bar, static_cast<float>(beat)), 0.85f);
        Snare(drums, band.At(bar, 1), 0.42f);
        Snare(drums, band.At(bar, 3), 0.45f);
        if (bar == 7 || bar == 15)
            for (int k = 0; k < 4; ++k) Snare(drums, band.At(bar, 3.0f + k * 0.25f), 0.2f + 0.06f * k);
        for (int s16 = 0; s16 < 16; ++s16) {
            const bool onBeat = s16 % 4 == 0, offBeat = s16 % 4 == 2;
            Hat(hats, band.At(bar, s16 * 0.25f), onBeat ? 0.2f : 0.12f, offBeat ? 0.12f : 0.025f);
        }
        if (bar == 0 || bar == 8) Hat(hats, band.At(bar, 0), 0.35f, 1.6f);  // a cymbal to open each half
        // Bass: driving eighths on the root, the octave on the off-beat of 2 and 4.
        const int root = c.root - 12;
        for (int e = 0; e < 8; ++e)
            Bass(bass, band.At(bar, e * 0.5f), 0.42f * b, (e == 3 || e == 7) ? root + 12 : root,
                 e % 2 ? 0.42f : 0.55f);
        // Arpeggio: the chord up and down in sixteenths, an octave above the melody's floor.
        const int up[4] = {c.root + 12, c.Third() + 12, c.Fifth() + 12, c.root + 24};
        for (int s16 = 0; s16 < 16; ++s16) {
            const int step = s16 % 8 < 4 ? s16 % 4 : 3 - s16 % 4;
            Pluck(arp, band.At(bar, s16 * 0.25f), 0.18f * b, up[step], s16 % 4 == 0 ? 0.13f : 0.09f);
        }
        // Pad: held chord, thicker in the second half.
        const float padAmp = second ? 0.05f : 0.035f;
        for (int note : {c.root + 12, c.Third() + 12, c.Fifth() + 12}) {
            Pad(padL, band.At(bar, 0), 3.7f * b, note, padAmp, 8.0f);
            Pad(padR, band.At(bar, 0), 3.7f * b, note, padAmp, -7.0f);
        }
    }
    Melody(band, lead, riff, 0.22f, 0.85f);

    hats.HighPass(7000.0f);
    bass.LowPass(800.0f).LowPass(800.0f);
    arp.LowPass(2200.0f).Echo(0.75f * b, 0.35f, 0.4f);
    padL.LowPass(1600.0f).LowPass(1600.0f);
    padR.LowPass(1600.0f).LowPass(1600.0f);
    lead.Echo(0.75f * b, 0.28f, 0.3f);

    band.Place(drums, 1.0f);
    band.Place(hats, 0.8f, -0.3f);
    band.Place(bass, 1.0f);
    band.Place(arp, 0.8f, 0.35f);
    band.Place(padL, 1.0f, -0.8f);
    band.Place(padR, 1.0f, 0.8f);
    band.Place(lead, 1.0f, -0.05f);
    return band.Build("music_ride", 0.5f);
}

}  // namespace qv
