/*
 * Builds sounds by adding tones, sweeps and noise into one float buffer of fixed length, shaping
 * that buffer and copying it into a clip. Each call works on the buffer at once and returns the
 * synth for chaining, so order matters: Looping has to come before the sounds and filters that
 * should wrap round, and Normalize after whatever changes the level. Noise calls share one
 * generator state, so swapping two of them changes the result.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace qv {

namespace {
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

float Oscillate(Wave wave, float phase) {  // phase in cycles, 0..1
    switch (wave) {
        case Wave::Sine:
            return std::sin(TAU * phase);
        case Wave::Triangle:
            // Rises from -1 at phase 0 through 0 at a quarter to 1 at half a cycle, then falls
            // back.
            return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}
}  // namespace

// Gives the gain at t seconds into a note held for length seconds. With attack 0.1, decay 0.2 and
// sustain 0.5, t = 0.2 is halfway down the decay: 0.5 + 0.5 × 0.25 = 0.625. If the note ends there
// with a release of 0.4, t = 0.4 gives half of that, 0.3125.
float Envelope::At(float t, float length) const {
    if (t < 0.0f) return 0.0f;
    // Level at the moment the release starts, so a short note releases from wherever it got to.
    auto held = [this](float u) {
        if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
        u -= attack;
        // u is at least 0 here, so a decay of 0 goes straight to the sustain level and is never
        // divided by.
        if (u < decay) {
            float k = u / decay;
            // Squared fall: percussive without a corner at the end of the decay.
            return sustain + (1.0f - sustain) * (1.0f - k) * (1.0f - k);
        }
        return sustain;
    };
    if (t < length) return held(t);
    if (release <= 0.0f) return 0.0f;
    float r = (t - length) / release;
    return r >= 1.0f ? 0.0f : held(length) * (1.0f - r);
}

// The length is rounded to the nearest sample. samples_ is sized from sampleRate_, which therefore
// has to be declared before it in the class. A zero seed becomes 1 because xorshift never leaves
// zero.
ClipSynth::ClipSynth(float seconds, int sampleRate, uint32_t noiseSeed)
    : sampleRate_(std::max(1, sampleRate)),
      samples_(static_cast<size_t>(std::max(0.0f, seconds) * sampleRate_ + 0.5f), 0.0f),
      noiseState_(noiseSeed ? noiseSeed : 1u) {}

float ClipSynth::NextNoise() {
    // xorshift32: deterministic, so a synthesized clip is the same on every run.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    // Maps the 32-bit state onto -1..1: a state of 2^31 gives 0 and 3 × 2^30 gives 0.5.
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

// Turns a start position into a buffer index, with npos meaning there is nothing to write. In a
// buffer of 1000 samples, 1200 becomes 200 when looping and npos otherwise.
size_t ClipSynth::FirstIndex(size_t first) const {
    const size_t n = samples_.size();
    if (n == 0) return std::string::npos;
    if (looping_) return first % n;
    return first < n ? first : std::string::npos;
}

size_t ClipSynth::NextIndex(size_t at) const {
    if (++at < samples_.size()) return at;
    return looping_ ? 0 : std::string::npos;
}

void ClipSynth::AddOscillator(float start, float length, float fromHz, float toHz, float amp, Wave wave,
                              const Envelope& env) {
    const float total = length + std::max(0.0f, env.release);
    const size_t first = static_cast<size_t>(std::max(0.0f, start) * sampleRate_);
    const size_t count = static_cast<size_t>(total * sampleRate_);
    // A glide needs both frequencies above zero; otherwise fromHz is held throughout.
    const float ratio = fromHz > 0.0f && toHz > 0.0f ? toHz / fromHz : 1.0f;
    const bool gliding = ratio != 1.0f;
    float phase = 0.0f;
    size_t at = FirstIndex(first);
    // The limit of one buffer length keeps a long sound in a looping clip from going round again
    // over itself.
    for (size_t i = 0; i < count && i < samples_.size() && at != std::string::npos; ++i, at = NextIndex(at)) {
        float t = static_cast<float>(i) / sampleRate_;
        float hz = fromHz;
        if (gliding) {
            float k = length > 0.0f ? std::min(1.0f, t / length) : 1.0f;
            // Glides by equal ratios, as pitch is heard: from 200 to 800 Hz the midpoint is 400.
            // Through the release k stays at 1, holding toHz.
            hz = fromHz * std::pow(ratio, k);
        }
        samples_[at] += amp * env.At(t, length) * Oscillate(wave, phase);
        // Phase is summed step by step, so a changing frequency bends the wave without a jump.
        phase += hz / sampleRate_;
        if (phase >= 1.0f) phase -= std::floor(phase);
    }
}

ClipSynth& ClipSynth::Tone(float start, float length, float hz, float amp, Wave wave, Envelope env) {
    AddOscillator(start, length, hz, hz, amp, wave, env);
    return *this;
}

ClipSynth& ClipSynth::Sweep(float start, float length, float fromHz, float toHz, float amp, Wave wave,
                            Envelope env) {
    AddOscillator(start, length, fromHz, toHz, amp, wave, env);
    return *this;
}

// With fromHz at 0 or below the noise stays unfiltered; with only toHz so, the cut-off stays at
// fromHz.
ClipSynth& ClipSynth::Noise(float start, float length, float amp, Envelope env, float fromHz, float toHz) {
    const float total = length + std::max(0.0f, env.release);
    const size_t first = static_cast<size_t>(std::max(0.0f, start) * sampleRate_);
    const size_t count = static_cast<size_t>(total * sampleRate_);
    float low = 0.0f;
    size_t at = FirstIndex(first);
    for (size_t i = 0; i < count && i < samples_.size() && at != std::string::npos; ++i, at = NextIndex(at)) {
        float t = static_cast<float>(i) / sampleRate_;
        float n = NextNoise();
        if (fromHz > 0.0f) {
            float k = length > 0.0f ? std::min(1.0f, t / length) : 1.0f;
            float hz = toHz > 0.0f ? fromHz * std::pow(toHz / fromHz, k) : fromHz;
            // One-pole low-pass; its coefficient from the cut-off by the matched-z rule.
            float a = 1.0f - std::exp(-TAU * hz / sampleRate_);
            low += a * (n - low);
            // A coefficient of 0.25 gives a gain of 2; below 0.0625 the cap of 4 takes over.
            n = low * std::min(4.0f, 1.0f / std::sqrt(std::max(a, 1e-4f)));  // keep loudness across cut-offs
        }
        samples_[at] += amp * env.At(t, length) * n;
    }
    return *this;
}

float ClipSynth::Peak() const {
    float current = 0.0f;
    for (float s : samples_) current = std::max(current, std::fabs(s));
    return current;
}

// Silence is left alone, as there is no peak to divide by.
ClipSynth& ClipSynth::Normalize(float peak) {
    const float current = Peak();
    if (current > 0.0f)
        for (float& s : samples_) s *= peak / current;
    return *this;
}

// Affects later calls only; sounds already added are not wrapped round.
ClipSynth& ClipSynth::Looping(bool looping) {
    looping_ = looping;
    return *this;
}

std::vector<float> ClipSynth::LowPassed(float hz) const {
    std::vector<float> out(samples_.size());
    if (samples_.empty()) return out;
    const float a = 1.0f - std::exp(-TAU * std::max(1.0f, hz) / sampleRate_);
    float low = 0.0f;
    // A circle has no first sample: one pass round it settles the filter, the second is kept.
    for (int pass = looping_ ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < samples_.size(); ++i) {
            low += a * (samples_[i] - low);
            if (pass == 1) out[i] = low;
        }
    return out;
}

ClipSynth& ClipSynth::LowPass(float hz) {
    samples_ = LowPassed(hz);
    return *this;
}

// What the low-pass would keep is taken away, leaving the part above the cut-off.
ClipSynth& ClipSynth::HighPass(float hz) {
    std::vector<float> low = LowPassed(hz);
    for (size_t i = 0; i < samples_.size(); ++i) samples_[i] -= low[i];
    return *this;
}

// With a delay of 100 samples, feedback 0.5 and wet 0.4, a lone 1 at the start adds 0.2 at 100 and
// 0.1 at 200. A delay of zero, or one as long as the buffer, changes nothing.
ClipSynth& ClipSynth::Echo(float delaySeconds, float feedback, float wet) {
    const size_t n = samples_.size();
    const size_t delay = static_cast<size_t>(std::max(0.0f, delaySeconds) * sampleRate_);
    if (n == 0 || delay == 0 || delay >= n) return *this;
    // echoes[i] = feedback × (dry + echoes) one delay earlier; round a circle twice so the tail of the end
    // sounds at the start.
    std::vector<float> echoes(n, 0.0f);
    for (int pass = looping_ ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            if (i < delay && !looping_) continue;
            const size_t from = (i + n - delay) % n;
            echoes[i] = feedback * (samples_[from] + echoes[from]);
        }
    // Added only once the echoes are complete, since the loop above has to read the dry samples.
    for (size_t i = 0; i < n; ++i) samples_[i] += wet * echoes[i];
    return *this;
}

// Adds from the first sample up to the shorter length. Sample rates are not compared, so both
// should have the same one.
ClipSynth& ClipSynth::Mix(const ClipSynth& other, float gain) {
    const size_t n = std::min(samples_.size(), other.samples_.size());
    for (size_t i = 0; i < n; ++i) samples_[i] += gain * other.samples_[i];
    return *this;
}

// This synth is the left channel and gives the rate for both. Samples alternate, so frame 3 lands
// in out[6] and out[7], and the longer side is cut to the shorter.
std::shared_ptr<AudioClip> ClipSynth::BuildStereo(std::string name, const ClipSynth& right) const {
    const size_t n = std::min(samples_.size(), right.samples_.size());
    std::vector<float> out(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = std::clamp(samples_[i], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(right.samples_[i], -1.0f, 1.0f);
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate_, 2, std::move(out));
}

// Works on a copy, so the synth can go on being changed. Peaks beyond 1 are cut flat here unless
// Normalize has brought them down.
std::shared_ptr<AudioClip> ClipSynth::Build(std::string name) const {
    std::vector<float> out(samples_);
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(std::move(name), sampleRate_, 1, std::move(out));
}

}  // namespace qv
