#include "engine/audio/engine_sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {
constexpr double PI = std::numbers::pi;

// Harmonic weights of the firing frequency at idle (dark, thumping) and at the top of the rev range
// (buzzing). The sound blends between the two by brightness, sample by sample.
constexpr float DARK[EngineSoundSynth::HARMONICS] = {1.0f, 0.55f, 0.30f, 0.12f, 0.06f, 0.03f, 0.015f, 0.01f};
constexpr float BRIGHT[EngineSoundSynth::HARMONICS] = {0.8f, 0.65f, 0.55f, 0.45f, 0.35f, 0.28f, 0.2f, 0.14f};
constexpr float HALF_ORDER = 0.35f;  // the lope of uneven firing, at half the firing frequency
constexpr float NOISE = 0.25f;       // combustion noise, pulsed by the firing cycle

void Rotate(float& c, float& s, float angle) {
    const float a2 = angle * angle;
    const float cr = 1.0f - a2 * (0.5f - a2 * (1.0f / 24.0f));
    const float sr = angle * (1.0f - a2 * (1.0f / 6.0f));
    const float nc = c * cr - s * sr, ns = s * cr + c * sr;
    const float k = 1.5f - 0.5f * (nc * nc + ns * ns);
    c = nc * k;
    s = ns * k;
}
}  // namespace

EngineSoundSynth::EngineSoundSynth() : targetRpm_(DEFAULT_IDLE_RPM), heardRpm_(DEFAULT_IDLE_RPM) {
    rpm_ = DEFAULT_IDLE_RPM;
}

void EngineSoundSynth::SetRpm(float rpm) {
    targetRpm_.store(std::clamp(rpm, 0.0f, maxRpm), std::memory_order_relaxed);
}

void EngineSoundSynth::SetThrottle(float throttle) {
    targetThrottle_.store(std::clamp(throttle, 0.0f, 1.0f), std::memory_order_relaxed);
}

float EngineSoundSynth::NextNoise() {
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void EngineSoundSynth::Generate(float* out, int frames, int sampleRate) {
    const float targetRpm = targetRpm_.load(std::memory_order_relaxed);
    const float targetThrottle = targetThrottle_.load(std::memory_order_relaxed);
    // One-pole glide: each sample moves a fixed fraction of the way, which is exp(-t / glideSeconds).
    const float glide = 1.0f - std::exp(-1.0f / (std::max(1e-4f, glideSeconds) * sampleRate));
    const float span = std::max(1.0f, maxRpm - idleRpm);
    const float noiseCut = 1.0f - std::exp(-2.0f * static_cast<float>(PI) * 1200.0f / sampleRate);
    float norm = 0.0f;
    for (int k = 0; k < HARMONICS; ++k) norm += std::max(DARK[k], BRIGHT[k]);
    norm = 1.0f / (norm + HALF_ORDER + NOISE);

    for (int i = 0; i < frames; ++i) {
        rpm_ += glide * (targetRpm - rpm_);
        throttle_ += glide * (targetThrottle - throttle_);
        const float revs = std::clamp((rpm_ - idleRpm) / span, 0.0f, 1.0f);
        const float bright = std::clamp(0.7f * revs + 0.3f * throttle_, 0.0f, 1.0f);

        // sin(kθ) by the Chebyshev recurrence sin((k+1)θ) = 2 cos θ sin(kθ) − sin((k−1)θ).
        const float s1 = sin1_, c1 = cos1_;
        float prev = 0.0f, cur = s1, sum = 0.0f;
        for (int k = 0; k < HARMONICS; ++k) {
            sum += (DARK[k] + bright * (BRIGHT[k] - DARK[k])) * cur;
            float next = 2.0f * c1 * cur - prev;
            prev = cur;
            cur = next;
        }
        sum += HALF_ORDER * sinHalf_;
        // Noise bursts at each firing: the pulse peaks when the firing cycle starts.
        noiseLow_ += noiseCut * (NextNoise() - noiseLow_);
        const float pulse = 0.5f + 0.5f * c1;
        sum += NOISE * (0.5f + 0.5f * throttle_) * pulse * pulse * noiseLow_ * 3.0f;

        out[i] = level * (0.6f + 0.4f * throttle_) * sum * norm * 2.0f;

        // Turn both phasors by this sample's angle (a few hundredths of a radian at most, where the
        // short series for cos and sin are exact to float precision) and pull them back onto the unit
        // circle, which one Newton step does for a length this close to 1.
        const float turn =
            2.0f * static_cast<float>(PI) * FiringFrequency(rpm_) / static_cast<float>(sampleRate);
        Rotate(cos1_, sin1_, turn);
        Rotate(cosHalf_, sinHalf_, 0.5f * turn);
    }
    heardRpm_.store(rpm_, std::memory_order_relaxed);
}

void EngineSoundSynth::Skip(int frames, int sampleRate) {
    if (frames <= 0) return;
    // n steps of the one-pole glide at once: the distance left shrinks by (1 - glide)^n.
    const float glide = 1.0f - std::exp(-1.0f / (std::max(1e-4f, glideSeconds) * sampleRate));
    const float left = std::pow(1.0f - glide, static_cast<float>(frames));
    const float targetRpm = targetRpm_.load(std::memory_order_relaxed);
    const float targetThrottle = targetThrottle_.load(std::memory_order_relaxed);
    rpm_ = targetRpm + (rpm_ - targetRpm) * left;
    throttle_ = targetThrottle + (throttle_ - targetThrottle) * left;
    heardRpm_.store(rpm_, std::memory_order_relaxed);
}

}  // namespace qv
