// Builds clips from small generators at start-up, so the game ships its sound effects and music as code:
// tones, sweeps and noise bursts with attack-decay-sustain-release envelopes, added into one mono buffer.
//
//   auto coin = ClipSynth(0.35f).Tone(0.0f, 0.08f, 988.0f, 0.4f, Wave::Square)
//                               .Tone(0.08f, 0.25f, 1319.0f, 0.4f, Wave::Square)
//                               .Build("coin");
//
// Times are seconds from the start of the clip; a layer that runs past the end is cut at the end, or, in a
// looping buffer (music), carried round to the start, so that the loop point is seamless: the notes that
// ring across it, the echoes and the filters' state all continue on the other side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace qv {

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, decay and release in seconds; sustain as a fraction of the peak. The release starts at the end of
// the layer's length, so a layer sounds for length + release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
    // A percussive shape: instant attack, exponential-looking fall over `decay` seconds.
    static Envelope Pluck(float decay) { return Envelope{0.002f, decay, 0.0f, 0.01f}; }
    float At(float t, float length) const;
};

class ClipSynth {
  public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    explicit ClipSynth(float seconds, int sampleRate = DEFAULT_SAMPLE_RATE, uint32_t noiseSeed = 1);

    // A steady tone.
    ClipSynth& Tone(float start, float length, float hz, float amp, Wave wave = Wave::Sine,
                    Envelope env = {});
    // A tone whose pitch glides exponentially from fromHz to toHz over the layer.
    ClipSynth& Sweep(float start, float length, float fromHz, float toHz, float amp, Wave wave = Wave::Sine,
                     Envelope env = {});
    // White noise through a one-pole low-pass whose cut-off glides from fromHz to toHz (0 leaves it open).
    ClipSynth& Noise(float start, float length, float amp, Envelope env = {}, float fromHz = 0.0f,
                     float toHz = 0.0f);
    // Scales the whole buffer so its peak is `peak` (a silent buffer stays silent).
    ClipSynth& Normalize(float peak);

    // Layers and effects added from now on wrap round the end of the buffer (see above).
    ClipSynth& Looping(bool looping = true);
    bool looping() const { return looping_; }
    // One-pole filters over the whole buffer (a looping buffer is filtered as a circle).
    ClipSynth& LowPass(float hz);
    ClipSynth& HighPass(float hz);
    // A feedback echo over the whole buffer: repeats every `delaySeconds`, each `feedback` times the last,
    // added at `wet`.
    ClipSynth& Echo(float delaySeconds, float feedback, float wet);
    // Adds another buffer of the same rate into this one at `gain` (the shorter length wins).
    ClipSynth& Mix(const ClipSynth& other, float gain = 1.0f);

    // The largest absolute sample value.
    float Peak() const;
    float seconds() const { return static_cast<float>(samples_.size()) / sampleRate_; }
    int sampleRate() const { return sampleRate_; }
    // The finished mono clip (samples clamped to -1..1).
    std::shared_ptr<AudioClip> Build(std::string name) const;
    // A stereo clip with this buffer on the left and `right` on the right (the shorter length wins).
    std::shared_ptr<AudioClip> BuildStereo(std::string name, const ClipSynth& right) const;

  private:
    float NextNoise();
    void AddOscillator(float start, float length, float fromHz, float toHz, float amp, Wave wave,
                       const Envelope& env);
    // Where a layer starting at sample `first` writes, and the sample after `at`: carried round the end of a
    // looping buffer, npos past the end of a plain one.
    size_t FirstIndex(size_t first) const;
    size_t NextIndex(size_t at) const;
    // Runs a one-pole low-pass over the buffer; returns the low-passed copy (the buffer is untouched).
    std::vector<float> LowPassed(float hz) const;

    int sampleRate_;
    std::vector<float> samples_;
    uint32_t noiseState_;
    bool looping_ = false;
};

}  // namespace qv
