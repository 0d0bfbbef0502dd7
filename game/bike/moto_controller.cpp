/*
 * Turns gas, brake and lean requests into wheel spin, a joint motor and torque on the frame. The
 * request methods only set state and publish startMove; FixedStep acts on it. The parts of the
 * step share timers and wheel flags, so their order matters: Gas updates timeGas_ before
 * EngineSound reads it, and Flight comes last because it raises the isJump flags that Lean and
 * WheelSpray read. Frame passes the gas state to the engine sound and the exhaust, and a playerDie
 * message disables the component.
 */
#include "game/bike/moto_controller.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "game/bike/bike_audio_control.h"
#include "game/bike/player_simulator.h"
#include "game/bike/wheel.h"
#include "game/core/rx_manager.h"

namespace qv {

void MotoController::AddSpeed() {
    addSpeed_ = true;
    RxManager::startMove.Publish(true);
}

void MotoController::DragForce() {
    drag_ = true;
    RxManager::startMove.Publish(true);
}

void MotoController::RotateLeft() {
    rotate_ = 1;
    RxManager::startMove.Publish(true);
}

void MotoController::RotateRight() {
    rotate_ = -1;
    RxManager::startMove.Publish(true);
}

// Both wheels must be set and off the ground; a missing one counts as not flying.
bool MotoController::isFly() const {
    const Wheel* a = wheel1.Get();
    const Wheel* b = wheel2.Get();
    return a && b && a->isJump && b->isJump;
}

float MotoController::GetAngle() const {
    const Rigidbody* frame = moto.Get();
    if (!frame) return 0.0f;
    // Brings the angle into 0 to 360, as Flight's crossing test expects: -30 becomes 3570, then
    // 330. The offset covers up to ten negative turns.
    return std::fmod(frame->object().angle() + 3600.0f, 360.0f);
}

void MotoController::SetMass() {
    Rigidbody* frame = moto.Get();
    if (frame && centerMas)
        frame->SetCenterOfMass(centerMas->position().xy() - frame->object().position().xy());
    // With the timer empty, the next gas press builds up from zero power.
    timeGas_ = 0.0f;
}

void MotoController::PlayerDie() {
    if (BikeAudioControl* audio = bikeAudio.Get()) audio->PlayDieAudio();
    SetEnabled(false);
}

void MotoController::OnStarted() {
    // Remembers the wheel's normal surface before braking can replace it, so Brake can put it
    // back.
    if (Rigidbody* w = wheel.Get(); w && !w->colliders().empty())
        physicMaterialRun_ = w->colliders().front()->material;
    SetMass();
    RxManager::playerDie.Subscribe([this] { PlayerDie(); }).AddTo(object());
    lastAngleMoto_ = GetAngle();
    flip_ = 0;
}

void MotoController::FixedStep() {
    Rigidbody* w = wheel.Get();
    Rigidbody* frame = moto.Get();
    // Gas, Brake, Lean and the others dereference these two unchecked, so this test has to stay
    // ahead of them.
    if (!w || !frame) return;
    float dt = time().fixedDeltaTime;
    // The motor is switched off every step, and Brake switches it on again only while drag_ is
    // set.
    if (HingeJoint* brake = joint2.Get()) brake->SetUseMotor(false);
    Gas(dt);
    Brake();
    Lean();
    EngineSound();
    WheelSpray();
    Flight(dt);
}

void MotoController::Gas(float dt) {
    Rigidbody& w = *wheel.Get();
    if (addSpeed_) {
        float omega = w.angularVelocity();
        if (omega > -maxSpeedWheel && omega < maxSpeedWheel) {
            // Gas drives the spin negative, by a share that grows with holding time. At 0.5 s of a
            // 2 s timeMaxGas, g is 0.25; with both curves at 1 and a maximum of 1000, omega drops
            // by 250 this step.
            float g = Clamp01(timeGas_ / timeMaxGas);
            float a = curveByVelocity.Evaluate(Clamp01(w.velocity().LengthSquared() / maxVelocity));
            float b = curveByAngle.Evaluate(Clamp01(-omega / maxSpeedWheel));
            float next = omega - maxSpeedWheel * g * a * b;
            w.SetAngularVelocity(Clamp(next, -maxSpeedWheel, maxSpeedWheel));
        }
        // Asked for on each step of the build-up; PlayStartEngine ignores the request while the
        // sound is playing.
        if (timeGas_ < timeMaxGas)
            if (BikeAudioControl* audio = bikeAudio.Get()) audio->PlayStartEngine();
        timeGas_ += dt;
    } else if (timeGas_ > 0.0f) {
        // Long-held gas does not linger: the timer first falls back to full power, then runs down.
        if (timeGas_ > timeMaxGas) timeGas_ = timeMaxGas;
        timeGas_ -= dt * downGasSpeed;
    } else {
        timeGas_ = 0.0f;
    }
}

void MotoController::Brake() {
    Rigidbody& w = *wheel.Get();
    HingeJoint* brake = joint2.Get();
    auto give = [&w](const PhysicsMaterial& m) {
        // Reapplying the same surface every step would only churn the touching contacts.
        if (w.colliders().empty() || !(w.colliders().front()->material == m)) w.SetMaterial(m);
    };
    if (!drag_) {
        give(physicMaterialRun_);
    } else if (brake) {
        // Motor and stopping surface go together; without joint2 a brake request changes neither.
        brake->SetUseMotor(true);
        give(physicMaterialStop);
    }
}

void MotoController::Lean() {
    Rigidbody& frame = *moto.Get();
    PlayerSimulator* rider = playerSimulator.Get();
    float fly = isFly() ? scaleRotateFly : 1.0f;
    if (rotate_ == 1) {
        // The limit holds only in the direction of the lean, so a frame turning the other way can
        // still be countered at full torque.
        if (frame.angularVelocity() < maxSpeedAngleLeft) frame.AddTorque(speedAngleLeft * fly);
        if (rider) rider->PlayerState1();
    } else if (rotate_ == -1) {
        if (frame.angularVelocity() > -maxSpeedAngleRight) frame.AddTorque(-speedAngleLeft * fly);
        if (rider) rider->PlayerState3();
    } else {
        const Wheel* front = wheel1.Get();
        // Gas without a lean lifts the bike a little, but only while wheel1 is on the ground.
        if (addSpeed_ && front && !front->isJump) {
            if (rider) rider->PlayerState1();
            frame.AddTorque(speedAngleRight * WHEELIE_SHARE);
        } else if (rider) {
            rider->PlayerState2();
        }
    }
}

void MotoController::EngineSound() {
    float omega = wheel.Get()->angularVelocity();
    BikeAudioControl* audio = bikeAudio.Get();
    if (audio) {
        // Spin-up makes omega fall, so this fires on a sharp gain within one step: from -100 to
        // -160 is a gain of 60.
        if (lastAngleVelocity_ - omega > velocityPlayAudioEngine && addSpeed_) audio->PlayStartEngine();
        audio->SetVolumeStartEngine(Clamp01(timeGas_ / timeMaxGas));
    }
    lastAngleVelocity_ = omega;
}

void MotoController::WheelSpray() {
    ParticleSystem* spray = effectWheel.Get();
    if (!spray) return;
    const Wheel* back = wheel1.Get();
    Rigidbody& w = *wheel.Get();
    if (addSpeed_ && back && !back->isJump) {
        float v = w.velocity().Length();
        float spin = std::fabs(w.angularVelocity() / deltaVelocityWheel);
        if (v < spin) {
            // The wheel spins faster than it rolls: dirt flies from where it touches.
            spray->object().SetPosition(Vec3{back->contact.point, 0.0f});
            // The ratio sets the rate between 2 and 10: spin 6 at speed 3 gives 4, and a wheel
            // spinning in place gives 10.
            spray->emissionRate = 2.0f * Clamp(v > 0.0f ? spin / v : 5.0f, 1.0f, 5.0f);
            return;
        }
    }
    // Reached without gas, off the ground or without slip, so old spray does not keep flowing.
    spray->emissionRate = 0.0f;
}

void MotoController::Flight(float dt) {
    currentAngleMoto_ = GetAngle();
    BikeAudioControl* audio = bikeAudio.Get();
    if (isFly()) {
        // Runs after Lean, so on a long flight without a lean this pose replaces the neutral one
        // set earlier in the step.
        if (timeFly_ > TUCK_FLIGHT_SECONDS && rotate_ == 0)
            if (PlayerSimulator* rider = playerSimulator.Get()) rider->PlayerState3();
        // True only on the step that carries the timer past the mark, so the sound is asked for at
        // most once per flight.
        if (timeFly_ < FLIP_FLIGHT_SECONDS && timeFly_ + dt > FLIP_FLIGHT_SECONDS && flip_ == 0 && audio)
            audio->PlayFlyAudio();
        timeFly_ += dt;
        // A flip each time the frame passes upside down; the 90° window keeps the wrap from 359° to 0°
        // from counting.
        float last = lastAngleMoto_, current = currentAngleMoto_;
        // 185° to 175° counts +1 and 175° to 185° counts -1, so rocking about the upside-down
        // point cancels out.
        if (last >= 180.0f && current < 180.0f && last - current < 90.0f)
            flip_ += 1;
        else if (last <= 180.0f && current > 180.0f && last - current > -90.0f)
            flip_ -= 1;
    } else if (timeFly_ != 0.0f) {
        // Landing pays out the flips only after a long enough flight; the count is sent without
        // its sign, so both directions score alike.
        if (timeFly_ > FLIP_FLIGHT_SECONDS && flip_ != 0) {
            if (audio) audio->PlayFlipAudio();
            RxManager::flip.Publish(std::abs(flip_));
        }
        flip_ = 0;
        timeFly_ = 0.0f;
    }
    // Raised again after every reading of this step; unless a wheel's flag is cleared before the
    // next one, it counts as airborne.
    if (Wheel* a = wheel1.Get()) a->isJump = true;
    if (Wheel* b = wheel2.Get()) b->isJump = true;
    lastAngleMoto_ = currentAngleMoto_;
}

void MotoController::Frame() {
    if (BikeAudioControl* audio = bikeAudio.Get()) audio->gasPedalPressing = addSpeed_;
    ParticleSystem* exhaust = effectEngine.Get();
    if (!exhaust) return;
    float k = effectEngineCurve.Evaluate(timeGas_ / timeMaxGas);
    exhaust->emissionRate = LerpF(effectEngineRate.x, effectEngineRate.y, k);
    float s = LerpF(effectEngineSpeed.x, effectEngineSpeed.y, k);
    // One random speed per frame, up to 1 above the curve's value, is used as both ends of the
    // range.
    float speed = engine().random().Range(s, s + 1.0f);
    exhaust->startSpeed = FloatRange(speed, speed);
}

}  // namespace qv
