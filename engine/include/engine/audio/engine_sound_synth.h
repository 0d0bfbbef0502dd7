// The bike's engine voice: a rumble built from the firing frequency of a four-stroke engine and its
// harmonics, with a lumpy half-order component and combustion noise. Engine speed sets the pitch; engine
// speed and throttle set the brightness (more upper harmonics when revving hard).
//
// Parameters are set on the main thread at any rate (once per frame is typical) and glide on the audio
// thread with a one-pole smoother, sample by sample, so jumps in engine speed never step the pitch or the
// level (no zipper noise).
//
// Cost: a few dozen single-precision multiply-adds per sample: the firing cycle is a unit phasor turned by
// a small angle each sample (no sine or cosine calls), the harmonics come from it by recurrence.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/audio/audio_generator.h"

namespace qv {

class EngineSoundSynth : public AudioGenerator {
  public:
    static constexpr float DEFAULT_IDLE_RPM = 900.0f;
    static constexpr float DEFAULT_MAX_RPM = 7000.0f;
    static constexpr int HARMONICS = 8;

    EngineSoundSynth();

    // Engine speed in revolutions per minute; clamped to 0..maxRpm. Starts at idleRpm.
    void SetRpm(float rpm);
    float rpm() const { return targetRpm_.load(std::memory_order_relaxed); }
    // Throttle 0..1: how hard the engine is pulling (louder, brighter). Default 0.
    void SetThrottle(float throttle);
    float throttle() const { return targetThrottle_.load(std::memory_order_relaxed); }
    // The engine speed the audio thread has glided to so far.
    float heardRpm() const { return heardRpm_.load(std::memory_order_relaxed); }
    // The firing frequency in Hz heard at an engine speed: rpm / 60 × cylinders / 2.
    float FiringFrequency(float rpm) const { return rpm / 60.0f * cylinders * 0.5f; }

    // Tuning, set before the voice starts.
    float idleRpm = DEFAULT_IDLE_RPM;  // rpm; the speed that sounds darkest
    float maxRpm = DEFAULT_MAX_RPM;    // rpm; the speed that sounds brightest
    int cylinders = 2;                 // a twin: 15 Hz firing at idle, a proper thump
    float glideSeconds = 0.05f;        // s; time constant of the parameter smoother
    float level = 0.5f;                // peak-ish output level at full throttle

    void Generate(float* out, int frames, int sampleRate) override;
    // The glide towards the set speed and throttle, without the sound.
    void Skip(int frames, int sampleRate) override;

  private:
    float NextNoise();

    std::atomic<float> targetRpm_;
    std::atomic<float> targetThrottle_{0.0f};
    std::atomic<float> heardRpm_;
    // Audio-thread state.
    float rpm_ = 0.0f;
    float throttle_ = 0.0f;
    // The firing cycle as a unit phasor (cos, sin), and its half-angle twin for the half-order lope.
    float cos1_ = 1.0f, sin1_ = 0.0f;
    float cosHalf_ = 1.0f, sinHalf_ = 0.0f;
    float noiseLow_ = 0.0f;
    uint32_t noiseState_ = 0x9e3779b9u;
};

}  // namespace qv
