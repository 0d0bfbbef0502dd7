// The ride timer as the ride HUD runs it, for headless rides of the whole game.
//
// With the Home scene's HUD present, the HUD answers stopTime first and publishes checkStar with its time;
// this timer then only records that time and does not publish again. Scenes built without a HUD get the same
// rules from it: resetTime stops it at 0, startMove runs it, pauseTime stops it, a landed flip of 1 to 4
// flips takes 0.5 s a flip off it, and stopTime stops it and publishes checkStar (which settles the stars).
// Either way `seconds()` is the time the map was judged by.
#pragma once

#include "engine/engine.h"
#include "game/core/disposable.h"

namespace qv {

class RideTimer {
  public:
    // Seconds added for a landed flip of 1, 2, 3 or 4 flips; more earn nothing.
    static constexpr float FLIP_BONUS_PER_FLIP = -0.5f;
    static constexpr int FLIP_BONUS_MAX_FLIPS = 4;

    RideTimer();
    ~RideTimer();
    RideTimer(const RideTimer&) = delete;
    RideTimer& operator=(const RideTimer&) = delete;

    // Call once after every frame with the frame's scaled seconds (the HUD counts in its frame callback).
    void AfterFrame(float deltaSeconds);

    float seconds() const { return seconds_; }
    bool running() const { return running_; }
    bool stopped() const { return stopped_; }  // stopTime arrived: the ride is judged
    int stars() const { return stars_; }       // from showStar, -1 until published

  private:
    float seconds_ = 0.0f;
    bool running_ = false;
    bool stopped_ = false;
    bool checkStarSeen_ = false;
    int stars_ = -1;
    Disposable resetSub_, startSub_, pauseSub_, stopSub_, flipSub_, checkSub_, starSub_;
};

}  // namespace qv
