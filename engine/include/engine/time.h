// The clock of one engine: scaled game time for gameplay, unscaled time for the interface.
#pragma once

#include <cstdint>

namespace qv {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // seconds of scaled time per fixed step

    float deltaTime = 0.0f;          // scaled seconds since the last frame
    float unscaledDeltaTime = 0.0f;  // real seconds since the last frame (clamped to maximumDeltaTime)
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1.0f;         // 0 freezes gameplay; interface and real-time routines go on
    double time = 0.0;              // scaled seconds since start
    double unscaledTime = 0.0;      // real seconds since start
    double fixedTime = 0.0;         // scaled seconds simulated by fixed steps
    float maximumDeltaTime = 0.1f;  // a frame never advances game time by more than this
    int targetFrameRate = 40;       // frames per second the loop aims for
    uint64_t frameCount = 0;
    bool inFixedStep = false;  // true while fixed-step callbacks run
};

}  // namespace qv
