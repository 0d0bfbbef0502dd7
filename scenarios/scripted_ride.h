// Rides a bike from an input script, frame by frame at the game's frame rate, and keeps what a ride report
// needs: distance, flips, crashes, top speed, time upside down. Also hashes the frame's pose every step, so
// two runs can be compared bit for bit.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/engine.h"
#include "game/core/disposable.h"
#include "scenarios/input_script.h"

namespace qv {

class MotoController;
class PlayerManager;

struct RideStats {
    double simSeconds = 0.0;  // ride seconds simulated
    float distance = 0.0f;    // m the frame moved to the right
    float maxSpeed = 0.0f;    // m/s of the frame
    float maxHeight = 0.0f;   // m above the start
    int flips = 0;            // sum of the landed flip publishes
    int flipPublishes = 0;
    int crashes = 0;                         // playerDie publishes
    float upsideDownSeconds = 0.0f;          // frame turned more than 90° from upright
    float longestFlight = 0.0f;              // s of the longest flight (both wheels off the ground)
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a over the frame's pose bits, every frame
};

class ScriptedRide {
  public:
    ScriptedRide(Engine& engine, PlayerManager& rider, InputScript script);
    ~ScriptedRide();
    ScriptedRide(const ScriptedRide&) = delete;
    ScriptedRide& operator=(const ScriptedRide&) = delete;

    // One frame of 1/targetFrameRate seconds: the inputs due by then, the frame, the bookkeeping.
    void Frame();
    // Presses or releases a control now, between frames, as a live player would (the autopilot's way in).
    void Press(RideAction action, bool press);
    // Whether a control is held now.
    bool held(RideAction action) const { return held_[static_cast<int>(action)]; }
    // Every control change applied so far, at the ride second it was applied: replaying it as a script
    // gives the same ride.
    const InputScript& recorded() const { return recorded_; }
    // Rides until `seconds` of ride time have passed, the rider crashes (with stopOnCrash), or `until`
    // says so after a frame.
    const RideStats& Run(double seconds, bool stopOnCrash = true, const std::function<bool()>& until = {});

    const RideStats& stats() const { return stats_; }
    PlayerManager& rider() const { return rider_; }
    Engine& engine() const { return engine_; }
    double rideSeconds() const;

  private:
    void Apply(const RideEvent& event);
    void Observe();

    Engine& engine_;
    PlayerManager& rider_;
    InputScript script_;
    size_t next_ = 0;
    double startTime_ = 0.0;
    float startX_ = 0.0f, startY_ = 0.0f;
    bool held_[4] = {false, false, false, false};
    InputScript recorded_;
    RideStats stats_;
    Disposable flipSub_, dieSub_;
};

}  // namespace qv
