/*
 * Keeps a ride's clock from the game's published events: AfterFrame adds frame time only between
 * startMove and a stop. A checkStar time, whoever publishes it, replaces the clock's own.
 */
#include "scenarios/ride_timer.h"

#include "game/core/rx_manager.h"

namespace qv {

RideTimer::RideTimer() {
    // Only the clock is reset; stopped_, checkStarSeen_ and stars_ keep their values.
    resetSub_ = RxManager::resetTime.Subscribe([this] {
        seconds_ = 0.0f;
        running_ = false;
    });
    startSub_ = RxManager::startMove.Subscribe([this] { running_ = true; });
    pauseSub_ = RxManager::pauseTime.Subscribe([this] { running_ = false; });
    flipSub_ = RxManager::flip.Subscribe([this](int count) {
        // A double flip adds -0.5 * 2 = -1 s, so 10 s becomes 9 s, while a count of 5 changes
        // nothing.
        if (count >= 1 && count <= FLIP_BONUS_MAX_FLIPS) seconds_ += FLIP_BONUS_PER_FLIP * count;
    });
    // Subscribed after the HUD (which exists with the Home scene), so a HUD's checkStar arrives first.
    checkSub_ = RxManager::checkStar.Subscribe([this](float time) {
        checkStarSeen_ = true;
        seconds_ = time;
    });
    stopSub_ = RxManager::stopTime.Subscribe([this] {
        running_ = false;
        stopped_ = true;
        if (!checkStarSeen_) RxManager::checkStar.Publish(seconds_);
    });
    starSub_ = RxManager::showStar.Subscribe([this](int stars) { stars_ = stars; });
}

RideTimer::~RideTimer() {
    for (Disposable* d : {&resetSub_, &startSub_, &pauseSub_, &stopSub_, &flipSub_, &checkSub_, &starSub_})
        d->Dispose();
}

void RideTimer::AfterFrame(float deltaSeconds) {
    if (running_) seconds_ += deltaSeconds;
}

}  // namespace qv
