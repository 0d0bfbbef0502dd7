// Drives the bike from the four controls. Gas sets the driven wheel's spin along three response curves; the
// brake switches a hinge motor on and gives the wheel a grippier surface; leaning turns the frame, harder
// in the air; the rider's upper body follows in one of three poses. The controller also times flights,
// counts flips and reports the landed ones, and feeds the engine sound.
//
// Angles in degrees, angular velocities in degrees per second, counter-clockwise positive: facing right,
// forward driving turns the wheels clockwise, so a forward wheel speed is negative.
#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "engine/render/particle_system.h"
#include "game/bike/bike_audio_control.h"
#include "game/bike/player_simulator.h"
#include "game/bike/wheel.h"

namespace qv {

class MotoController : public Component {
  public:
    // A flight must last this long for its flips to count, and the whoosh plays as it passes it.
    static constexpr float FLIP_FLIGHT_SECONDS = 1.5f;
    // After this long in the air the rider tucks forward unless the player leans.
    static constexpr float TUCK_FLIGHT_SECONDS = 1.0f;
    // The nose-up nudge while accelerating on the ground, as a share of speedAngleRight.
    static constexpr float WHEELIE_SHARE = 0.2f;

    Ref<PlayerSimulator> playerSimulator;
    float timeMaxGas = 1.0f;          // s of held gas until full power
    float downGasSpeed = 2.0f;        // gas-timer seconds lost per second after release
    AnimationCurve curveByVelocity;   // gas factor by the wheel's linear speed (0..1 of maxVelocity)
    AnimationCurve curveByAngle;      // gas factor by the wheel's forward spin (0..1 of maxSpeedWheel)
    float maxSpeedWheel = 0.0f;       // deg/s, the wheel's speed limit and the gas step scale
    float maxVelocity = 1.0f;         // (m/s)², squared wheel speed read as 1 by curveByVelocity
    float speedAngleLeft = 0.0f;      // N·m, lean torque both ways
    float maxSpeedAngleLeft = 0.0f;   // deg/s, lean back only below this frame spin
    float speedAngleRight = 0.0f;     // N·m, scale of the nose-up nudge under gas
    float maxSpeedAngleRight = 0.0f;  // deg/s (clockwise), lean forward only below this spin
    float scaleRotateFly = 1.2f;      // lean torque factor with both wheels off the ground
    Ref<Rigidbody> wheel;             // the driven wheel
    Ref<Rigidbody> moto;              // the frame
    Ref<HingeJoint> joint2;           // optional: its motor is the brake
    Ref<Object> centerMas;            // the frame's centre of mass marker
    Ref<BikeAudioControl> bikeAudio;
    Ref<Wheel> wheel1;  // its contact places the wheel spray
    Ref<Wheel> wheel2;
    float velocityPlayAudioEngine = 0.0f;  // deg/s lost by the wheel in a step that restarts the engine sound
    Ref<ParticleSystem> effectEngine;      // exhaust
    Ref<ParticleSystem> effectWheel;       // spray of a spinning wheel
    float deltaVelocityWheel = 1.0f;       // divides the wheel's spin into a comparable linear speed
    Vec2 effectEngineRate;                 // exhaust emission at gas 0 (x) and full gas (y)
    Vec2 effectEngineSpeed;                // exhaust start speed at gas 0 (x) and full gas (y)
    AnimationCurve effectEngineCurve;      // blend between x and y by gas
    PhysicsMaterial physicMaterialStop;    // the wheel's surface while braking

    template <class F>
    static void Reflect(F& f) {
        f.Field("playerSimulator", &MotoController::playerSimulator);
        f.Field("timeMaxGas", &MotoController::timeMaxGas, "s");
        f.Field("downGasSpeed", &MotoController::downGasSpeed);
        f.Field("curveByVelocity", &MotoController::curveByVelocity);
        f.Field("curveByAngle", &MotoController::curveByAngle);
        f.Field("maxSpeedWheel", &MotoController::maxSpeedWheel, "deg/s");
        f.Field("maxVelocity", &MotoController::maxVelocity, "m2/s2");
        f.Field("speedAngleLeft", &MotoController::speedAngleLeft, "N*m");
        f.Field("maxSpeedAngleLeft", &MotoController::maxSpeedAngleLeft, "deg/s");
        f.Field("speedAngleRight", &MotoController::speedAngleRight, "N*m");
        f.Field("maxSpeedAngleRight", &MotoController::maxSpeedAngleRight, "deg/s");
        f.Field("scaleRotateFly", &MotoController::scaleRotateFly);
        f.Field("wheel", &MotoController::wheel);
        f.Field("moto", &MotoController::moto);
        f.Field("joint2", &MotoController::joint2);
        f.Field("centerMas", &MotoController::centerMas);
        f.Field("bikeAudio", &MotoController::bikeAudio);
        f.Field("wheel1", &MotoController::wheel1);
        f.Field("wheel2", &MotoController::wheel2);
        f.Field("velocityPlayAudioEngine", &MotoController::velocityPlayAudioEngine, "deg/s");
        f.Field("effectEngine", &MotoController::effectEngine);
        f.Field("effectWheel", &MotoController::effectWheel);
        f.Field("deltaVelocityWheel", &MotoController::deltaVelocityWheel);
        f.Field("effectEngineRate", &MotoController::effectEngineRate);
        f.Field("effectEngineSpeed", &MotoController::effectEngineSpeed);
        f.Field("effectEngineCurve", &MotoController::effectEngineCurve);
        f.Field("physicMaterialStop", &MotoController::physicMaterialStop);
        f.Action("AddSpeed", &MotoController::AddSpeed);
        f.Action("StopSpeed", &MotoController::StopSpeed);
        f.Action("DragForce", &MotoController::DragForce);
        f.Action("StopDragForce", &MotoController::StopDragForce);
        f.Action("RotateLeft", &MotoController::RotateLeft);
        f.Action("RotateRight", &MotoController::RotateRight);
        f.Action("NotRotate", &MotoController::NotRotate);
    }

    // --- the controls --------------------------------------------------------------------------------------
    void AddSpeed();
    void StopSpeed() { addSpeed_ = false; }
    void DragForce();
    void StopDragForce() { drag_ = false; }
    void RotateLeft();   // lean back
    void RotateRight();  // lean forward
    void NotRotate() { rotate_ = 0; }

    bool isFly() const;
    // The frame's angle in [0, 360).
    float GetAngle() const;
    void SetMass();
    void PlayerDie();

    // Read-only views of the ride state, for the HUD, tools and tests.
    bool addSpeed() const { return addSpeed_; }
    bool drag() const { return drag_; }
    int rotate() const { return rotate_; }
    float timeGas() const { return timeGas_; }
    float timeFly() const { return timeFly_; }
    int flip() const { return flip_; }

    void OnStarted() override;
    void FixedStep() override;
    void Frame() override;

  private:
    void Gas(float dt);
    void Brake();
    void Lean();
    void EngineSound();
    void WheelSpray();
    void Flight(float dt);

    bool addSpeed_ = false;
    int rotate_ = 0;
    bool drag_ = false;
    float timeGas_ = 0.0f;
    float lastAngleMoto_ = 0.0f;
    float currentAngleMoto_ = 0.0f;
    int flip_ = 0;
    float lastAngleVelocity_ = 0.0f;
    float timeFly_ = 0.0f;
    PhysicsMaterial physicMaterialRun_;
};

}  // namespace qv
