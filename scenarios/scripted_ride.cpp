/*
 * Drives one bike through the engine a frame at a time and measures how it goes. Script events and
 * a pilot's presses meet in Apply, which calls the bike's controller and records the change with
 * its ride second. Frame applies the due events, runs one engine frame and lets Observe update the
 * statistics, while flips and crashes arrive by subscription.
 */
#include "scenarios/scripted_ride.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/moto_controller.h"
#include "game/bike/player_manager.h"
#include "game/core/rx_manager.h"

namespace qv {
namespace {

// Feeds in the float's raw bits, lowest byte first, so 0.0 and -0.0 hash differently although they
// compare equal.
void Mix(uint64_t& hash, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ULL;
    }
}

}  // namespace

ScriptedRide::ScriptedRide(Engine& engine, PlayerManager& rider, InputScript script)
    : engine_(engine), rider_(rider), script_(std::move(script)) {
    // Ride time counts from here: on an engine already at 12 s the ride still starts at second 0.
    startTime_ = engine_.time().time;
    if (Rigidbody* frame = rider_.moto.Get()) {
        startX_ = frame->position().x;
        startY_ = frame->position().y;
    }
    flipSub_ = RxManager::flip.Subscribe([this](int n) {
        stats_.flips += n;
        ++stats_.flipPublishes;
    });
    dieSub_ = RxManager::playerDie.Subscribe([this] { ++stats_.crashes; });
}

ScriptedRide::~ScriptedRide() {
    flipSub_.Dispose();
    dieSub_.Dispose();
}

double ScriptedRide::rideSeconds() const {
    return engine_.time().time - startTime_;
}

void ScriptedRide::Apply(const RideEvent& e) {
    MotoController* c = rider_.motoControl.Get();
    // Without a controller nothing is held or recorded, yet a script event is still used up.
    if (!c) return;
    held_[static_cast<int>(e.action)] = e.press;
    recorded_.events.push_back({rideSeconds(), e.action, e.press});
    switch (e.action) {
        case RideAction::Gas:
            e.press ? c->AddSpeed() : c->StopSpeed();
            break;
        case RideAction::Brake:
            e.press ? c->DragForce() : c->StopDragForce();
            break;
        case RideAction::LeanBack:
        case RideAction::LeanForward:
            // The latest press wins; releasing one lean falls back to the other if it is still held.
            if (e.press)
                e.action == RideAction::LeanBack ? c->RotateLeft() : c->RotateRight();
            else if (held(RideAction::LeanBack))
                c->RotateLeft();
            else if (held(RideAction::LeanForward))
                c->RotateRight();
            else
                c->NotRotate();
            break;
    }
}

void ScriptedRide::Press(RideAction action, bool press) {
    Apply({rideSeconds(), action, press});
}

// An event at 2.5 s goes in before the frame that starts at 2.5 s, and the 1e-6 slack admits it
// when the clock falls just short through rounding.
void ScriptedRide::Frame() {
    // Inputs land between frames, as the control buttons' do.
    while (next_ < script_.events.size() && script_.events[next_].seconds <= rideSeconds() + 1e-6)
        Apply(script_.events[next_++]);
    engine_.RunFrames(1);
    Observe();
}

void ScriptedRide::Observe() {
    stats_.simSeconds = rideSeconds();
    Rigidbody* frame = rider_.moto.Get();
    // Without a body the pose figures and the hash keep their last values; only simSeconds moves
    // on.
    if (!frame || !frame->hasBody()) return;
    Vec2 p = frame->position();
    stats_.distance = p.x - startX_;
    stats_.maxSpeed = std::max(stats_.maxSpeed, frame->velocity().Length());
    stats_.maxHeight = std::max(stats_.maxHeight, p.y - startY_);
    if (MotoController* controller = rider_.motoControl.Get())
        stats_.longestFlight = std::max(stats_.longestFlight, controller->timeFly());
    if (std::fabs(WrapAngle(frame->rotation())) > 90.0f)
        stats_.upsideDownSeconds += 1.0f / static_cast<float>(engine_.time().targetFrameRate);
    Mix(stats_.hash, p.x);
    Mix(stats_.hash, p.y);
    Mix(stats_.hash, frame->rotation());
}

// The limit counts from the ride's construction, not from this call: Run(2) and then Run(5) rides
// about 3 s more. Crash and `until` are tested after a frame, so at least one frame runs if time
// is left.
const RideStats& ScriptedRide::Run(double seconds, bool stopOnCrash, const std::function<bool()>& until) {
    while (rideSeconds() < seconds - 1e-6) {
        Frame();
        if (stopOnCrash && stats_.crashes > 0) break;
        if (until && until()) break;
    }
    return stats_;
}

}  // namespace qv
